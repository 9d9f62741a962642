/*
 * Shows the page in a WebKit view that is placed as a foreign widget in the frame's native window.
 * The view lives from OnCreated until OnClosed or the destructor. Signals of the view and its
 * content manager come in through passMessageOn and decideNavigation, which raise the frame's
 * events; sizes come from layOutContent of the base class through placeWebView.
 */
#include "Ostrel/Utility/LateLoading.h"
#include "Ostrel/Web/WebFrameImpl.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinGUI/Native/Gtk/ForeignWidget.h"
#include "ZorlinGUI/Native/Gtk/GtkRuntime.h"

#include <webkit2/webkit2.h>

/// Stands for a function of WebKit, which is loaded with the first web window.
#define WEBKIT(function) OSTREL_LATE_FUNCTION("libwebkit2gtk-4.1.so.0", function)

namespace Ostrel {

using namespace Zorlin;
using GUI::Gtk::Connect;
using GUI::Gtk::Owned;
using GUI::Gtk::OwnedText;

namespace {

// One context serves all windows, since they share its folder. It stays until the process ends.
WebKitWebContext* GetWebContext()
{
    static WebKitWebContext* const context = [] {
        const Path folder = FileSystem::GetLocalAppDataDirectory() / "OstrelWebView2";
        // The nullptr ends the list of property names and values. The context holds a reference of
        // its own to the manager, so this one may go at the end of the lambda.
        const Owned<WebKitWebsiteDataManager> data(WEBKIT(webkit_website_data_manager_new)(
            "base-data-directory", folder.c_str(), "base-cache-directory", (folder / "Cache").c_str(), nullptr));
        return WEBKIT(webkit_web_context_new_with_website_data_manager)(data.get());
    }();
    return context;
}

class WebFrameGtkImpl final : public WebFrameImpl {
public:
    explicit WebFrameGtkImpl(StringRef url)
        : m_url(url)
    {
        OnCreated += [this] { createWebView(); };
        OnClosed += [this] { destroyWebView(); };
    }

    // Covers a frame that goes without OnClosed. After OnClosed the view is null and the second
    // call does nothing.
    ~WebFrameGtkImpl() override { destroyWebView(); }

private:
    void createWebView()
    {
        GtkWidget* view = WEBKIT(webkit_web_view_new_with_context)(GetWebContext());
        // A new widget has only a floating reference. Sinking it gives m_webView a real one, so
        // the pointer stays good even after gtk_widget_destroy, until the reset.
        m_webView.reset(reinterpret_cast<WebKitWebView*>(g_object_ref_sink(view)));
        // The pages are plain, and drawing them in software works on every display.
        WEBKIT(webkit_settings_set_hardware_acceleration_policy)
        (WEBKIT(webkit_web_view_get_settings)(m_webView.get()), WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);

        // The getter lends the manager without a reference. Taking one keeps it alive for the
        // disconnecting in destroyWebView.
        m_content.reset(g_object_ref(WEBKIT(webkit_web_view_get_user_content_manager)(m_webView.get())));
        WEBKIT(webkit_user_content_manager_register_script_message_handler)(m_content.get(), "host");
        // The detail after "::" has to be the name registered above, or no message arrives.
        Connect<&WebFrameGtkImpl::passMessageOn>(m_content.get(), "script-message-received::host", this);
        Connect<&WebFrameGtkImpl::decideNavigation>(m_webView.get(), "decide-policy", this);

        // Earlier layouts found no view in placeWebView and did nothing, so this one gives it its
        // first bounds. Loading comes last, when the handlers are connected, so that even the
        // first navigation is put to decideNavigation.
        layOutContent();
        WEBKIT(webkit_web_view_load_uri)(m_webView.get(), m_url.c_str());
    }

    void destroyWebView()
    {
        if (!m_webView)
            return;
        // The handlers hold a bare `this`. They are removed first, so that nothing the view
        // signals while it is being destroyed reaches the frame.
        g_signal_handlers_disconnect_by_data(m_content.get(), this);
        g_signal_handlers_disconnect_by_data(m_webView.get(), this);
        gtk_widget_destroy(GTK_WIDGET(m_webView.get()));
        m_webView.reset();
        m_content.reset();
    }

    void placeWebView(const RectI& bounds) override
    {
        if (m_webView)
            GUI::Gtk::PlaceForeignWidget(*GetNativeWindow(), GTK_WIDGET(m_webView.get()), bounds);
    }

    void passMessageOn(WebKitJavascriptResult* message)
    {
        // A handler may close the window and drop the last other reference to the frame; this one
        // keeps the event alive until it has returned.
        const Ptr<WebFrameImpl> keepAlive(this);
        // The conversion follows JavaScript, so a posted number 5 arrives as "5". It returns newly
        // allocated text, which OwnedText frees.
        const OwnedText text(WEBKIT(jsc_value_to_string)(WEBKIT(webkit_javascript_result_get_js_value)(message)));
        OnWebMessageReceived(text.get());
    }

    // False leaves the decision to the web view.
    bool decideNavigation(WebKitPolicyDecision* decision, WebKitPolicyDecisionType type)
    {
        if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION)
            return false;
        const Ptr<WebFrameImpl> keepAlive(this);
        auto* navigation = reinterpret_cast<WebKitNavigationPolicyDecision*>(decision);
        WebKitNavigationAction* action = WEBKIT(webkit_navigation_policy_decision_get_navigation_action)(navigation);
        WebKitURIRequest* request = WEBKIT(webkit_navigation_action_get_request)(action);
        NavigationEventArg event{.Url = WEBKIT(webkit_uri_request_get_uri)(request)};
        OnNavigationStarting(event);
        // True tells WebKit that the decision has been made here; without it, the default handling
        // would follow.
        if (event.Cancel)
            WEBKIT(webkit_policy_decision_ignore)(decision);
        return event.Cancel;
    }

    const String m_url;
    Owned<WebKitWebView> m_webView;
    Owned<WebKitUserContentManager> m_content;
};

}

Ptr<WebFrameImpl> WebFrameImpl::Create(StringRef url)
{
    return MakePtr<WebFrameGtkImpl>(url);
}

}

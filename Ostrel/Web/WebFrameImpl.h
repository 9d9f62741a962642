#pragma once

#include "ZorlinGUI/Frames/Window.h"

namespace Zorlin {
class Path;
}

namespace Ostrel {

/// A window that shows a web page. Controls added to GetMainWidget() are seen wherever ContentRectHook keeps the page
/// away. OnClosing, like the rest of a window's behaviour, is the frame's.
class WebFrameImpl : public Zorlin::GUI::Window {
public:
    struct NavigationEventArg {
        Zorlin::String Url;
        /// Set it to stay on the current page.
        bool Cancel = false;
    };

    /// The page starts to load when the window is opened.
    static Zorlin::Ptr<WebFrameImpl> Create(Zorlin::StringRef url);

    /// The "file://" URL of a local page, escaped.
    static Zorlin::String ToFileUrl(const Zorlin::Path& file);

    /// The text that the page has passed to `window.webkit.messageHandlers.host.postMessage`.
    Zorlin::Event<const Zorlin::String&> OnWebMessageReceived;
    Zorlin::Event<NavigationEventArg&> OnNavigationStarting;

    /// Called before the page is laid out, in logical units. It may shrink `webView`, which starts as the whole client
    /// rectangle, and place the controls in the room that it gains.
    std::function<void(const Zorlin::RectF& client, Zorlin::RectF& webView)> ContentRectHook;

    /// Before the window is opened: a fixed window keeps the client size that it is given; the user cannot resize it.
    void SetFixedSize(bool isFixedSize) { m_isFixedSize = isFixedSize; }
    bool IsFixedSize() const override { return m_isFixedSize; }

protected:
    WebFrameImpl();

    void layOutContent();
    /// In client pixels.
    virtual void placeWebView(const Zorlin::RectI& bounds) = 0;

private:
    bool m_isFixedSize = false;
};

}

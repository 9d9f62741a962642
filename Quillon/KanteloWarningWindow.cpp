#include "Quillon/KanteloWarningWindow.h"

#include "Ostrel/Web/WebFrameImpl.h"
#include "QuillonLib/App/QuillonApplication.h"
#include "QuillonLib/Base/Folders.h"
#include "QuillonLib/Style/MessageBox.h"
#include "QuillonLib/Style/QuillonGUIStyle.h"
#include "ZorlinCore/ScopeGuard.h"
#include "ZorlinGUI/Controls/Button.h"
#include "ZorlinGUI/Controls/CheckBox.h"
#include "ZorlinGUI/Native/Application.h"

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;
using Ostrel::WebFrameImpl;

namespace {

constexpr SizeF ClientSize{660, 430};

/// Takes a band from the bottom of the page and puts a control at each of its ends.
void layOutBand(const RectF& client, RectF& page, Widget& left, Widget& right)
{
    const QuillonGUIStyle& style = *GetQuillonGUIStyle();
    const float margin = 2 * style.PanelPadding;
    const float band = 2 * margin + style.Base.ButtonHeight;
    page.height -= band;

    const float middle = page.y + page.height + band / 2;
    left.SetPosition({margin, middle - left.GetHeight() / 2});
    right.SetPosition({client.width - margin - right.GetWidth(), middle - right.GetHeight() / 2});
}

}

void ShowKanteloWarningWindow()
{
    Preferences& preferences = QuillonApplication::GetInstance().GetPreferences();
    if (preferences.GetIsDontShowKanteloWarning())
        return;

    const auto window = WebFrameImpl::Create(WebFrameImpl::ToFileUrl(GetGuideFolder() / "dont_close_kantelo.html"));
    window->SetName("DontCloseKantelo");
    window->SetText(ProductTitle);
    window->SetClientSize(ClientSize);
    // Smaller, it would cut the text off.
    window->SetFixedSize(true);
    window->SetPlacement(WindowPlacement::Centered);

    Widget& content = *window->GetMainWidget();
    CheckBox& dontShow = *content.AddNewChild<CheckBox>("dontShowCheckbox", "次回から表示しない");
    Button& ok = *content.AddNewChild<Button>("okButton", Button::Style::Secondary, "OK");
    window->ContentRectHook = [&](const RectF& client, RectF& page) { layOutBand(client, page, dontShow, ok); };
    dontShow.CheckedChanged += [&] { preferences.SetIsDontShowKanteloWarning(dontShow.IsChecked()); };
    ok.Click += [&frame = *window](const MouseEventArg&) { frame.Close(); };
    dontShow.SetChecked(true);

    // After an exception it would otherwise stay, and block the main window.
    const ScopeGuard close([&] {
        if (window->IsCreated())
            window->Close();
    });
    window->ShowModal(nullptr);
    Application::Run();
}

}

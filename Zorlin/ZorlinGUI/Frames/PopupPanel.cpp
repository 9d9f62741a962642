#include "ZorlinGUI/Frames/PopupPanel.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinCore/ScopeGuard.h"
#include "ZorlinGUI/Frames/GUIManager.h"

namespace Zorlin::GUI {

PopupPanel::PopupPanel(const FrameParams& params)
    : Frame(params)
{
    // Also when the window goes with its owner's.
    OnClosed += [this] { m_shown = false; };
}

void PopupPanel::ShowPopup(Widget* parent, Vector2 position, ModalCallback onClosed)
{
    show(parent, position, std::make_optional(std::move(onClosed)));
}

void PopupPanel::ShowPopup(Widget* parent, Vector2 position)
{
    show(parent, position, std::nullopt);
}

void PopupPanel::show(Widget* parent, Vector2 position, std::optional<ModalCallback> modalCallback)
{
    if (!parent)
        ZORLIN_THROW(InvalidArgumentException("parent is null"));
    Frame* owner = parent->GetOwnerFrame();
    if (!owner)
        ZORLIN_THROW(InvalidArgumentException("parent's owner frame is null"));
    if (m_shown) {
        Logger::Write(LogLevel::Warning, String::Format("popup is already shown: {}", GetName()));
        return;
    }
    m_shown = true;
    m_modal = modalCallback.has_value();
    if (m_modal)
        GUIManager::GetInstance().EnterModal(this, std::move(*modalCallback));
    // The tip of the button that opened it would peep out from behind it.
    owner->ShowToolTip(nullptr);
    SetPosition(parent->LocalToScreen(position));
    owner->AddChildFrame(this);
}

void PopupPanel::Close()
{
    if (m_closing || !m_shown || !GetParentFrame())
        return;
    auto& manager = GUIManager::GetInstance();
    if (m_modal && manager.GetModalFrame() != this)
        ZORLIN_THROW(InvalidOperationException("this panel is not current modal frame"));

    const Ptr<PopupPanel> keepAlive(this);
    m_closing = true;
    const ScopeGuard finish([this] { m_closing = m_shown = false; });
    GetParentFrame()->RemoveChildFrame(this);
    if (m_modal)
        manager.LeaveModal(0);
    Frame::Close();
}

bool PopupPanel::AcceptFocusOnClick(MouseEventArg&)
{
    Close();
    return true;
}

void PopupPanel::OnWindowDeactivated()
{
    if (GUIManager::GetInstance().GetModalFrame() == this)
        Close();
}

void PopupPanel::createNativeWindow()
{
    openNativeWindow({.kind = WindowKind::Popup});
}

}

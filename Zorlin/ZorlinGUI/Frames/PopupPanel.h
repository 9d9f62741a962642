#pragma once

#include "ZorlinGUI/Frames/Frame.h"

namespace Zorlin::GUI {

/// The base of menus, drop-down lists and small editors: a frame beside a widget that stays on top without becoming
/// the active window.
class PopupPanel : public Frame {
public:
    explicit PopupPanel(const FrameParams& params = {});

    /// Shows the popup at a point of `parent` as the top modal frame, so that a click elsewhere closes it.
    void ShowPopup(Widget* parent, Vector2 position, ModalCallback onClosed);
    /// Shows it without entering the modal stack, as nested menus need.
    void ShowPopup(Widget* parent, Vector2 position);
    bool IsShown() const { return m_shown; }

    /// A modal popup must be the top of the modal stack.
    void Close() override;
    bool AcceptFocusOnClick(MouseEventArg& event) override;
    void OnWindowDeactivated() override;

protected:
    void createNativeWindow() override;

private:
    void show(Widget* parent, Vector2 position, std::optional<ModalCallback> modalCallback);

    bool m_shown = false;
    bool m_closing = false;
    bool m_modal = false;
};

}

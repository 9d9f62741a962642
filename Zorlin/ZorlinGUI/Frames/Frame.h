#pragma once

#include "ZorlinCore/Graphics/Color.h"
#include "ZorlinGUI/Native/NativeWindow.h"
#include "ZorlinGUI/Widgets/Widget.h"

#include <optional>

namespace Zorlin::GUI {

class ToolTip;

struct FrameParams {
    bool gpuRender = false; ///< Whether widgets that need a render context are admitted.
};

/// The root of a widget tree, bound to a native window. GUIManager::AddFrame, ShowModal or an owner's AddChildFrame
/// opens it. From then on its position, size and bounds are the window's outer rectangle in screen pixels.
class Frame : public Widget {
public:
    ~Frame() override;

    Event<> OnCreated;
    Event<> OnShown;
    Event<> OnClosed;
    Event<ClosingEventArg&> OnClosing;
    /// The user asked to close the window while it was disabled, as under a modal frame; it stays open.
    Event<> OnCloseRefused;

    // Settings

    StyleFlags GetWindowButtons() const { return m_windowButtons; }
    void SetWindowButtons(StyleFlags buttons);
    bool IsTopMost() const { return m_topMost; }
    void SetTopMost(bool topMost);
    /// Matters only before the window is opened, as does SetFollowDpi.
    void SetPlacement(WindowPlacement placement) { m_placement = placement; }
    void SetFollowDpi(bool follow) { m_followDpi = follow; }
    /// In logical units. It replaces the frame's own size when the window is opened, and resizes an open window.
    void SetClientSize(SizeF size);
    SizeF GetClientSize() const { return m_clientSize; }
    void SetBackColor(const Color& color);

    // Content

    /// Null before SetMainWidget.
    Ptr<Widget> GetMainWidget() const;
    /// It fills the client area, below the menu bar if there is one.
    void SetMainWidget(Ptr<Widget> widget);
    bool CanAddWidget(const Widget* widget) const;

    Frame* GetParentFrame() const { return m_parentFrame; }
    const List<Ptr<Frame>>& GetChildFrames() const { return m_childFrames; }
    /// The child opens with this frame, stays above it and closes with it.
    void AddChildFrame(Ptr<Frame> child);
    bool RemoveChildFrame(Ptr<Frame> child);

    // The window

    /// Null while the frame is not open.
    const Ptr<NativeWindow>& GetNativeWindow() const { return m_nativeWindow; }
    bool IsCreated() const { return m_nativeWindow && m_nativeWindow->IsCreated(); }
    bool HasBeenClosed() const { return m_nativeWindowMade && !m_nativeWindow; }
    virtual void Activate();
    /// Destroys the window at once, without OnClosing.
    virtual void Close();
    /// As if the user had pressed the close box: later, and subject to OnClosing.
    virtual void CloseButton();

    /// Opens the frame, disables the owner (which may be null) and returns at once. When the window has gone, the
    /// callback is posted with the modal result.
    void ShowModal(Ptr<Frame> owner, ModalCallback onClosed = {});
    void SetModalResult(int result) { m_modalResult = result; }

    virtual void EnableTextInput(bool enabled);
    virtual bool IsIMEOpen() const;
    /// Opens or closes the input method.
    virtual void IsIMEEnabled(bool open);
    /// The caret's rectangle in frame coordinates.
    virtual void SetCompostionRegion(const RectF& region);
    /// Shows the cursor now; null is the arrow.
    void SetCursor(const Ptr<MouseCursor>& cursor);
    /// Null, or a widget without a tool tip, hides it.
    virtual void ShowToolTip(const Ptr<Widget>& widget);

    /// Both cover the child frames too.
    bool NeedsPresent() const;
    void Present();

    // Widget. A frame has no children but its main widget and menu bar, so the three child operations throw.

    void AddChild(Ptr<Widget> child) override;
    bool RemoveChild(Ptr<Widget> child) override;
    bool ClearChildren() override;
    String GetFullName() const override;
    bool Contains(const Widget* widget) const override;
    void FindChildrenByName(StringRef name, List<Ptr<Widget>>& found, bool recursive) const override;
    bool IsFrame() const override { return true; }
    bool IsVisible() const override;
    void SetVisible(bool visible) override;
    bool IsEnable() const override;
    void SetEnable(bool enabled) override;
    /// The text is the window's title.
    String GetText() const override;
    void SetText(StringRef text) override;
    Property::Value Inspect() const override;
    RectF GetBounds() const override;
    void SetBounds(const RectF& bounds) override;
    Vector2 GetPosition() const override;
    void SetPosition(Vector2 position) override;
    SizeF GetSize() const override;
    void SetSize(SizeF size) override;
    /// The window's client area, in logical units.
    RectF GetClientRect() const override;
    Vector2 GetScale() const override;
    RectF TransformPhysicalToLogical(const RectF& rect) const override;
    SizeF TransformPhysicalToLogical(SizeF size) const override;
    Vector2 TransformPhysicalToLogical(Vector2 point) const override;
    RectF TransformLogicalToPhysical(const RectF& rect) const override;
    SizeF TransformLogicalToPhysical(SizeF size) const override;
    Vector2 TransformLogicalToPhysical(Vector2 point) const override;
    void CreateSkinElements() override;
    void UpdateSkinElements() override;
    void OnSkinChanged() override;
    void InvalidateRect(const RectF& rect) override;
    void UpdateAnimations(std::uint64_t nowMs) override;
    void NotifyDescendants() override;
    Ptr<DropData> CreateDropData() override;
    void DoDragDrop(const List<Ptr<DropData>>& items, DropEffects allowedEffects, const Ptr<Bitmap32>& image = {},
        Vector2 hotSpot = {}) override;

protected:
    explicit Frame(const FrameParams& params = {});

    /// Each kind of frame implements it with openNativeWindow.
    virtual void createNativeWindow() = 0;
    /// `params` holds what depends on the kind; the frame fills in the rest.
    void openNativeWindow(NativeWindow::CreateParams params);

    /// Elements drawn above the whole tree.
    GroupElement& getOverlay() const { return *m_overlay; }

    const Ptr<Widget>& getMenuBar() const { return m_menuBar; }
    /// Without a main widget it throws, but keeps the bar for the next SetMainWidget.
    void setMenuBar(Ptr<Widget> menuBar);

private:
    friend class GUIManager;

    void setEventsToNativeWindow();
    void bindWindowEvents();
    void bindPointerEvents();
    void bindKeyboardEvents();
    template <typename... Args, typename Handler>
    void bind(Event<Args...>& event, Handler handler);

    void layOutChildren();
    void paint(const PaintEventArg& event);
    void endWindow();
    void restoreOwner(Frame& owner, bool wasEnabled);

    bool m_gpuRender;
    StyleFlags m_windowButtons = WindowButton::All;
    bool m_topMost = false;
    bool m_followDpi = true;
    WindowPlacement m_placement = WindowPlacement::AtPosition;
    SizeF m_clientSize;
    Color m_backColor;

    Frame* m_parentFrame = nullptr;
    List<Ptr<Frame>> m_childFrames;
    std::optional<bool> m_ownerWasEnabled; ///< Set while ShowModal keeps the owner disabled.
    int m_modalResult = 0;

    Ptr<Widget> m_menuBar;
    Ptr<NativeWindow> m_nativeWindow;
    bool m_nativeWindowMade = false;
    Ptr<GroupElement> m_overlay;
    std::unique_ptr<ToolTip> m_toolTip;
    std::shared_ptr<bool> m_lifetime = std::make_shared<bool>(); ///< The native window's handlers watch it.
};

}

#pragma once

#include "ZorlinCore/Event.h"
#include "ZorlinCore/Graphics/Bitmap32.h"
#include "ZorlinCore/Graphics/DrawState.h"
#include "ZorlinCore/Graphics/Geometry.h"
#include "ZorlinCore/Graphics/GroupElement.h"
#include "ZorlinCore/Layout/LayoutElement.h"
#include "ZorlinCore/Property/Inspectable.h"
#include "ZorlinCore/Property/Value.h"
#include "ZorlinGUI/Native/DropInfo.h"
#include "ZorlinGUI/Native/EventArgs.h"
#include "ZorlinGUI/Native/MouseCursor.h"
#include "ZorlinGUI/Widgets/ShortcutKeyState.h"

#include <functional>
#include <map>

namespace Zorlin::GUI {

class Frame;
class MenuItem;
class Widget;

/// Posted when a modal frame or a popup has closed, with that frame and its result.
using ModalCallback = std::function<void(Ptr<Widget>, int)>;

/// The base of everything in a window: a node of a retained tree that owns its children, draws a figure and raises
/// events. Geometry is in logical units relative to the parent. Always held by Ptr, and used on the GUI thread only.
class Widget : public LayoutElement, public Property::Inspectable {
public:
    /// Called at every tick of the animation clock until it returns false.
    using Animation = std::function<bool(std::uint64_t startMs, std::uint64_t nowMs)>;

    Widget();
    ~Widget() override;

    Event<> GotFocus;
    Event<> LostFocus;
    Event<> SizeChanged; ///< After the widget's own layout.
    Event<> PositionChanged;
    Event<> EnableChanged;
    Event<> VisibleChanged;
    Event<> MouseEnter;
    Event<> MouseLeave;
    Event<MouseEventArg> MouseDown;
    Event<MouseEventArg> MouseMove;
    Event<MouseEventArg> MouseUp;
    Event<MouseWheelEventArg&> MouseWheel; ///< Goes on to the parents until handled.
    Event<MouseEventArg> Click; ///< At the release after a press, wherever the pointer is by then.
    Event<MouseEventArg> DoubleClick;
    Event<KeyEventArg&> KeyDown; ///< Goes on to the parents until handled, as do KeyUp, Undo, Redo, Copy and Paste.
    Event<KeyEventArg&> KeyUp;
    Event<> SkinElementsRebuilt;
    Event<> SkinChanged;
    Event<HandleEventArg&> Undo;
    Event<HandleEventArg&> Redo;
    Event<CopyEventArg&> Copy;
    Event<PasteEventArg&> Paste;
    Event<DropEventArg&> DragEnter; ///< The four drag events need SetAcceptDrop.
    Event<DropEventArg&> DragOver;
    Event<DropEventArg&> Drop;
    Event<> DragLeave;

    // The tree

    const String& GetName() const { return m_name; }
    void SetName(StringRef name) { m_name = String(name); }
    /// The names from the root down, each preceded by "/".
    virtual String GetFullName() const;

    Widget* GetParent() const { return m_parent; }
    /// In painting order.
    const List<Ptr<Widget>>& GetChildren() const { return m_children; }
    int GetChildCount() const { return static_cast<int>(m_children.size()); }
    virtual Ptr<Widget> GetChild(std::int64_t index) const;
    bool HasChild(const Widget* child) const;
    virtual void AddChild(Ptr<Widget> child);
    void AddChild(Ptr<Widget> child, StringRef name);
    virtual bool RemoveChild(Ptr<Widget> child);
    virtual bool ClearChildren();

    /// Makes a widget, adds it as a named child and returns it.
    template <typename T, typename... Args>
    Ptr<T> AddNewChild(StringRef name, Args&&... args)
    {
        auto child = MakePtr<T>(std::forward<Args>(args)...);
        AddChild(child, name);
        return child;
    }

    /// Whether the widget is this one or lies below it.
    virtual bool Contains(const Widget* widget) const;
    /// Appends the matches, depth first.
    virtual void FindChildrenByName(StringRef name, List<Ptr<Widget>>& found, bool recursive) const;
    /// The topmost visible child at the point, or null.
    Ptr<Widget> FindChildAt(Vector2 point) const;
    virtual bool IsFrame() const { return false; }
    /// The nearest frame from this widget upwards, or null.
    Frame* GetOwnerFrame() const;

    virtual bool NeedsRenderContext() const { return false; }
    bool NeedsRenderContextInTree() const;

    // State

    bool IsVisible() const override { return m_visible; }
    void SetVisible(bool visible) override;
    virtual bool IsEnable() const { return m_enabled; }
    virtual void SetEnable(bool enabled);
    virtual String GetText() const { return m_text; }
    virtual void SetText(StringRef text);
    /// True only for the one widget under the pointer, not for its ancestors.
    bool IsHovered() const { return m_hovered; }
    void SetCursor(Ptr<MouseCursor> cursor);
    Property::Value Inspect() const override;

    // Geometry

    std::vector<LayoutElement*> GetLayoutChildren() const override;
    RectF GetBounds() const override { return m_bounds; }
    void SetBounds(const RectF& bounds) override;
    virtual Vector2 GetPosition() const { return m_bounds.Position(); }
    virtual void SetPosition(Vector2 position);
    virtual SizeF GetSize() const { return m_bounds.Size(); }
    virtual void SetSize(SizeF size);
    float GetWidth() const { return GetSize().width; }
    float GetHeight() const { return GetSize().height; }
    void SetWidth(float width) { SetSize({width, GetHeight()}); }
    void SetHeight(float height) { SetSize({GetWidth(), height}); }
    /// At (0, 0).
    virtual RectF GetClientRect() const { return RectF::FromSize(m_bounds.Size()); }
    /// The edges count as inside.
    virtual bool HitTest(Vector2 point) const { return GetClientRect().Contains(point); }

    /// Where the top-left corner lies in the frame's client area.
    Vector2 GetPositionInFrame() const;
    Vector2 LocalToScreen(Vector2 point) const;
    Vector2 ScreenToLocal(Vector2 point) const;
    /// The DPI scale of the window.
    virtual Vector2 GetScale() const;
    virtual RectF TransformPhysicalToLogical(const RectF& rect) const;
    virtual SizeF TransformPhysicalToLogical(SizeF size) const;
    virtual Vector2 TransformPhysicalToLogical(Vector2 point) const;
    virtual RectF TransformLogicalToPhysical(const RectF& rect) const;
    virtual SizeF TransformLogicalToPhysical(SizeF size) const;
    virtual Vector2 TransformLogicalToPhysical(Vector2 point) const;

    // Focus and keys

    virtual void Focus();
    bool IsFocused() const;
    bool CanFocus() const { return m_canFocus; }
    void SetCanFocus(bool canFocus) { m_canFocus = canFocus; }
    void SetFocusOnClick(bool focusOnClick) { m_focusOnClick = focusOnClick; }
    void SetTabIndex(int index) { m_tabIndex = index; }
    void SetTabStop(bool tabStop) { m_tabStop = tabStop; }
    void SetTabKeyMovesFocus(bool movesFocus) { m_tabKeyMovesFocus = movesFocus; }
    /// The neighbour among the siblings that are tab stops, wrapping around; null when this widget is not one.
    Widget* GetNextTabOrderWidget(bool forward) const;

    /// They act as shortcuts while the focus is on or below this widget.
    ActionList& GetShortcutActions() { return m_shortcuts.actions; }
    const ActionList& GetShortcutActions() const { return m_shortcuts.actions; }
    void SetShortcutsDisabled(bool disabled) { m_shortcutsDisabled = disabled; }

    // Drawing

    /// The widget's own drawing, below that of its children.
    GroupElement& GetFigure() const { return *m_figure; }
    /// The record that the skin keeps for this widget.
    const Ptr<ReferenceCountableObject>& GetSkinElem() const { return m_skinElement; }
    void SetSkinElem(Ptr<ReferenceCountableObject> element) { m_skinElement = std::move(element); }

    /// Builds the figure, when the widget first gets a parent.
    virtual void CreateSkinElements() { }
    /// Brings the figure in line with the state, at every Redraw: also at those before CreateSkinElements.
    virtual void UpdateSkinElements() { }
    virtual void RebuildSkinElements();
    void NotifySkinChangedInTree();

    /// Updates the figure and has what changed repainted. Cheap when nothing did.
    void Redraw();
    /// `rect` is in frame coordinates.
    virtual void InvalidateRect(const RectF& rect);
    /// `state` is the parent's.
    void Paint(Graphics2D& graphics, const DrawState& state);

    std::int64_t AddAnimation(Animation animation);
    virtual void UpdateAnimations(std::uint64_t nowMs);

    // Menus, drag and drop

    void ShowPopupMenu(Vector2 position, const List<Ptr<MenuItem>>& items, ModalCallback onClosed = {});

    /// Makes the widget the target of drags over it and over those below it that accept none themselves.
    void SetAcceptDrop(bool acceptDrop) { m_acceptDrop = acceptDrop; }
    virtual Ptr<DropData> CreateDropData();
    /// Call it while the left button is held. It returns when the drag has ended, and no MouseUp follows.
    virtual void DoDragDrop(const List<Ptr<DropData>>& items, DropEffects allowedEffects,
        const Ptr<Bitmap32>& image = {}, Vector2 hotSpot = {});

    // Each of these raises the event of its name. An override calls the base to keep that.

    virtual void OnSizeChanged(SizeF newSize);
    virtual void OnSkinChanged();
    virtual void OnGotFocus();
    virtual void OnLostFocus();
    virtual void OnMouseEnter();
    virtual void OnMouseLeave();
    virtual void OnMouseDown(MouseEventArg& event);
    virtual void OnMouseMove(MouseEventArg& event);
    virtual void OnMouseUp(MouseEventArg& event);
    virtual void OnMouseWheel(MouseWheelEventArg& event);
    virtual void OnDoubleClick(MouseEventArg& event);
    virtual void OnKeyDown(KeyEventArg& event);
    virtual void OnKeyUp(KeyEventArg& event);
    virtual void OnUndo(HandleEventArg& event);
    virtual void OnRedo(HandleEventArg& event);
    virtual void OnCopy(CopyEventArg& event);
    virtual void OnPaste(PasteEventArg& event);
    virtual void OnDragEnter(DropEventArg& event);
    virtual void OnDragOver(DropEventArg& event);
    virtual void OnDragLeave();
    virtual void OnDrop(DropEventArg& event);

    // Routing of input, from the frame down the tree

    virtual void DispatchMouseDown(MouseEventArg& event);
    virtual void DispatchMouseMove(MouseEventArg& event);
    virtual void DispatchMouseUp(MouseEventArg& event);
    virtual void DispatchMouseWheel(MouseWheelEventArg& event);
    virtual void DispatchMouseLeave();
    virtual void DispatchDragEnter(DropEventArg& event);
    virtual void DispatchDragOver(DropEventArg& event);
    virtual void DispatchDrop(DropEventArg& event);
    virtual void DispatchDragLeave();
    virtual void SetHovered();
    /// True when a built-in edit action or one of the widget's own took the key.
    virtual bool ProcessShortcutKey(KeyEventArg& event);
    /// Whether OnKeyDown would run a shortcut for the key press here or in a parent, without running it.
    bool HasShortcutKey(const KeyEventArg& event) const;
    /// Called on the top modal frame for a press outside it.
    virtual bool AcceptFocusOnClick(MouseEventArg& event);
    /// Calls OnWindowDeactivated throughout the tree, children first.
    virtual void NotifyDescendants();
    virtual void OnWindowDeactivated() { }

protected:
    virtual void onClick(MouseEventArg event);

    /// The tree operations without their checks, for a class that closes the public ones.
    void attachChild(const Ptr<Widget>& child);
    void detachChild(const Ptr<Widget>& child);
    /// Calls CreateSkinElements unless it has been called.
    static void ensureSkinElements(Widget& widget);

private:
    friend class GUIManager;

    struct Buttons {
        bool left = false;
        bool right = false;
        bool middle = false;

        bool operator==(const Buttons&) const = default;
    };

    /// Clicks that follow each other closely in time and place.
    struct ClickSeries {
        int count = 0;
        std::uint64_t lastTimeMs = 0;
        Vector2 lastPosition;
        Buttons buttons;
    };

    struct RunningAnimation {
        std::uint64_t startMs;
        Animation tick;
    };

    RectF getRectInFrame() const;
    bool isVisibleInTree() const;
    void measureFigure();
    void markAnimated();
    void storePosition(Vector2 position);
    void storeSize(SizeF size);
    void countClick(Vector2 position);
    bool isShortcutCandidate(const KeyEventArg& event) const;

    String m_name;
    String m_text;
    RectF m_bounds;
    Widget* m_parent = nullptr;
    List<Ptr<Widget>> m_children;
    Ptr<MouseCursor> m_cursor;
    ShortcutKeyState m_shortcuts;
    int m_tabIndex = 0;

    Ptr<ReferenceCountableObject> m_skinElement;
    Ptr<GroupElement> m_figure;
    RectF m_lastPaintedRect; ///< In frame coordinates.
    std::map<std::int64_t, RunningAnimation> m_animations;
    std::int64_t m_nextAnimationId = 1;
    bool m_isAnimatedInTree = false; ///< It or a descendant may have animations; ticks pass the others by.

    Buttons m_downButtons;
    ClickSeries m_clicks;

    bool m_visible = true;
    bool m_enabled = true;
    bool m_focusOnClick = true;
    bool m_canFocus = true;
    bool m_tabStop = false;
    bool m_tabKeyMovesFocus = false;
    bool m_shortcutsDisabled = false;
    bool m_acceptDrop = false;
    bool m_skinElementsCreated = false;
    bool m_geometryChanged = false;
    bool m_shownOnScreen = false;
    bool m_hovered = false;
    bool m_pressed = false;
};

}

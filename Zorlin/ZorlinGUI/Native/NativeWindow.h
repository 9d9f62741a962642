#pragma once

#include "ZorlinCore/Event.h"
#include "ZorlinCore/Graphics/Bitmap32.h"
#include "ZorlinCore/Graphics/DrawState.h"
#include "ZorlinCore/Graphics/Geometry.h"
#include "ZorlinCore/Graphics/Graphics2D.h"
#include "ZorlinCore/Ptr.h"
#include "ZorlinGUI/Native/DropInfo.h"
#include "ZorlinGUI/Native/EventArgs.h"
#include "ZorlinGUI/Native/MouseCursor.h"
#include "ZorlinGUI/Native/WindowTypes.h"

namespace Zorlin::GUI {

struct PaintEventArg {
    Ptr<Graphics2D> graphics; ///< Aimed at the back buffer for the duration of the event.
    RectI area; ///< In pixels.
};

/// The desktop's window under a frame. Window rectangles include the title bar and are in screen pixels. Without a
/// window, before Create and after Destroy, an operation does nothing and answers false, zero or empty.
class NativeWindow : public ReferenceCountableObject {
public:
    struct CreateParams {
        Ptr<NativeWindow> parent;
        Vector2I position;
        SizeI size{640, 480}; ///< The outer size in pixels, unless clientSizeInLogicalUnits.
        ShowState showState = ShowState::Normal;
        String title;
        bool clientSizeInLogicalUnits = false;
        bool resizeOnDpiChange = true;
        StyleFlags styleFlags = WindowButton::All;
        bool topMost = false;
        WindowPlacement positionMode = WindowPlacement::AtPosition;
        WindowKind kind = WindowKind::Resizable;
        /// In logical units; the user cannot make a resizable window's client area smaller. Empty for no limit.
        SizeF minimumClientSize;
    };

    Event<> Created;
    Event<> Opened;
    Event<ClosingEventArg&> Closing;
    /// A close request, such as Alt+F4, that came while the window was disabled, and that it dropped.
    Event<> CloseRefused;
    Event<> Destroyed;
    Event<> Activated;
    Event<> Deactivated;
    Event<> GotFocus;
    Event<> LostFocus;
    Event<> Resized;
    Event<> Moved;
    Event<> EnableChanged;
    Event<> ShowChanged;
    Event<> MouseEnter;
    Event<> MouseLeave;
    Event<MouseEventArg> MouseDown;
    Event<MouseEventArg> MouseMove;
    Event<MouseEventArg> MouseUp;
    Event<MouseWheelEventArg&> MouseWheel;
    Event<MouseEventArg> NonClientMouseDown; ///< At a screen position.
    Event<KeyEventArg&> KeyDown;
    /// Asked before an input method that is not composing sees a key press with Ctrl or Alt. A listener sets handled
    /// when the key belongs to one of the program's shortcuts, which then goes past the input method, as in GTK's own
    /// windows.
    Event<KeyEventArg&> ShortcutKeyQuery;
    Event<KeyEventArg&> KeyUp;
    Event<InputTextEventArg&> InputText;
    Event<CompositionTextEventArg&> CompositionText;
    Event<> CompositionStart;
    Event<> CompositionEnd;
    Event<PaintEventArg> Paint;
    Event<DropEventArg&> DragEnter;
    Event<DropEventArg&> DragOver;
    Event<DropEventArg&> Drop;
    Event<> DragLeave;

    /// Makes and shows the window, raising Created and then Opened. False when it exists already.
    virtual bool Create(const CreateParams& params) = 0;
    /// Destroys the windows that this one owns and then itself, raising Destroyed.
    virtual bool Destroy() = 0;
    /// Asks the window to close, later and subject to Closing.
    virtual bool Close() = 0;
    virtual bool IsCreated() const = 0;

    virtual bool AddChildWindow(const Ptr<NativeWindow>& child) = 0;
    virtual bool RemoveChildWindow(const Ptr<NativeWindow>& child) = 0;
    virtual bool DetachChildWindows() = 0;

    virtual void SetStyleFlags(StyleFlags flags) = 0;
    virtual bool IsVisible() const = 0;
    virtual void Show(bool visible) = 0;
    virtual bool IsEnabled() const = 0;
    /// A disabled window drops all input and the user's requests to close it.
    virtual void Enable(bool enabled) = 0;
    virtual bool IsActive() const = 0;
    virtual void Activate() = 0;
    virtual bool IsTopMost() const = 0;
    virtual void SetTopMost(bool topMost) = 0;
    virtual void SetTitle(StringRef title) = 0;
    virtual String GetTitle() const = 0;
    virtual void SetShowState(ShowState state) = 0;
    virtual ShowState GetShowState() const = 0;
    virtual void SetCursor(const Ptr<MouseCursor>& cursor) = 0;

    virtual void SetBounds(const RectI& bounds) = 0;
    virtual RectI GetWindowRect() const = 0;
    /// At (0, 0).
    virtual RectI GetClientRect() const = 0;
    void SetPosition(Vector2I position);
    Vector2I GetPosition() const { return GetWindowRect().Position(); }
    void SetSize(SizeI size);
    SizeI GetSize() const { return GetWindowRect().Size(); }
    void SetClientSize(SizeF logicalSize);

    /// Dots per inch over 96.
    virtual Vector2 GetDpiScale() const = 0;
    /// Pixels to a logical unit: the DPI scale times the UI scale.
    Vector2 GetPixelScale() const;
    RectF TransformLogicalToPixel(const RectF& rect) const;
    SizeF TransformLogicalToPixel(SizeF size) const;
    Vector2 TransformLogicalToPixel(Vector2 point) const;
    RectF TransformPixelToLogical(const RectF& rect) const;
    SizeF TransformPixelToLogical(SizeF size) const;
    Vector2 TransformPixelToLogical(Vector2 point) const;
    /// The physical units of the window system are pixels.
    static auto TransformPhysicalToPixel(const auto& value) { return value; }
    static auto TransformPixelToPhysical(const auto& value) { return value; }
    /// Both truncate to whole pixels, and return their argument without a window.
    virtual Vector2 ClientToScreen(Vector2 point) const = 0;
    virtual Vector2 ScreenToClient(Vector2 point) const = 0;

    /// Asks for an area to be painted: at the next Present while the animation clock runs, else as soon as possible.
    void Invalidate(const RectI& area);
    bool IsRedrawPending() const { return m_redrawPending; }
    void Present();
    /// Windows are drawn in software only, so this always throws.
    [[noreturn]] Ptr<Graphics2D> GetRenderContextGraphics() const;

    /// A window that is never active forwards these to the owner that gets the keys.
    virtual void EnableTextInput(bool enabled) = 0;
    virtual bool IsIMEOpen() const = 0;
    virtual void SetIMEOpen(bool open) = 0;
    /// The caret's rectangle in client pixels, below which the candidate list goes.
    virtual void SetCompositionRegion(const RectF& region) = 0;
    /// Raises InputText once for each grapheme cluster.
    void InjectInputText(StringRef text);

    /// Returns when the drag has ended, by a drop or not. False when it could not start. `image` may be null;
    /// `hotSpot` is the pointer's place in it.
    virtual bool DoDragDrop(
        const List<Ptr<DropData>>& items, DropEffects allowedEffects, const Ptr<Bitmap32>& image, Vector2 hotSpot)
        = 0;
    Ptr<DropData> CreateDropData() const;

    /// The toolkit's own window, for its dialogs.
    virtual void* GetHandle() const = 0;

protected:
    /// The area, in client pixels, is to be painted and brought to the screen.
    virtual void requestPaint(const RectI& area) = 0;
    /// Raises Paint with the shared renderer aimed at the bitmap.
    void paintInto(Bitmap32& backBuffer, const RectI& area);

private:
    RectI m_dirtyArea;
    bool m_redrawPending = true;
};

/// A new object that has no window yet.
Ptr<NativeWindow> CreateNativeWindow();

}

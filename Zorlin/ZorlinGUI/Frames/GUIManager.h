#pragma once

#include "ZorlinCore/Files/Path.h"
#include "ZorlinGUI/Frames/Frame.h"

#include <map>
#include <memory>

namespace Zorlin::GUI {

class AnimationClock;
class GUISkin;
class GUIStyle;

struct GUIInitParams {
    Path fontPath; ///< The default font file.
    Ptr<Bitmap32> icon; ///< Of every window, with straight alpha. Null leaves it to the desktop.
};

/// The one object at the centre of the GUI: top-level frames, skin, focus and pointer state, modal stack, animation
/// clock and command keys. GUI thread only, except HasInstance, GetInstance and PostAsyncCall.
class GUIManager {
public:
    struct ModalEntry {
        Ptr<Frame> frame;
        ModalCallback onClosed;
        Widget* savedFocus = nullptr;
    };

    enum class SpecialShortcutKeys { Undo, Redo, Copy, Paste, Cut };

    /// Makes the instance unless there is one, and the calling thread the GUI thread.
    static GUIManager& CreateInstance(const GUIInitParams& params);
    /// Stops the clock, and releases the frames, the skin, the fonts and the instance.
    static void DestroyInstance();
    static bool HasInstance();
    /// Throws InvalidOperationException when there is none.
    static GUIManager& GetInstance();

    /// Application::PostAsyncCall, but it throws when there is no instance.
    static bool PostAsyncCall(std::function<void()> call);

    GUIManager(const GUIManager&) = delete;
    GUIManager& operator=(const GUIManager&) = delete;

    // Frames

    /// Opens a top-level frame and holds it until its window has gone.
    void AddFrame(Ptr<Frame> frame);
    bool ContainsFrame(const Ptr<Frame>& frame) const;
    bool RemoveFrame(const Ptr<Frame>& frame);
    /// In the order in which they were added.
    const List<Ptr<Frame>>& GetFrames() const { return m_frames; }

    // Appearance

    GUISkin& GetSkin() const;
    /// That of the skin.
    GUIStyle& GetStyle() const;
    /// Nobody is told until NotifySkinChanged.
    void SetSkin(Ptr<GUISkin> skin);
    void NotifySkinChanged();
    const Ptr<Bitmap32>& GetIcon() const { return m_icon; }
    /// Applies on top of the DPI scale.
    Vector2 GetUIScale() const { return m_uiScale; }

    // Focus and pointer. Each widget may be null, and is forgotten when it dies.

    Widget* GetFocus() const { return m_focus; }
    void SetFocus(Widget* widget);
    /// Who gets the keys: the focused widget. When there is none, or it was left behind in a disabled or closed window,
    /// the top modal frame or else the active one.
    Widget* GetKeyboardTarget() const;
    Widget* GetHoveredWidget() const { return m_hovered; }
    /// Also has the widget's frame show its tool tip.
    void SetHoveredWidget(Widget* widget);
    Widget* GetMouseCapture() const { return m_capture; }
    void SetMouseCapture(Widget* widget) { m_capture = widget; }
    /// Ends a press whose release will never come, without a click.
    void CancelMouseCapture();
    /// Cancels the capture when a move shows that its release went elsewhere, for instance to a native dialog.
    void CheckMouseCapture(const MouseEventArg& move);
    Widget* GetDragTarget() const { return m_dragTarget; }
    void SetDragTarget(Widget* widget) { m_dragTarget = widget; }

    // The modal stack

    bool EnterModal(Ptr<Frame> frame, ModalCallback onClosed);
    /// Pops the top entry, restores its focus and posts its callback. False when the stack is empty.
    bool LeaveModal(int result);
    /// The same for the frame's entry, wherever it is in the stack.
    bool LeaveModal(const Frame& frame, int result);
    /// The top one, or null.
    Frame* GetModalFrame() const;
    /// The top is last.
    const List<ModalEntry>& GetModalStack() const { return m_modalStack; }

    /// Each redirects or swallows an event aimed outside the top modal frame, and then answers true.
    bool FilterModalMouseDown(Widget& target, MouseEventArg& event);
    bool FilterModalMouseMove(Widget& target, MouseEventArg& event);
    bool FilterModalMouseWheel(Widget& target, MouseWheelEventArg& event);
    bool OnNonClientMouseDown(MouseEventArg& event);

    // The animation clock

    std::uint16_t GetAnimationFps() const;
    /// 0 stops the clock; any other rate starts it.
    void SetAnimationFps(std::uint16_t rate);
    void StopAnimation();

    // Command keys

    bool SetShortcutKey(StringRef command, const ShortcutKey& key);
    void SetShortcutKeys(StringRef command, const KeySequence& keys);
    /// Null for an unknown command.
    const KeySequence* GetShortcutKeys(StringRef command) const;
    const std::map<String, KeySequence>& GetAllShortcutKeys() const { return m_commandKeys; }
    /// Empty for an unknown command.
    String GetCommandLabel(StringRef command) const;
    /// The first command, by name, that has these keys and is not excluded; empty when there is none.
    String FindCommandByShortcutKeys(const KeySequence& keys, const List<String>& excluded) const;
    /// The key that a shortcut is looked up by. Linux desktops redo with Ctrl+Shift+Z: where no command has that key,
    /// it stands for the key that "Redo" has. Every other key stands for itself.
    ShortcutKey ResolveShortcutKey(const ShortcutKey& key) const;
    /// Gives a built-in edit action the keys that the command has now. False when there is no such action.
    bool ApplyShortcutKeysToAction(StringRef actionName, StringRef command);
    /// A menu command that sends the edit event to the widget, which it does not keep alive. Null for an unknown kind.
    Ptr<ActionEventWithShortcutKey> CreateSpecialShortcutKeyAction(
        Widget* widget, SpecialShortcutKeys kind, ActionEvent::Predicate canExecute = {}) const;

    /// The built-in edit actions, which every widget consults before its own.
    ShortcutKeyState& GetSpecialActions() { return m_specialActions; }
    /// Offered the keys that no widget handled.
    ShortcutKeyState& GetGlobalActions() { return m_globalActions; }

private:
    friend class Widget;

    explicit GUIManager(const GUIInitParams& params);
    ~GUIManager();

    void registerBuiltInCommands();
    void forgetWidget(const Widget& widget);
    Ptr<Frame> getModalFrameBlocking(const Widget& target) const;
    bool dismissModalFrame(Frame& frame, MouseEventArg& event);
    void updateFrames();

    List<Ptr<Frame>> m_frames;
    Vector2 m_uiScale{1, 1};
    Widget* m_focus = nullptr;
    Widget* m_capture = nullptr;
    Widget* m_hovered = nullptr;
    Widget* m_dragTarget = nullptr;
    Ptr<GUISkin> m_skin;
    List<ModalEntry> m_modalStack;
    std::unique_ptr<AnimationClock> m_clock;
    std::map<String, String> m_commandLabels;
    std::map<String, KeySequence> m_commandKeys;
    ShortcutKeyState m_globalActions;
    ShortcutKeyState m_specialActions;
    Ptr<Bitmap32> m_icon;
};

/// "/Frame/Panel/Button" follows direct children, and child frames, from a top-level frame. A path that does not begin
/// with "/" is a name, which is looked for at any depth.
List<Ptr<Widget>> FindWidgetsByPath(StringRef path);

}

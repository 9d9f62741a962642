#pragma once

#include "Tests/Support/Gui/NativeDialogs.h"
#include "Tests/Support/Gui/UserInput.h"
#include "ZorlinGUI/Frames/GUIManager.h"
#include "ZorlinGUI/Frames/Window.h"

#include <gtest/gtest.h>

#include <chrono>

namespace Testing {

// The fixture of tests that open windows in their own process; the test program needs DESKTOP. It makes the GUI
// manager and runs its clock. At the end it destroys the windows that are left, without raising their events.
class GuiTest : public testing::Test, public UserInput {
public:
    using Widget = Zorlin::GUI::Widget;

    GuiTest();
    ~GuiTest() override;

    static Zorlin::GUI::GUIManager& GetManager() { return Zorlin::GUI::GUIManager::GetInstance(); }

    // Opens a top-level frame and waits until it is on the screen with the keyboard focus.
    void Show(const Zorlin::Ptr<Zorlin::GUI::Frame>& frame);
    // The same for a new window, named "Window", around the content.
    Zorlin::Ptr<Zorlin::GUI::Window> ShowInWindow(
        const Zorlin::Ptr<Widget>& content, Zorlin::SizeF clientSize = {640, 480});
    // For a frame that the code under test has opened. Keys go elsewhere until it is active.
    void WaitUntilActive(const Zorlin::GUI::Frame& frame);

    // Runs the message loop until the condition holds. False when it still does not after the limit.
    [[nodiscard]] static bool PumpUntil(
        const std::function<bool()>& condition, std::chrono::milliseconds limit = std::chrono::seconds(30));
    void Settle() override;

    // The one widget that FindWidgetsByPath finds. Throws when there are more or fewer, or when it is no T.
    template <typename T = Widget>
    static Zorlin::Ptr<T> Find(Zorlin::StringRef path)
    {
        auto widget = findOne(path).As<T>();
        if (!widget)
            throw std::runtime_error("the widget has another type: " + path);
        return widget;
    }

    // Screen positions for the gestures: a point in the widget's own coordinates, and its middle.
    static Zorlin::Vector2I At(const Widget& widget, Zorlin::Vector2 point);
    static Zorlin::Vector2I CenterOf(const Widget& widget) { return At(widget, widget.GetClientRect().Center()); }

    using UserInput::Click;
    void Click(const Widget& widget, MouseButton button = MouseButton::Left) { Click(CenterOf(widget), button); }

    // What the screen shows where the widget is, popups included.
    Zorlin::Ptr<Zorlin::Bitmap32> Capture(const Widget& widget);
    Zorlin::Pixel GetPixel(const Widget& widget, Zorlin::Vector2 point);
    // Writes that to screenshots/<name>.png in the build folder, for people to look at.
    void SaveScreenshot(const Widget& widget, Zorlin::StringRef name);
    // For NativeDialogs::AnswerMessageBox: the same of a message box and the frame under it.
    NativeDialogs::Look SaveScreenshotOver(const Zorlin::GUI::Frame& owner, Zorlin::StringRef name);

    // As when the user changes the desktop's scale. Open windows follow.
    void SetDisplayDpi(int dpi);
    // Call it before a text widget first gets the focus. Typing "nihongo \n" then commits 日本語. The more settings are
    // lines of the input method's own language, read after the rest.
    void UseJapaneseInputMethod(Zorlin::StringRef moreSettings = {});

    NativeDialogs dialogs;

private:
    static Zorlin::Ptr<Widget> findOne(Zorlin::StringRef path);
    void runPaced(const Steps& steps) override;
};

}

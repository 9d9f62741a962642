#pragma once

#include "Tests/Support/Gui/ProtocolServer.h"
#include "Tests/Support/Gui/UserInput.h"
#include "ZorlinCore/Property/Value.h"
#include "ZorlinCore/Threads/Process.h"
#include "ZorlinGUI/Native/Application.h"

#include <chrono>

namespace Testing {

// Starts a program with "--test-port" and works it as a user would, finding its widgets through the GUI test protocol.
// Paths are those of FindWidgetsByPath. A wait that runs out throws std::runtime_error, saying what it waited for
// and which windows it saw, and whether the program still answered.
// The program is killed with the driver.
class ProgramDriver : public UserInput {
public:
    using Value = Zorlin::Property::Value;
    using Limit = std::chrono::milliseconds;
    static constexpr Limit DefaultLimit = std::chrono::seconds(60);

    // Returns when the program has connected.
    explicit ProgramDriver(Zorlin::ProcessOptions options);

    Zorlin::Process& GetProcess() { return *m_process; }
    // The exit code.
    int WaitForExit(Limit limit = DefaultLimit);

    // From here on drives the program that this one starts with the same port.
    void FollowStartedProgram();

    // The whole reply; null when the program has gone.
    Value Request(const Value& request);
    // The reply to an "exe" request.
    Value Execute(const Value& arguments);
    // As the frame's close box does.
    void CloseFrame(Zorlin::StringRef path);

    // The widget's properties; null unless the path names exactly one and the program is free to answer.
    Value Inspect(Zorlin::StringRef path);
    // Waits until the widget exists and its properties meet the condition (by default "IsVisible"); returns them.
    Value WaitForWidget(
        Zorlin::StringRef path, const std::function<bool(const Value&)>& condition = {}, Limit limit = DefaultLimit);
    void WaitUntilGone(Zorlin::StringRef path, Limit limit = DefaultLimit);

    // Screen positions for the gestures: a point in the widget's own coordinates, and its middle. Both wait for it.
    Zorlin::Vector2I At(Zorlin::StringRef path, Zorlin::Vector2 point);
    Zorlin::Vector2I CenterOf(Zorlin::StringRef path);

    using UserInput::Click;
    // Waits until the widget is visible and enabled.
    void Click(Zorlin::StringRef path, MouseButton button = MouseButton::Left);
    void Settle() override;

    // Waits until a message box or a file dialog is the active window, and returns its title.
    Zorlin::String WaitForNativeDialog(Limit limit = DefaultLimit);
    // These wait for the dialog, answer it with the keyboard and return its title.
    Zorlin::String AnswerMessageBox(Zorlin::GUI::MessageBoxResult result = Zorlin::GUI::MessageBoxResult::OK);
    Zorlin::String ChooseFile(Zorlin::StringRef absolutePath);
    Zorlin::String CancelFileDialog() { return AnswerMessageBox(Zorlin::GUI::MessageBoxResult::Cancel); }

    // Writes a PNG of the widget's area or, without a path, of the whole screen.
    void SaveScreenshot(const Zorlin::String& file, Zorlin::StringRef path = {});

private:
    void runPaced(const Steps& steps) override;
    Zorlin::String describeWindows();
    Zorlin::String describeProgram();
    void waitUntil(const Zorlin::String& what, const std::function<bool()>& condition, Limit limit = DefaultLimit);
    Desktop::Window waitForDialog(Limit limit = DefaultLimit);
    void pressUntilInactive(Zorlin::StringRef chord, const Desktop::Window& dialog);

    ProtocolServer m_server;
    std::optional<Zorlin::Process> m_process;
};

}

#include "Tests/Support/Gui/ProgramDriver.h"

#include "Tests/Support/Basics/Wait.h"

namespace Testing {

using namespace Zorlin;
using namespace std::chrono_literals;
using GUI::MessageBoxResult;
using Property::Value;

namespace {

StringRef getAnswerKeys(MessageBoxResult result)
{
    switch (result) {
    case MessageBoxResult::Yes:
        return "Alt+Y";
    case MessageBoxResult::No:
        return "Alt+N";
    case MessageBoxResult::Cancel:
        return "Escape";
    default:
        return "Enter";
    }
}

}

ProgramDriver::ProgramDriver(ProcessOptions options)
{
    options.arguments.Add("--test-port");
    options.arguments.Add(std::to_string(m_server.GetPort()));
    options.environment.try_emplace("GTK_IM_MODULE", "gtk-im-context-simple");
    m_process.emplace(options);
    FollowStartedProgram();
}

void ProgramDriver::FollowStartedProgram()
{
    waitUntil("the program to connect", [&] { return m_server.Accept(0); });
}

void ProgramDriver::waitUntil(const String& what, const std::function<bool()>& condition, Limit limit)
{
    bool holds = false;
    const auto holdsOrNeverWill = [&] {
        const bool isRunning = m_process->IsRunning();
        holds = condition();
        return holds || !isRunning;
    };
    if (!WaitUntil(holdsOrNeverWill, limit)) {
        // What was seen only adds to the failure: a look that fails itself must not take the failure's place.
        const auto tell = [](const auto& look) -> String {
            try {
                return look();
            } catch (const std::exception& exception) {
                return String("that could not be seen: ") + exception.what();
            }
        };
        throw std::runtime_error("timed out waiting for " + what + "; " + tell([&] { return describeWindows(); }) + "; "
            + tell([&] { return describeProgram(); }));
    }
    if (!holds)
        throw std::runtime_error(
            String::Format("the program ended ({}) while waiting for {}", *m_process->Wait(), what));
}

// So that a wait that runs out tells whether a dialog was missing, or there but not active.
String ProgramDriver::describeWindows()
{
    const auto describe = [](const Desktop::Window& window) {
        return String::Format("\"{}\" ({})", window.title, window.isNativeDialog ? "a native dialog" : "a frame");
    };
    const auto active = GetDesktop().GetActiveWindow();
    String text = active ? "the active window was " + describe(*active) : String("no window was active");
    List<String> others;
    for (const Desktop::Window& window : GetDesktop().GetWindows()) {
        if (!active || window.id != active->id)
            others.Add(describe(window));
    }
    return text + (others.IsEmpty() ? String(", and no other") : ", beside " + String::Join(others, ", "));
}

// Tells a program whose GUI thread is stuck from one that waits for something else.
String ProgramDriver::describeProgram()
{
    const Value reply = Request(Value::CreateObject({{"com", "wid"}, {"path", "/"}}));
    if (reply.IsNull())
        return "the program did not answer";
    return reply["ok"].ToBool() ? "the program answered" : "the program answered: " + reply["msg"].AsString();
}

int ProgramDriver::WaitForExit(Limit limit)
{
    const auto exitCode = m_process->Wait(limit);
    if (!exitCode)
        throw std::runtime_error("timed out waiting for the program to end");
    return *exitCode;
}

Value ProgramDriver::Request(const Value& request)
{
    m_server.SendBytes(request.ToJsonString() + String(1, '\0'));
    const auto reply = m_server.Receive();
    return reply ? Value::ParseJson(*reply) : Value::Null;
}

Value ProgramDriver::Execute(const Value& arguments)
{
    return Request(Value::CreateObject({{"com", "exe"}, {"args", arguments}}));
}

void ProgramDriver::CloseFrame(StringRef path)
{
    WaitForWidget(path);
    Request(Value::CreateObject({{"com", "close"}, {"path", path}}));
}

Value ProgramDriver::Inspect(StringRef path)
{
    const Value reply = Request(Value::CreateObject({{"com", "wid"}, {"path", path}}));
    return reply.IsObject() ? reply["r"] : Value::Null;
}

Value ProgramDriver::WaitForWidget(StringRef path, const std::function<bool(const Value&)>& condition, Limit limit)
{
    Value properties;
    const auto isReady = [&] {
        properties = Inspect(path);
        return !properties.IsNull() && (condition ? condition(properties) : properties["IsVisible"].ToBool());
    };
    waitUntil("the widget " + path, isReady, limit);
    return properties;
}

void ProgramDriver::WaitUntilGone(StringRef path, Limit limit)
{
    // A program that is too busy to answer has not closed anything yet.
    const auto isGone = [&] {
        const Value reply = Request(Value::CreateObject({{"com", "wid"}, {"path", path}}));
        return reply.IsNull() || reply["msg"].AsString() == "widgets are not found";
    };
    waitUntil(path + " to go", isGone, limit);
}

Vector2I ProgramDriver::At(StringRef path, Vector2 point)
{
    WaitForWidget(path);
    Value reply;
    waitUntil("the position of " + path, [&] {
        reply = Request(Value::CreateObject({{"com", "tcs"}, {"path", path}, {"pos", point}}));
        return reply.IsObject() && reply.HasMember("r");
    });
    return reply["r"].ToVector2().As<int>();
}

Vector2I ProgramDriver::CenterOf(StringRef path)
{
    WaitForWidget(path);
    // A window that has just opened may still be moved by the window manager.
    Settle();
    return WaitForWidget(path)["ScreenBounds"].ToRectF().Center().As<int>();
}

void ProgramDriver::Click(StringRef path, MouseButton button)
{
    WaitForWidget(
        path, [](const Value& widget) { return widget["IsVisible"].ToBool() && widget["IsEnable"].ToBool(); });
    Click(CenterOf(path), button);
}

void ProgramDriver::Settle()
{
    // The protocol cannot ask whether input is pending. Each answer takes a turn of the program's loop, and the
    // pauses span the frames for which it holds back pointer moves and painting, and leave the loop free for what it
    // does when idle, such as a drag's taking in of the pointer's moves.
    constexpr int Turns = 6;
    for (int turn = 0; turn < Turns; ++turn) {
        GetDesktop().Sync();
        Inspect("/");
        std::this_thread::sleep_for(10ms);
    }
}

void ProgramDriver::runPaced(const Steps& steps)
{
    for (const auto& step : steps) {
        step();
        Settle();
    }
}

Desktop::Window ProgramDriver::waitForDialog(Limit limit)
{
    std::optional<Desktop::Window> active;
    const auto isDialogActive = [&] {
        active = GetDesktop().GetActiveWindow();
        return active && active->isNativeDialog;
    };
    waitUntil("a native dialog", isDialogActive, limit);
    Settle();
    return *active;
}

String ProgramDriver::WaitForNativeDialog(Limit limit)
{
    return waitForDialog(limit).title;
}

// A file dialog ignores Enter while it is reading a folder.
void ProgramDriver::pressUntilInactive(StringRef chord, const Desktop::Window& dialog)
{
    const auto isInactive = [&] {
        const auto active = GetDesktop().GetActiveWindow();
        return !active || active->id != dialog.id;
    };
    waitUntil("the dialog " + dialog.title + " to close", [&] {
        PressKeys(chord);
        return WaitUntil(isInactive, 3s);
    });
    Settle();
}

String ProgramDriver::AnswerMessageBox(MessageBoxResult result)
{
    const auto dialog = waitForDialog();
    pressUntilInactive(getAnswerKeys(result), dialog);
    return dialog.title;
}

String ProgramDriver::ChooseFile(StringRef absolutePath)
{
    const auto dialog = waitForDialog();
    // A leading "/" brings up the open dialog's entry; the save dialog's holds a name that has to go.
    PressKeys("Ctrl+A");
    Type(absolutePath.substr(0, 1));
    Type(absolutePath.substr(1));
    // Drops what completion may have added.
    PressKeys("Del");
    pressUntilInactive("Enter", dialog);
    return dialog.title;
}

void ProgramDriver::SaveScreenshot(const String& file, StringRef path)
{
    Settle();
    const RectI area
        = path.IsEmpty() ? GetDesktop().GetScreenRect() : WaitForWidget(path)["ScreenBounds"].ToRectF().As<int>();
    SavePng(*GetDesktop().Capture(area), file);
}

}

/*
 * Runs the GUI thread's message loop and a queue through which other threads hand it work. Posting
 * a call stores it under a mutex and schedules a drain, which runs the calls from the loop. Quit
 * sets a flag that the loop checks before each turn.
 */
#include "ZorlinGUI/Native/Application.h"

#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinCore/Threads/GuiThread.h"
#include "ZorlinGUI/Frames/GUIManager.h"
#include "ZorlinGUI/Native/Platform.h"
#include "ZorlinGUI/TestClient/GuiTesterClient.h"

#include <atomic>
#include <mutex>

namespace Zorlin::GUI {

namespace {

using Calls = std::vector<std::function<void()>>;

std::mutex queueMutex;
Calls queuedCalls;
std::atomic<bool> quitRequested = false;

// Empties the queue in one step, so that the calls run or are destroyed without the lock and may
// post new ones themselves.
Calls takeQueuedCalls()
{
    const std::lock_guard lock(queueMutex);
    return std::exchange(queuedCalls, {});
}

void callAsyncTasks(const Calls& calls)
{
    // Each call has its own try block, so one that throws does not keep the rest from running.
    for (const auto& call : calls) {
        try {
            call();
        } catch (const std::exception& exception) {
            ZORLIN_LOG_EXCEPTION(exception);
        } catch (...) {
            Logger::Error("Unknown Exception in GUI Action");
        }
    }
}

void runWhile(const std::function<bool()>& condition)
{
    Application::Initialize();
    auto& manager = GUIManager::GetInstance();
    manager.SetAnimationFps(manager.GetAnimationFps());
    // Reading the flag also clears it, so a loop can be run again after a Quit. If the flag is
    // already set at the start, the loop ends without a turn.
    while (!quitRequested.exchange(false) && condition())
        Application::ProcessEvents(true);
}

}

void Application::Initialize()
{
    GuiThread::Attach([](GuiThread::Call call) { pushAsyncCall(std::move(call)); });
}

void Application::Finalize()
{
    takeQueuedCalls();
    Platform::StoreClipboard();
}

void Application::Run()
{
    runWhile(Platform::HasOpenWindows);
}

void Application::RunUntilQuit()
{
    runWhile([] { return true; });
}

void Application::Quit()
{
    // Set before the wake-up, so that the woken loop finds it.
    quitRequested = true;
    Platform::Schedule([] { /* Only wakes the loop. */ });
}

bool Application::ProcessEvents(bool wait)
{
    return Platform::DispatchEvents(wait);
}

bool Application::PostAsyncCall(std::function<void()> call)
{
    return pushAsyncCall(std::move(call));
}

bool Application::PostAsyncCall(const Frame* frame, std::function<void()> call)
{
    // The call is queued even when the frame is null.
    return pushAsyncCall(std::move(call)) && frame != nullptr;
}

bool Application::pushAsyncCall(std::function<void()> call)
{
    const std::lock_guard lock(queueMutex);
    // Three calls posted before a drain bring the size to 1, 2 and 3, and only the first schedules
    // one.
    queuedCalls.push_back(std::move(call));
    // A drain takes the whole queue, so one that is on its way serves the later calls too.
    if (queuedCalls.size() == 1)
        Platform::Schedule(ProcessAsyncCalls);
    return true;
}

void Application::ProcessAsyncCalls()
{
    callAsyncTasks(takeQueuedCalls());
}

MessageBoxResult Application::ShowMessageBox(
    const Frame* owner, StringRef text, StringRef caption, MessageBoxIcon icon, MessageBoxButtons buttons)
{
    // The box is no widget of ours, so a test driver has no other way to read it.
    if (GuiTester::GuiTesterClient::IsInUse())
        Logger::WriteFormat("Message box: {}", text);
    const NativeWindow* window = owner ? owner->GetNativeWindow().Get() : nullptr;
    return Platform::ShowMessageBox(window, text, caption.IsEmpty() ? "Message" : caption, icon, buttons);
}

}

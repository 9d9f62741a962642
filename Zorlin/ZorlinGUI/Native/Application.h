#pragma once

#include "ZorlinCore/Text/String.h"

#include <functional>

namespace Zorlin::GUI {

class Frame;

enum class MessageBoxIcon { None, Warning, Information, Question, Error };
enum class MessageBoxButtons { OK, OKCancel, YesNo, YesNoCancel };
enum class MessageBoxResult { Cancel, OK, Yes, No, Other };

/// The services of the GUI thread. Only PostAsyncCall and Quit may be called from other threads.
class Application {
public:
    Application() = delete;

    /// Makes the calling thread the GUI thread. The display is opened later, by whatever first needs it.
    static void Initialize();

    /// Discards the calls that are still queued, and leaves the clipboard's content with the desktop.
    static void Finalize();

    /// Runs the message loop until no native window is left or Quit is called. It may be run again afterwards.
    /// An exception that escapes an event handler or a timer leaves through here.
    static void Run();

    /// Like Run, but it goes on without windows, so that the callback of the last modal frame still arrives.
    static void RunUntilQuit();

    /// Ends the running loop, or else the next one.
    static void Quit();

    /// One turn of the loop. With `wait` it sleeps until something happens. False when nothing did.
    static bool ProcessEvents(bool wait);

    /// Queues a call for the GUI thread. Calls run in order, also while a native dialog or a drag is under way.
    static bool PostAsyncCall(std::function<void()> call);

    /// The same; the result tells whether there was a frame.
    static bool PostAsyncCall(const Frame* frame, std::function<void()> call);

    /// Runs the calls queued so far. Their exceptions are logged.
    static void ProcessAsyncCalls();

    /// Returns when the user has answered. `owner` may be null.
    static MessageBoxResult ShowMessageBox(const Frame* owner, StringRef text, StringRef caption,
        MessageBoxIcon icon = MessageBoxIcon::None, MessageBoxButtons buttons = MessageBoxButtons::OK);

private:
    static bool pushAsyncCall(std::function<void()> call);
};

}

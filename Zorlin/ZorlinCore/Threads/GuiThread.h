#pragma once

#include <functional>

namespace Zorlin {

/// Lets code that knows no window library find the GUI thread and hand work to it.
class GuiThread {
public:
    GuiThread() = delete;

    using Call = std::function<void()>;

    /// Queues a call for the GUI thread. It is called from any thread, and must neither block nor run the call.
    using PostHook = std::function<void(Call)>;

    /// Makes the calling thread the GUI thread. The message loop's owner does this, or a test in its place.
    static void Attach(PostHook hook);

    /// Once this returns, the hook is no longer in use.
    static void Detach();

    static bool IsAttached();

    /// Whether the calling thread is the GUI thread; false while there is none.
    static bool IsCurrent();

    /// Queues the call, also from the GUI thread itself. Without a GUI thread it is dropped and the answer is false.
    static bool Post(Call call);
};

}

/*
 * Keeps the GUI thread's id and its hook for the whole process. Changes and posts take the mutex,
 * while the thread queries read only the atomic id and so never wait for a running hook.
 */
#include "ZorlinCore/Threads/GuiThread.h"

#include <atomic>
#include <mutex>
#include <thread>

namespace Zorlin {

namespace {

std::atomic<std::thread::id> guiThreadId;

/// Recursive, because a call that the hook discards may post another from its destructor.
std::recursive_mutex hookMutex;
GuiThread::PostHook postHook;

}

void GuiThread::Attach(PostHook hook)
{
    const std::lock_guard lock(hookMutex);
    postHook = std::move(hook);
    guiThreadId = std::this_thread::get_id();
}

void GuiThread::Detach()
{
    const std::lock_guard lock(hookMutex);
    guiThreadId = std::thread::id();
    postHook = nullptr;
}

bool GuiThread::IsAttached()
{
    return guiThreadId.load() != std::thread::id();
}

bool GuiThread::IsCurrent()
{
    return guiThreadId.load() == std::this_thread::get_id();
}

bool GuiThread::Post(Call call)
{
    const std::lock_guard lock(hookMutex);
    if (!postHook)
        return false;
    // Runs under the lock, so that a Detach on another thread waits until the hook has returned.
    postHook(std::move(call));
    return true;
}

}

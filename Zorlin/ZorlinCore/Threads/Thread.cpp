#include "ZorlinCore/Threads/Thread.h"

#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinCore/Threads/SignalStack.h"

namespace Zorlin {

Thread::Thread(std::function<void(const Thread*)> body)
    : m_thread([this, body = std::move(body)] {
        try {
            const SignalStack signalStack;
            body(this);
        } catch (const std::exception& exception) {
            ZORLIN_LOG_EXCEPTION(exception);
        } catch (...) {
            Logger::Error(String::Format("Unknown Exception: thread id {}", GetCurrentId()));
        }
    })
{
}

Thread::~Thread()
{
    RequestStop();
    // A body that held the last reference to the thread's owner gets here on its own thread, which cannot be joined.
    if (m_thread.get_id() == std::this_thread::get_id())
        m_thread.detach();
    else
        Join();
}

void Thread::Join()
{
    if (m_thread.joinable())
        m_thread.join();
}

}

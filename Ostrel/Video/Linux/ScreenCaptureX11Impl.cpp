/*
 * Captures an X display on a thread of its own and passes each frame to a callback on that thread.
 * The thread waits for the target to report a change, grabs the screen and keeps the shortest
 * interval between grabs. Stop asks the thread to end, and disconnects the target if the thread
 * does not end in time.
 */
#include "Ostrel/Video/Linux/ScreenCaptureTargetX11Impl.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/ScopeGuard.h"
#include "ZorlinCore/Threads/Thread.h"

#include <algorithm>
#include <thread>

namespace Ostrel {

namespace {

constexpr uint64_t FrozenDisplayMilliseconds = 2000;

// How long the capture waits for a change before it looks whether it is to stop.
constexpr MediaTime StopCheckInterval = std::chrono::milliseconds(50);

// A change is grabbed as soon as the display tells of it, but no sooner than `interval` after the grab before.
void DeliverFrames(ScreenCaptureTargetX11Impl& target, const ScreenCapture::FrameCallback& callback,
    const Zorlin::Thread& thread, MediaTime interval)
{
    MediaTime nextGrab = MediaNow();
    for (bool isFirst = true; !thread.IsStopRequested() && target.IsValid(); isFirst = false) {
        if (const MediaTime now = MediaNow(); now < nextGrab) {
            // Sleeps in short pieces to notice a stop: an interval of 200 ms takes about four.
            std::this_thread::sleep_for(std::min(nextGrab - now, StopCheckInterval));
            continue;
        }
        // The first grab does not wait, so a still screen gives a frame too.
        if (!isFirst && !target.WaitForChange(StopCheckInterval))
            continue;
        // From the grab's own time, which its picture bears.
        if (const auto frame = target.Grab()) {
            nextGrab = frame->Time + interval;
            // The pixels are valid only until the next grab, so a callback that needs them longer
            // must copy them.
            callback(*frame);
        }
    }
}

class ScreenCaptureX11Impl final : public ScreenCapture {
public:
    explicit ScreenCaptureX11Impl(MediaTime shortestInterval)
        : m_interval(shortestInterval)
    {
    }

    ~ScreenCaptureX11Impl() override { Stop(); }

    void Start(std::shared_ptr<ScreenCaptureTarget> target, FrameCallback callback) override
    {
        Stop();
        m_target = std::dynamic_pointer_cast<ScreenCaptureTargetX11Impl>(std::move(target));
        if (!m_target)
            ZORLIN_THROW(Zorlin::InvalidArgumentException("target is not a window"));
        // Must come before the thread starts, or the end of an earlier run would cut short the
        // wait in Stop.
        m_hasEnded.Reset();
        m_thread.emplace([this, callback = std::move(callback)](const Zorlin::Thread* thread) {
            // Reports the end however the loop is left, also by an exception.
            const Zorlin::ScopeGuard reportEnd([this] { m_hasEnded.Set(); });
            DeliverFrames(*m_target, callback, *thread, m_interval);
        });
    }

    // Not for the callback, whose own thread this waits for. Without a running capture it does
    // nothing.
    void Stop() override
    {
        if (!m_thread)
            return;
        m_thread->RequestStop();
        // Disconnecting frees a thread stuck in Grab, but the target cannot be captured again.
        if (!m_hasEnded.WaitFor(FrozenDisplayMilliseconds))
            m_target->Disconnect();
        // The thread uses the target, so it goes first.
        m_thread.reset();
        m_target.reset();
    }

private:
    const MediaTime m_interval;
    std::shared_ptr<ScreenCaptureTargetX11Impl> m_target;
    Zorlin::ManualResetEvent m_hasEnded;
    std::optional<Zorlin::Thread> m_thread;
};

}

std::shared_ptr<ScreenCapture> ScreenCapture::Create(MediaTime shortestInterval)
{
    return std::make_shared<ScreenCaptureX11Impl>(shortestInterval);
}

}

#include "Ostrel/Video/Linux/ScreenCaptureTargetX11Impl.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/ScopeGuard.h"
#include "ZorlinCore/Threads/Thread.h"

#include <thread>

namespace Ostrel {

namespace {

constexpr std::chrono::microseconds GrabInterval(1'000'000 / 60);
constexpr uint64_t FrozenDisplayMilliseconds = 2000;

void DeliverFrames(
    ScreenCaptureTargetX11Impl& target, const ScreenCapture::FrameCallback& callback, const Zorlin::Thread& thread)
{
    for (bool isFirst = true; !thread.IsStopRequested() && target.IsValid(); isFirst = false) {
        const auto nextGrab = std::chrono::steady_clock::now() + GrabInterval;
        if (isFirst || target.HasChanged()) {
            if (const auto frame = target.Grab())
                callback(*frame);
        }
        std::this_thread::sleep_until(nextGrab);
    }
}

class ScreenCaptureX11Impl final : public ScreenCapture {
public:
    ~ScreenCaptureX11Impl() override { Stop(); }

    void Start(std::shared_ptr<ScreenCaptureTarget> target, FrameCallback callback) override
    {
        Stop();
        m_target = std::dynamic_pointer_cast<ScreenCaptureTargetX11Impl>(std::move(target));
        if (!m_target)
            ZORLIN_THROW(Zorlin::InvalidArgumentException("target is not a window"));
        m_hasEnded.Reset();
        m_thread.emplace([this, callback = std::move(callback)](const Zorlin::Thread* thread) {
            const Zorlin::ScopeGuard reportEnd([this] { m_hasEnded.Set(); });
            DeliverFrames(*m_target, callback, *thread);
        });
    }

    void Stop() override
    {
        if (!m_thread)
            return;
        m_thread->RequestStop();
        if (!m_hasEnded.WaitFor(FrozenDisplayMilliseconds))
            m_target->Disconnect();
        m_thread.reset();
        m_target.reset();
    }

private:
    std::shared_ptr<ScreenCaptureTargetX11Impl> m_target;
    Zorlin::ManualResetEvent m_hasEnded;
    std::optional<Zorlin::Thread> m_thread;
};

}

std::shared_ptr<ScreenCapture> ScreenCapture::Create()
{
    return std::make_shared<ScreenCaptureX11Impl>();
}

}

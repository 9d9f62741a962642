/*
 * Hands jobs to one thread through a single slot: Submit fills it under the lock, and run calls
 * the job unlocked, so Submit need not wait for a running one.
 */
#include "QuillonLib/Editor/Preview/LatestJobThread.h"

#include "ZorlinCore/Diagnostics/Logger.h"

#include <utility>

namespace Quillon {

void LatestJobThread::Submit(Job job)
{
    const std::scoped_lock lock(m_mutex);
    m_job = std::move(job);
    m_submitted.notify_one();
}

LatestJobThread::Job LatestJobThread::waitForJob(std::stop_token stop)
{
    std::unique_lock lock(m_mutex);
    m_submitted.wait(lock, stop, [this] { return m_job != nullptr; });
    // Once a stop is requested, a waiting job is dropped, and the empty result ends run's loop.
    return stop.stop_requested() ? nullptr : std::exchange(m_job, nullptr);
}

void LatestJobThread::run(std::stop_token stop)
{
    while (Job job = waitForJob(stop)) {
        try {
            job(stop);
        } catch (const std::exception& exception) {
            ZORLIN_LOG_EXCEPTION(exception);
        } catch (...) {
            ZORLIN_ERROR("Unknown Exception");
        }
    }
}

}

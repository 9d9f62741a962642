/*
 * Turns a checkpoint that throws into the yes-or-no check that an instance polls: the first
 * exception is stored under the mutex, later checks answer true without asking again, and Run
 * rethrows it on its caller's thread.
 */
#include "Ostrel/Presentation/Office/CheckpointCancel.h"

namespace Ostrel::Office {

CheckpointCancel::CheckpointCancel(std::function<void()> checkpoint)
    : m_checkpoint(std::move(checkpoint))
{
}

Instance::CancelCheck CheckpointCancel::GetCheck()
{
    if (!m_checkpoint)
        return {};
    // The check holds `this`, so this object must outlive the instance that polls it.
    return [this] { return askCheckpoint(); };
}

bool CheckpointCancel::askCheckpoint()
{
    const std::scoped_lock lock(m_mutex);
    if (m_thrown)
        return true;
    try {
        m_checkpoint();
        return false;
    } catch (...) {
        m_thrown = std::current_exception();
        return true;
    }
}

void CheckpointCancel::Run(const std::function<void()>& work)
{
    try {
        // A throw here skips `work` and is not stored, so the plain `throw` below passes it on.
        if (m_checkpoint)
            m_checkpoint();
        work();
    } catch (...) {
        const std::scoped_lock lock(m_mutex);
        if (m_thrown)
            std::rethrow_exception(m_thrown);
        throw;
    }
}

}

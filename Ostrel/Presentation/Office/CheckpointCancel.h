#pragma once

#include "Ostrel/Presentation/Office/Instance.h"

#include <exception>
#include <functional>
#include <mutex>

namespace Ostrel::Office {

/// Has an instance watch a checkpoint, which throws once the work is no longer wanted. The instance asks it while it
/// starts and while each call waits, from the thread that watches the call, and a throw kills the process: so the work
/// ends within a second of a cancel, even while LibreOffice is inside one long call. The work then throws what the
/// checkpoint threw, not the failure that the kill caused. The checkpoint is never asked by two threads at once.
class CheckpointCancel {
public:
    explicit CheckpointCancel(std::function<void()> checkpoint);

    /// For the instance; empty without a checkpoint.
    Instance::CancelCheck GetCheck();
    /// Runs `work`, which makes the instance. Once the checkpoint has thrown, a failure of `work` gives way to that.
    void Run(const std::function<void()>& work);

private:
    bool askCheckpoint();

    const std::function<void()> m_checkpoint;
    std::mutex m_mutex;
    std::exception_ptr m_thrown;
};

}

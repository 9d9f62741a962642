#pragma once

#include "Pettrin/Tasks/TaskReport.h"
#include "ZorlinCore/Files/Path.h"

#include <functional>
#include <memory>

namespace Quillon::Setup {

/// "Pettrin /elevated ROOT WORK" is the other end of an ElevatedTask.
inline constexpr Zorlin::StringRef ElevatedSwitch = "/elevated";

/// A second process of this program that works for all users with an administrator's rights. It has neither the
/// display nor the user's home folder, and reports through a pipe. Unless Run is called, it ends with nothing done.
class ElevatedTask {
public:
    /// `work` is the install folder or the uninstall switch. Returns when the rights have been granted.
    /// Throws SetupCanceledException when the user declines, and std::runtime_error when they cannot be had.
    explicit ElevatedTask(Zorlin::StringRef work);
    ~ElevatedTask();

    /// Returns when the work is done, and throws std::runtime_error with the text of what ended it early.
    void Run(TaskReport& report);

    /// The other end: does the work once Run has been called, and returns the exit code.
    static int Serve(const Zorlin::Path& systemRoot, const std::function<void(TaskReport&)>& work);

private:
    class Child;
    std::unique_ptr<Child> m_child;
};

}

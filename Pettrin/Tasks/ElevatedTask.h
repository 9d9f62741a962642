#pragma once

#include "Pettrin/Tasks/TaskReport.h"
#include "ZorlinCore/Files/Path.h"

#include <functional>
#include <memory>
#include <optional>

namespace Quillon::Setup {

/// "Pettrin /elevated ROOT WORK" is the other end of an ElevatedTask.
inline constexpr Zorlin::StringRef ElevatedSwitch = "/elevated";

/// A second process of this program that works for all users with an administrator's rights. It has neither the
/// display nor the user's home folder, and reports through a pipe. Unless Run is called, it ends with nothing done.
class ElevatedTask {
public:
    /// `work` is the install folder or the uninstall switch. Returns when the rights have been granted and the main
    /// program of the installation no longer runs, of whichever user: only the administrator can see that, so the
    /// report is asked to have it ended. Throws SetupCanceledException when the user declines either, and
    /// std::runtime_error when the rights cannot be had.
    ElevatedTask(Zorlin::StringRef work, TaskReport& report);
    ~ElevatedTask();

    /// Returns when the work is done, and throws std::runtime_error with the text of what ended it early.
    void Run(TaskReport& report);

    /// The other end: waits until the program that `findProgram` names no longer runs, does the work once Run has been
    /// called, and returns the exit code. `findProgram` is called once the system root is in place.
    static int Serve(const Zorlin::Path& systemRoot, const std::function<std::optional<Zorlin::Path>()>& findProgram,
        const std::function<void(TaskReport&)>& work);

private:
    class Child;
    std::unique_ptr<Child> m_child;
};

}

#pragma once

#include "Pettrin/Common/Scope.h"
#include "ZorlinCore/Threads/Process.h"

namespace Quillon::Setup {

inline constexpr Zorlin::StringRef WizardTitle = "Sprevik インストール構成";

/// Starts the task program that lies beside the wizard, or tells the user in an error box why it cannot.
class TaskLauncher {
public:
    /// The task program inherits the test port.
    explicit TaskLauncher(std::optional<int> testPort);

    /// False, after the error box, when the task program is missing.
    bool CheckTaskProgram() const;

    void LaunchInstall(const Zorlin::Path& installFolder, Scope scope);

    /// Asks first.
    void LaunchUninstall(Scope scope);

    /// Returns when the task program has ended, or at once when none was started.
    void Wait();

private:
    void launch(Zorlin::StringRef firstArgument, Scope scope);

    Zorlin::Path m_program;
    std::optional<int> m_testPort;
    std::optional<Zorlin::Process> m_process;
};

}

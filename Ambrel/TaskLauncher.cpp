/*
 * Starts a separate task program, with its orders in the command line, and keeps the process so
 * that Wait can follow it to its end. Installing and uninstalling differ in their checks and in
 * the first argument, then share launch. Problems with the folder, the program file or the start
 * end in an error box and not in an exception.
 */
#include "Ambrel/TaskLauncher.h"

#include "Pettrin/Common/Names.h"
#include "Pettrin/Common/SetupGui.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinGUI/Native/Application.h"

namespace Quillon::Setup {

using namespace Zorlin;
using namespace Zorlin::GUI;

namespace {

void showError(StringRef text)
{
    Application::ShowMessageBox(nullptr, text, WizardTitle, MessageBoxIcon::Error);
}

}

TaskLauncher::TaskLauncher(std::optional<int> testPort)
    : m_program(FileSystem::GetExecutableDirectory() / TaskProgramName)
    , m_testPort(testPort)
{
}

bool TaskLauncher::CheckTaskProgram() const
{
    if (FileSystem::IsFile(m_program))
        return true;
    showError(String::Format("{}が見つかりませんでした。", m_program));
    return false;
}

void TaskLauncher::LaunchInstall(const Path& installFolder, Scope scope)
{
    if (installFolder.IsEmpty())
        showError("インストール先のフォルダーを特定できませんでした。");
    else if (CheckTaskProgram())
        launch(installFolder.ToNativeString(), scope);
}

void TaskLauncher::LaunchUninstall(Scope scope)
{
    // The program file is not checked here, unlike in LaunchInstall; main does so before the GUI
    // starts.
    const auto answer = Application::ShowMessageBox(nullptr, "Sprevik のアンインストールを開始します。よろしいですか？",
        WizardTitle, MessageBoxIcon::Question, MessageBoxButtons::OKCancel);
    if (answer == MessageBoxResult::OK)
        launch(UninstallSwitch, scope);
}

void TaskLauncher::Wait()
{
    if (m_process)
        m_process->Wait();
}

void TaskLauncher::launch(StringRef firstArgument, Scope scope)
{
    // The order is program, folder or uninstall switch, then the options. An installation for all
    // users with test port 5000 ends in AllUsersSwitch, TestPortOption, "5000".
    List<String> arguments{m_program.ToNativeString(), firstArgument};
    if (scope == Scope::AllUsers)
        arguments.Add(AllUsersSwitch);
    if (m_testPort)
        arguments.insert(arguments.end(), {TestPortOption, std::to_string(*m_testPort)});

    try {
        // If the start throws, m_process stays empty, and a later Wait returns at once.
        m_process.emplace(ProcessOptions{.arguments = arguments});
    } catch (const IOException& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        showError(String::Format("{}を起動できませんでした。\r\n{}", m_program, exception.what()));
    }
}

}

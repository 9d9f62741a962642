/*
 * Starts an installation as soon as the window is constructed, on the worker thread of the base
 * class, and turns the result that comes back on the GUI thread into one of three finish pages.
 */
#include "Pettrin/Windows/PettrinDialog.h"

#include "Pettrin/Tasks/InstallTask.h"

namespace Quillon::Setup {

using namespace Zorlin;

PettrinDialog::PettrinDialog(const Path& installFolder, Scope scope)
    : TaskDialog(false)
{
    // Folder and scope are captured by value, because the task still runs after this constructor
    // and its reference parameter have gone.
    startTask([installFolder, scope](TaskReport& report) { RunInstallTask(installFolder, scope, report); });
}

void PettrinDialog::onFinish(InstallResult result, const String& failureText)
{
    switch (result) {
    case InstallResult::Succeeded:
        return showFinishPage({.Title = "Sprevik の\r\nインストールに成功しました",
            .ButtonText = "インストールを終了",
            .ButtonWidth = 250});
    case InstallResult::Cancelled:
        return showFinishPage(
            {.Title = "インストールがキャンセルされました", .Message = "インストール作業を終了します"});
    case InstallResult::Failed:
        return showFinishPage(
            {.Title = "インストールに失敗しました", .Message = failureText, .MessageColor = FailureColor});
    }
}

}

/*
 * Starts an uninstallation from the constructor, lends its task a question about the user's data,
 * and shows the result as a finish page.
 */
#include "Pettrin/Windows/UnpettrinDialog.h"

#include "Pettrin/Tasks/UninstallTask.h"

namespace Quillon::Setup {

using namespace Zorlin;
using namespace Zorlin::GUI;

UnpettrinDialog::UnpettrinDialog(Scope scope)
    : TaskDialog(true)
{
    // Called on the worker thread, which the base destructor joins, so `this` outlasts it. An
    // answer of No keeps the data but doesn't cancel the uninstallation.
    const auto askToRemoveUserData = [this] {
        return ask("環境情報とダウンロードした素材ファイルも削除しますか？", "Sprevik のアンインストール")
            == MessageBoxResult::Yes;
    };
    startTask(
        [scope, askToRemoveUserData](TaskReport& report) { RunUninstallTask(scope, report, askToRemoveUserData); });
}

void UnpettrinDialog::onFinish(InstallResult result, const String& failureText)
{
    switch (result) {
    case InstallResult::Succeeded:
        return showFinishPage(
            {.Title = "Sprevik の\r\nアンインストールに成功しました", .ButtonStyle = Button::Style::Secondary});
    case InstallResult::Cancelled:
        return showFinishPage(
            {.Title = "アンインストールがキャンセルされました", .Message = "アンインストール作業を終了します"});
    case InstallResult::Failed:
        return showFinishPage(
            {.Title = "アンインストールに失敗しました", .Message = failureText, .MessageColor = FailureColor});
    }
}

}

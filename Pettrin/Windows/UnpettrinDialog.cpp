#include "Pettrin/Windows/UnpettrinDialog.h"

#include "Pettrin/Tasks/UninstallTask.h"
#include "ZorlinGUI/Native/Application.h"

namespace Quillon::Setup {

using namespace Zorlin;
using namespace Zorlin::GUI;

UnpettrinDialog::UnpettrinDialog(Scope scope)
{
    OnCreated += [this] { GetNativeWindow()->Paint += [this](const auto&) { m_shown.Set(); }; };
    const auto waitForAnswer = [this] {
        // The question is centred over the window, which has to have its place first.
        m_shown.Wait();
        post([this] { askToRemoveUserData(); });
        m_answered.Wait();
        return m_removesUserData.load();
    };
    startTask([scope, waitForAnswer](TaskReport& report) { RunUninstallTask(scope, report, waitForAnswer); });
}

UnpettrinDialog::~UnpettrinDialog()
{
    m_shown.Set();
    m_answered.Set();
    waitForTask();
}

void UnpettrinDialog::askToRemoveUserData()
{
    if (!HasBeenClosed()) {
        const auto answer = Application::ShowMessageBox(this, "環境情報とダウンロードした素材ファイルも削除しますか？",
            "Sprevik のアンインストール", MessageBoxIcon::Question, MessageBoxButtons::YesNo);
        m_removesUserData = answer == MessageBoxResult::Yes;
    }
    m_answered.Set();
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

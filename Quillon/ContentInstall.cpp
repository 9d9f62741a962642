/*
 * Installs one content file when the program starts, behind a progress dialog without a parent
 * window. The install runs as the dialog's task and returns an outcome, while the text of a
 * failure travels beside it in a shared string. The finish callback reads both, shows a message
 * and ends the event loop that the starting call runs in the meantime.
 */
#include "Quillon/ContentInstall.h"

#include "Quillon/GuardedLoop.h"
#include "QuillonLib/App/QuillonApplication.h"
#include "QuillonLib/Base/Folders.h"
#include "QuillonLib/Base/InstalledResourceFiles.h"
#include "QuillonLib/Editor/FailureText.h"
#include "QuillonLib/Style/MessageBox.h"
#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinCore/Files/FileStream.h"
#include "ZorlinGUI/Controls/AsyncDialog.h"
#include "ZorlinGUI/Native/Application.h"

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;

namespace {

constexpr StringRef Title = "コンテンツのインストール";

// Unscoped, so that it converts to the int in which AsyncDialog hands the outcome to the finish
// callback.
enum Outcome { Failed, Installed, Canceled };

Outcome install(const Path& file, ProgressInfo& progress, String& error)
{
    // Standard exceptions end here as Failed with a text for the user. The unrecorded case is
    // caught ahead of the general one, whose sentence would say that the content could not be
    // installed.
    try {
        FileStream package(file, FileMode::Read);
        const String label = String::Format("{}: {}", Title, file.GetFileName());
        return QuillonApplication::GetInstance().InstallQlnaFile(package, progress, label, "") ? Installed : Canceled;
    } catch (const UnrecordedContentException& exception) {
        // The content stands, so the sentence is the exception's own.
        ZORLIN_LOG_EXCEPTION(exception);
        error = exception.what();
        return Failed;
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        error = ExplainFailure(exception, {},
            String::Format("「{}」のコンテンツを「{}」にインストールできませんでした。", file.GetFileName(),
                GetDocumentsFolder().ToNativeString()));
        return Failed;
    }
}

void OnContentInstallFinished(int outcome, const String& error)
{
    if (outcome == Failed) {
        ShowErrorMessageBox(nullptr, error);
        return;
    }
    const StringRef text = outcome == Installed ? "コンテンツのインストールが完了しました"
                                                : "コンテンツのインストールがキャンセルされました";
    Application::ShowMessageBox(nullptr, text, "コンテンツのインストールの完了", MessageBoxIcon::Information);
}

}

void InstallContentFileOnStart(const Path& file)
{
    // Both may outlive this call, when an exception ends its loop.
    const auto error = std::make_shared<String>();
    // Cleared once the loop below returns. An install that finishes after that still shows its
    // message, but doesn't quit whichever loop runs by then.
    const auto isWaiting = std::make_shared<bool>(true);

    const AsyncDialog::Task task = [file, error](ProgressInfo& progress) { return install(file, progress, *error); };
    const auto onFinished = [error, isWaiting](int outcome) {
        OnContentInstallFinished(outcome, *error);
        if (*isWaiting)
            Application::Quit();
    };
    AsyncDialog::Start(nullptr, task, onFinished, {.title = Title});
    RunGuardedLoop(Application::RunUntilQuit);
    *isWaiting = false;
}

}

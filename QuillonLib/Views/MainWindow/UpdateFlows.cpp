/*
 * Asks the content service about missing sound content and newer versions, and turns the answers
 * into prompts. Missing content leads from the service's callback to a question, then a download
 * on a worker under a progress dialog, and then a reload of the sound files. A newer version is
 * kept in m_latestUpdate, which the menu bar button reads when it is clicked.
 */
#include "QuillonLib/Views/MainWindow/UpdateFlows.h"

#include "QuillonLib/App/QuillonApplication.h"
#include "QuillonLib/App/Shell.h"
#include "QuillonLib/Editor/ProjectEditor.h"
#include "QuillonLib/Views/MainWindow/CurrentProject.h"
#include "QuillonLib/Views/MainWindow/MainWindow.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinGUI/Controls/Button.h"
#include "ZorlinGUI/Controls/MenuBar.h"

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;

namespace {

constexpr StringRef DownloadCaption = "コンテンツのダウンロード";
constexpr StringRef UpdateCaption = "ソフトウェアの更新";
constexpr float IndicatorWidth = 150;

bool isWebAddress(const String& address)
{
    const String lowered = address.ToLower();
    return lowered.starts_with("http://") || lowered.starts_with("https://");
}

}

void UpdateFlows::CheckDownloadResourceWithDialog()
{
    QuillonApplication::GetInstance().CheckDownloadResource(
        lifetime().Guard([this](const List<DownloadResourceInfo>& items) {
            // The inner lambda copies the list, since the reference is only sure to be valid
            // during the callback.
            window().RunUnprompted(0, [this, items] { askDownloadResource(items); });
        }));
}

void UpdateFlows::askDownloadResource(const List<DownloadResourceInfo>& items)
{
    if (!ask(DownloadCaption, "未インストールのコンテンツが見つかりました。ダウンロードインストールを行いますか？",
            Icon::Information))
        return;

    // The worker fills it before the dialog ends, and the completion reads it afterwards.
    const auto failures = std::make_shared<List<String>>();
    // Failure has to be thrown, because runWithProgress learns of it only that way. The
    // exception's text is logged but not shown: the completion builds its message from the
    // collected failures.
    const auto download = [items, failures](ProgressInfo& progress) {
        if (QuillonApplication::GetInstance().DownloadResource(progress, items, failures.get())
            == DownloadResult::Failed)
            ZORLIN_THROW(InvalidOperationException("some content was not installed"));
    };
    runWithProgress({.title = String(DownloadCaption)}, download, [this, failures](const Outcome& outcome) {
        // Also after a failure, since the other items have been installed.
        if (const auto editor = CurrentEditor())
            editor->StartLoadSoundFiles();
        if (!outcome.HasSucceeded)
            showError(ExplainDownloadFailures(*failures));
    });
}

void UpdateFlows::CheckUpdate()
{
    QuillonApplication::GetInstance().CheckUpdate(lifetime().Guard([this](const UpdateInfo& update) {
        // The exchange stores the new answer and yields the former one. The first answer finds
        // nothing stored and adds the button; a second one only replaces the data, so the menu bar
        // does not get two buttons.
        if (!std::exchange(m_latestUpdate, update))
            showUpdateIndicator();
    }));
}

void UpdateFlows::showUpdateIndicator()
{
    const auto indicator = MakePtr<Button>(Button::Style::Primary, UpdateCaption);
    indicator->SetName("UpdateIndicator");
    indicator->SetWidth(IndicatorWidth);
    indicator->Click += [this](const MouseEventArg&) { ShowUpdateNotice(); };
    window().GetMenuBar().As<MenuBar>()->AddItem(indicator);
}

// Reads m_latestUpdate at the time of the click, so an answer that came after the button was added
// is the one used. Without a known update it returns before asking.
void UpdateFlows::ShowUpdateNotice()
{
    constexpr StringRef Question = "ソフトウェアの更新が見つかりました。ダウンロードサイトを開きますか？";
    if (!m_latestUpdate || !ask(UpdateCaption, Question, Icon::Information))
        return;
    // The address comes from the network, and the desktop would as well open a local program.
    if (isWebAddress(m_latestUpdate->Url))
        OpenWithShellOrTell(m_latestUpdate->Url);
    else
        showError(String::Format("ダウンロードサイトのアドレスが正しくありません。{}", m_latestUpdate->Url));
}

}

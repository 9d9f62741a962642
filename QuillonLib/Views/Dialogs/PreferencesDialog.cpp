/*
 * Builds a form in which each change is written to the application's preferences by the control's
 * own change handler, so there is no apply step and nothing to collect on closing. The time rows
 * come from two tables that pair a label with a getter and a setter; small functions make the
 * remaining rows. The last rows deal with the sound files: a full download runs on a worker
 * through AsyncDialog, and its completion either reloads the libraries into the current project's
 * editor or shows the collected failures.
 */
#include "QuillonLib/Views/Dialogs/PreferencesDialog.h"

#include "QuillonLib/App/QuillonApplication.h"
#include "QuillonLib/App/Shell.h"
#include "QuillonLib/Base/Folders.h"
#include "QuillonLib/Editor/FailureText.h"
#include "QuillonLib/Editor/ProjectEditor.h"
#include "QuillonLib/Style/MessageBox.h"
#include "QuillonLib/Views/Common/QlnLabelItemListLayoutPanel.h"
#include "QuillonLib/Views/Common/TimeInputBox.h"
#include "QuillonLib/Views/Dialogs/DialogParts.h"
#include "ZorlinGUI/Controls/AsyncDialog.h"
#include "ZorlinGUI/Controls/CheckBox.h"
#include "ZorlinGUI/Controls/Label.h"
#include "ZorlinGUI/Controls/Separator.h"
#include "ZorlinGUI/Native/Application.h"

#include <algorithm>
#include <functional>
#include <limits>

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;

namespace {

constexpr float LabelItemGap = 40;
constexpr float RowIndent = 20;
constexpr float HistoryInputWidth = 80;
constexpr float FolderButtonWidth = 80;
constexpr float ReloadButtonWidth = 100;
constexpr float FolderButtonGap = 10;
constexpr float FolderRowWidth = 300;
/// The largest count that the float of the box holds exactly and an int holds too: 2^31 - 128.
constexpr float LargestHistoryCount = std::numeric_limits<int>::max() - 127;

// One row of a time section as data. The member pointers let addTimeSection read and store a float
// preference without code of its own for it, so a new time needs just one more table entry.
struct TimeRow {
    StringRef label;
    StringRef widgetName;
    float (Preferences::*get)() const;
    void (Preferences::*set)(float);
    // Decimal places of the box. An entry that leaves this out gets 1; the click time asks for 3.
    int decimals = 1;
};

constexpr TimeRow InitialValueRows[]{
    {"BGMの開始遅延時間", "bgmDelayBox", &Preferences::GetDefaultBgmDelay, &Preferences::SetDefaultBgmDelay},
    {"空行の待ち時間", "blankWaitBox", &Preferences::GetDefaultBlankWaitTime, &Preferences::SetDefaultBlankWaitTime},
    {"挿入待ち時間", "insertWaitBox", &Preferences::GetDefaultInsertWaitTime, &Preferences::SetDefaultInsertWaitTime},
    {"スライド先頭の空白時間", "slideStartBox", &Preferences::GetDefaultSlideStartMaring,
        &Preferences::SetDefaultSlideStartMaring},
    {"スライド末尾の空白時間", "slideEndBox", &Preferences::GetDefaultSlideEndMargin,
        &Preferences::SetDefaultSlideEndMargin},
};

constexpr TimeRow RecordingRows[]{
    {"プレビュー録画の最低間隔", "minIntervalBox", &Preferences::GetPreviewCaptureMinInterval,
        &Preferences::SetPreviewCaptureMinInterval},
    {"想定クリック操作時間", "clickTimeBox", &Preferences::GetEstimatedCaptureClickTime,
        &Preferences::SetEstimatedCaptureClickTime, 3},
};

// Travels through AsyncDialog as a plain int: the worker returns it, and the completion compares
// it with Done.
enum RedownloadResult { Failed, Done };

// Looks the preferences up at each use, so that the handlers need not keep a reference to them.
Preferences& preferences()
{
    return QuillonApplication::GetInstance().GetPreferences();
}

// Each control gets its value before its handler, so that opening the dialog stores nothing.

void addTimeSection(QlnLabelItemListLayoutPanel& form, StringRef caption, std::span<const TimeRow> rows)
{
    form.AddSectionItem(MakePtr<Separator>(caption));
    for (const TimeRow& row : rows) {
        const auto box = MakePtr<TimeInputBox>();
        box->SetName(row.widgetName);
        box->SetDecimalPlaces(row.decimals);
        box->SetValue((preferences().*row.get)());
        // The box is captured by reference, as its own event holds the handler: a Ptr there would
        // make the box keep itself alive. The setter is copied, as `row` is gone when the handler
        // runs.
        box->ValueChanged += [&box = *box, set = row.set] { (preferences().*set)(box.GetValue()); };
        form.AddLabelItem(row.label, box);
    }
}

Ptr<Widget> makeHistoryInput()
{
    const auto input = MakePtr<NumInput>();
    input->SetName("historyCountBox");
    input->SetMinimum(1);
    input->SetDecimalPlaces(0);
    input->SetAlignment(HorizontalAlignment::Right);
    input->SetWidth(HistoryInputWidth);
    // A count beyond an int is refused as typed, where it would be kept as another number than the box showed.
    input->SetMaximum(LargestHistoryCount);
    const auto refuseBeyondCount
        = [](float count) { return count > LargestHistoryCount ? std::numeric_limits<float>::quiet_NaN() : count; };
    // The first function passes values through unchanged. The second turns a number above the
    // limit into NaN: 3000000000 is greater than 2147483520 and is refused, while 50 comes back as
    // 50.
    input->SetValueConverter(std::identity(), refuseBeyondCount);
    input->SetValue(static_cast<float>(preferences().GetRecentAudioItemMaxCount()));
    // The cast relies on the limits set above: a float of 2^31 or more has no int value.
    input->ValueChanged +=
        [&input = *input] { preferences().SetRecentAudioItemMaxCount(static_cast<int>(input.GetValue())); };
    return input;
}

Ptr<Widget> makeSlideImageCheckBox()
{
    const auto box = MakePtr<CheckBox>("プレビュー動画の画像を使用");
    box->SetName("usePreviewVideoCheckBox");
    box->SetChecked(preferences().GetIsSlideListImageUsePreviewVideo());
    box->CheckedChanged += [&box = *box] { preferences().SetIsSlideListImageUsePreviewVideo(box.IsChecked()); };
    return box;
}

// Does nothing when there is no current project editor, since it is the editor that loads the
// sound files.
void reloadSoundLibraries()
{
    if (const auto editor = QuillonApplication::GetInstance().CurrentProjectEditor())
        editor->StartLoadSoundFiles();
}

// Runs on a worker, and adds what went wrong to `failures`.
int downloadAllContent(ProgressInfo& progress, List<String>& failures)
{
    progress.SetMessage("ダウンロードコンテンツの確認中...");
    QuillonApplication& application = QuillonApplication::GetInstance();
    QuillonApplication::ResourceList items;
    // Without the list there is nothing to download, so a failure here ends the work with one
    // explanation for the user.
    try {
        items = application.GetResourceList({});
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        failures.Add(ExplainFailure(exception, {},
            "コンテンツの一覧を取得できませんでした。ネットワークの接続を確かめてから、もう一度お試しください。"));
        return Failed;
    }
    // The same list of failures goes to the download, so the completion has one place to read,
    // whichever step failed.
    const DownloadResult result = application.DownloadResource(progress, items, &failures);
    // What was installed before a cancel is to be loaded too.
    return result == DownloadResult::Failed ? Failed : Done;
}

}

PreferencesDialog::PreferencesDialog()
    : FixedDialog("PreferencesDialog", "環境設定")
{
    const auto form = MakePtr<QlnLabelItemListLayoutPanel>(LabelItemGap, RowIndent);
    addTimeSection(*form, "初期値", InitialValueRows);
    addTimeSection(*form, "スライド録画", RecordingRows);
    form->AddSectionItem(MakePtr<Separator>("その他"));
    form->AddLabelItem("最近使用した音声の履歴数", makeHistoryInput());
    form->AddLabelItem("スライドリストの画像", makeSlideImageCheckBox());
    form->AddLabelItem("音声素材", makeRedownloadButton());
    form->AddLabelItem("音声フォルダー", createFolderButtons());
    setContent(form);
}

Ptr<Widget> PreferencesDialog::makeRedownloadButton()
{
    const auto button
        = MakeDialogButton("redownloadSoundResourceButton", "再ダウンロード", [this] { redownloadSoundResource(); });
    // Without a host the button stays visible but disabled, and its tooltip gives the reason.
    if (!QuillonApplication::GetInstance().HasContentsHost()) {
        button->SetEnable(false);
        button->toolTipText = "このSprevikにはダウンロード元が設定されていないため、再ダウンロードできません";
    }
    return button;
}

// Lays the three buttons out once with fixed widths: 80 + 10 + 80 + 10 + 100 = 280, which fits the
// row's 300. A further button needs a larger FolderRowWidth.
Ptr<Widget> PreferencesDialog::createFolderButtons()
{
    auto row = MakePtr<Widget>();
    const auto addButton = [&](StringRef name, StringRef text, float width, std::function<void()> onClick) {
        const auto button = MakeDialogButton(name, text, std::move(onClick));
        button->SetWidth(width);
        row->AddChild(button);
    };
    addButton(
        "seFolderButton", "効果音", FolderButtonWidth, [] { OpenWithShellOrTell(GetSeLibraryFolder().ToString()); });
    addButton(
        "bgmFolderButton", "BGM", FolderButtonWidth, [] { OpenWithShellOrTell(GetBgmLibraryFolder().ToString()); });
    addButton("reloadButton", "再読み込み", ReloadButtonWidth, [this] {
        reloadSoundLibraries();
        Application::ShowMessageBox(this,
            "音声フォルダーの再読み込みを開始しました。反映までに時間がかかる場合があります。", "再読み込み",
            MessageBoxIcon::Information);
    });

    // The height comes from the first button, so the buttons must be added before this line.
    row->SetSize({FolderRowWidth, row->GetChild(0)->GetHeight()});
    PlaceInRow(row->GetChildren(), {0, 0}, FolderButtonGap);
    return row;
}

void PreferencesDialog::redownloadSoundResource()
{
    // The worker fills it before the dialog ends, and the completion reads it afterwards.
    const auto failures = std::make_shared<List<String>>();
    // `self` keeps the dialog alive until the completion has run, as it owns the error box. Both
    // functions share `failures`, because the locals of this method may be gone by then.
    const auto onFinished = [self = Ptr(this), failures](int result) {
        if (result == Done)
            reloadSoundLibraries();
        else
            ShowErrorMessageBox(self.Get(), ExplainDownloadFailures(*failures));
    };
    // Captures the list and not the dialog, so the worker has no widget to touch.
    const auto download = [failures](ProgressInfo& progress) { return downloadAllContent(progress, *failures); };
    // Catches what Start itself throws. A failure to get the content list is handled in
    // downloadAllContent and arrives as a result instead.
    try {
        AsyncDialog::Start(this, download, onFinished, {.title = "コンテンツのダウンロード"});
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        ShowErrorMessageBox(this, ExplainFailure(exception));
    }
}

}

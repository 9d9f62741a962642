/*
 * Opens the project dialogs on small made-up projects and checks what they show, the result they
 * close with and what they leave in the project. Each test calls OpenProject first, since the
 * dialogs and the report work on the editor's project. The import dialog writes into the project's
 * own setting, the one for an open project edits a copy, and a newly chosen presentation is only
 * noted in its dialog. The report is checked as plain text, without a dialog.
 */
#include "QuillonLib/Model/QlnImportSetting.h"
#include "QuillonLib/Views/Dialogs/ImportSettingDialog.h"
#include "QuillonLib/Views/Dialogs/ImportSettingDialogToProject.h"
#include "QuillonLib/Views/Dialogs/ProjectInfoDialog.h"
#include "QuillonLib/Views/Dialogs/ProjectReport.h"
#include "Tests/QuillonLib/Views/Dialogs/DialogTest.h"

#include <gmock/gmock.h>

using namespace Quillon;
using namespace Zorlin;
using namespace Zorlin::GUI;
using namespace testing;

using ProjectDialogsTest = Testing::DialogTest;

TEST_F(ProjectDialogsTest, AnImportStartsFromTheLastSettings)
{
    OpenProject({{}});
    const auto& project = editor->GetProject();
    // The stored value and the ReadNote it must lead to. Text in place of a flag, or a number in
    // place of the whole object, gives false and the dialog still opens. The true case comes
    // first, so the false after it cannot be a leftover.
    const std::pair<Property::Value, bool> cases[]{
        {Property::Value::CreateObject({{"ReadNote", true}}), true},
        {Property::Value::CreateObject({{"ReadNote", "damaged"}}), false},
        {5, false},
    };
    for (const auto& [stored, readsNotes] : cases) {
        preferences().Settings["LastImportSettings"] = stored;
        // Turned off before each opening, so that the true expected below can only come from the
        // dialog; none of the stored values names ReadTable.
        project->ImportSetting->ReadTable = false;
        const auto dialog = open<ImportSettingDialog>(editor, project);
        EXPECT_EQ(project->ImportSetting->ReadNote, readsNotes);
        EXPECT_TRUE(project->ImportSetting->ReadTable);
        EXPECT_THAT(FindWidgetsByPath("noNarratorLabel"), SizeIs(1));
        SaveScreenshot(*dialog, "ImportSettingDialog");
        closeBox(*dialog);
        EXPECT_EQ(result, 0);
    }

    StartSpeech();
    open<ImportSettingDialog>(editor, project);
    EXPECT_THAT(FindWidgetsByPath("noNarratorLabel"), IsEmpty());
    click("importButton");
    EXPECT_EQ(result, FixedDialog::Confirmed);
}

TEST_F(ProjectDialogsTest, AnOpenProjectsImportSettingsAreEditedAsACopy)
{
    OpenProject({{}});
    const auto original = editor->GetProject()->ImportSetting;
    original->ClickTexts = "next";
    const auto dialog = open<ImportSettingDialogToProject>(editor, editor->GetProject());
    SaveScreenshot(*dialog, "ImportSettingDialogToProject");
    click("closeButton");
    EXPECT_EQ(result, 0);
    // Another object with the same content: the first check compares identity, the second the
    // copied value.
    EXPECT_NE(dialog->GetSetting(), original);
    EXPECT_EQ(dialog->GetSetting()->ClickTexts, "next");
}

TEST_F(ProjectDialogsTest, TheReportTimesAllSlidesButRecordsOnlyShownOnes)
{
    OpenProject({{.Lines = {"[2秒]", "[クリック]", "[70秒]"}, .Clicks = 1}, {.Lines = {"[3秒]"}, .IsHidden = true},
        {{"[1秒]"}}});
    QlnProject& project = *editor->GetProject();
    const String rule(34, '-');

    String report = CreateProjectReport(*editor);
    EXPECT_THAT(report, StartsWith("プレビュー動画ファイル:\n " + project.GetPreviewVideoPath().ToString() + "\n"));
    EXPECT_THAT(report,
        HasSubstr("\n\n" + rule + "\nスライド情報\n" + rule
            + "\n同期済みプレゼンテーションの最終更新日時: 1601/1/1 0:0:0\nスライド枚数: 3\n"));
    EXPECT_THAT(report,
        ContainsRegex(
            "0:00.000 - Slide Start 1\n0:02.... - Click\n1:12.... - Slide Start 2\n1:15.... - Slide Start 3\n"));
    // The recording passes over the hidden slide 2, so slide 3 starts at 2 + 70 = 72 seconds,
    // 1:12, while the list of all slides above adds the hidden 3 seconds and has it at 1:15.
    EXPECT_THAT(report,
        AllOf(HasSubstr("0:00.000 - Index 1 - 0:00.000\n"), HasSubstr(" - Click - "), HasSubstr(" - NextSlide - "),
            ContainsRegex("1:12.... - Index 3"), Not(HasSubstr("Index 2")), Not(HasSubstr("録画の時刻情報"))));

    // Counted in steps of 100 ns from the start of 1601, which is why the unset time above reads
    // 1601/1/1 0:0:0.
    project.PptSlideLastWriteTime = 133'537'247'090'000'000;
    project.OperationReport = "as it was";
    // Slide 3 was made without a Clicks value, unlike slide 1. With this click line in its script,
    // the report drops the section of recording commands but still ends with the stored
    // OperationReport.
    project.Slides[2]->Scripts.Add(project.Slides[2]->NewScript("[クリック]"));
    report = CreateProjectReport(*editor);
    EXPECT_THAT(report, HasSubstr("2024/2/29 23:58:29\n"));
    EXPECT_THAT(report, Not(HasSubstr("録画コマンドの時刻情報")));
    EXPECT_THAT(report, EndsWith("録画の時刻情報\n" + rule + "\nas it was"));
}

TEST_F(ProjectDialogsTest, AnotherPresentationIsOnlyChosenAfterBothQuestions)
{
    OpenProject({{{"one"}}});
    const auto dialog = open<ProjectInfoDialog>(editor);
    SaveScreenshot(*dialog, "ProjectInfoDialog");
    EXPECT_EQ(Find("presentationFileBox")->GetText(), "/nowhere/Made.pptx");

    clickAndAnswer(*Find("changeButton"), Answer::Cancel);
    // Both answers are lined up before the click that brings up the questions: yes to the message
    // box, then no file chosen.
    dialogs.AnswerMessageBox();
    dialogs.CancelFileDialog();
    click("changeButton");
    waitForAnswers();
    EXPECT_FALSE(dialog->IsPptFileChanged);

    const String other = folder.Write("Other.pptx", "x");
    dialogs.AnswerMessageBox();
    dialogs.ChooseFile(other);
    click("changeButton");
    // Choosing a file closes the dialog by itself, so the test waits for its result instead of
    // clicking a close button.
    ASSERT_TRUE(PumpUntil([&] { return result.has_value(); }));
    EXPECT_TRUE(dialog->IsPptFileChanged);
    EXPECT_EQ(dialog->NewPptFile, Path(other));
    // The project keeps its old path; the choice is held only in the dialog's IsPptFileChanged and
    // NewPptFile.
    EXPECT_EQ(editor->GetProject()->GetPptFilePath(), Path("/nowhere/Made.pptx"));
}

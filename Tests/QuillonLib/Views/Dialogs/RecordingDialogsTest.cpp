/*
 * Drives the dialogs around a video recording as a user would and checks what they show, return
 * and store. Template tests prepare the custom template file where they need one, open a dialog
 * that loads it while messages are pumped, then compare the recording parameters, the messages or
 * the file left behind. Answers to message boxes are queued before the step that raises them. In
 * the protect window tests the task is the test's own code, which decides when progress is
 * reported and when the work ends.
 */
#include "QuillonLib/Base/TimeText.h"
#include "QuillonLib/Capture/ExportContainerFormat.h"
#include "QuillonLib/Views/Dialogs/CustomTemplateSettingDialog.h"
#include "QuillonLib/Views/Dialogs/ExportSettingDialog.h"
#include "QuillonLib/Views/Dialogs/PresentationCaptureProtectWindow.h"
#include "Tests/QuillonLib/Views/Dialogs/DialogTest.h"
#include "Tests/Support/Basics/KilledChild.h"
#include "ZorlinGUI/Controls/NumInput.h"
#include "ZorlinGUI/Controls/ProgressBar.h"
#include "ZorlinGUI/Controls/TextBox.h"

#include <gmock/gmock.h>
#include <thread>

using namespace Quillon;
using namespace Zorlin;
using namespace Zorlin::GUI;
using namespace testing;
using Property::Value;

namespace {

class TemplateTest : public Testing::DialogTest {
protected:
    // One slide with a single pause of 200 s. Its length is known without any voice being made, so
    // the estimate can be checked as fixed text: 200 s is 3分20秒.
    TemplateTest() { OpenProject({{{"[200秒]"}}}); }

    static void writeCustomFile(StringRef text) { FileSystem::WriteAtomically(GetCustomVideoTemplateFilePath(), text); }
    static String readCustomFile() { return FileSystem::ReadAllBytes(GetCustomVideoTemplateFilePath()); }

    static String selectedName(StringRef list)
    {
        const auto selected = Find<VideoTemplateList>(list)->GetSelectedItem();
        return selected ? selected->Name : "";
    }

    Ptr<ExportSettingDialog> openSettings()
    {
        auto dialog = open<ExportSettingDialog>(editor);
        // The templates arrive through the message loop after the dialog has opened. Without this
        // wait a click on the export button could find nothing selected.
        EXPECT_TRUE(PumpUntil([] { return !selectedName("templateList").IsEmpty(); }));
        return dialog;
    }
};

}

TEST_F(TemplateTest, TurnsTheRememberedTemplateIntoRecordingParameters)
{
    // Edge values for the loader. The second "odd" shows that the first of two equal names is
    // taken, as the height would otherwise be 100; fields left out must still end in a definite
    // value.
    writeCustomFile(R"(templates = [
        {Name = "odd", VideoHeight = 480.9, VideoBitrate = 2500000, AudioBitrate = 1e30},
        {Name = "odd", VideoHeight = 100},
        {Name = "huge", VideoHeight = 1e30},
        {Name = "last", VideoHeight = -5, VideoBitrate = nan}])");
    // Confirms the dialog with the template the preferences name. Taking the result with exchange
    // sets it back to 0, so that a later cancel can be told from this confirmation.
    const auto record = [&] {
        const auto dialog = openSettings();
        SaveScreenshot(*dialog, "ExportSettingDialog");
        click("exportButton");
        EXPECT_EQ(std::exchange(result, {}), FixedDialog::Confirmed);
        const auto* format = dialog->ContainerFormat.get();
        return std::array{
            dialog->VideoWidth, dialog->VideoHeight, GetChosenVideoBitrate(format), GetChosenAudioBitrate(format)};
    };

    preferences().SetCaptureVideoTemplateName("odd");
    // The height 480.9 becomes 480 and the width follows at 16:9: 480 * 16 / 9 = 853.3, so 853.
    // The 2,500,000 asked for video comes back as 2,400,000, and 1e30 for audio as 192,000.
    EXPECT_THAT(record(), ElementsAre(853, 480, 2'400'000, 192'000));

    // The recorder still has to round the size up.
    preferences().SetCaptureVideoTemplateName("huge");
    // At 16:9 the width would exceed the height, but both stop at 1,000,000,000, which still fits
    // a 32-bit int.
    EXPECT_THAT(record(), ElementsAre(1'000'000'000, 1'000'000'000, 300'000, 96'000));

    // No template has this name, so the list falls back to "last". Cancelling must leave the
    // preference alone; confirming stores the name that was really used.
    preferences().SetCaptureVideoTemplateName("deleted");
    closeBox(*openSettings());
    EXPECT_EQ(result, 0);
    EXPECT_EQ(preferences().GetCaptureVideoTemplateName(), "deleted");
    EXPECT_THAT(record(), ElementsAre(0, 0, 300'000, 96'000));
    EXPECT_EQ(preferences().GetCaptureVideoTemplateName(), "last");

    preferences().Settings.RemoveMember("CaptureVideoTemplateName");
    EXPECT_THAT(record(), ElementsAre(1280, 720, 3'000'000, 192'000));
}

TEST_F(TemplateTest, TheEstimateFollowsTheLengthsAsTheyBecomeKnown)
{
    openSettings();
    const auto note = [] { return Find<Label>("durationNote")->GetText(); };
    EXPECT_EQ(note(), "録画には 約3分20秒 を要します。その間、PCの操作は行えません。");

    // The lengths change after the dialog opened, as they do while voices are still being made.
    editor->BeginEditGroup();
    editor->RemoveScriptLine(editor->GetProject()->Slides[0], 0, {});
    EXPECT_EQ(note(), "録画には 約0秒 を要します。その間、PCの操作は行えません。");
    editor->GetCommandManager().Undo();
    EXPECT_EQ(note(), "録画には 約3分20秒 を要します。その間、PCの操作は行えません。");
}

using EstimateTest = Testing::DialogTest;

// The voices are made after the dialog has opened, as when it opens soon after an import.
TEST_F(EstimateTest, TheEstimateIsThatOfTheVoicesOnceTheyAreMade)
{
    StartSpeech();
    OpenProject({{{"猫です。"}}});
    ASSERT_TRUE(PumpUntil([&] { return editor->IsPredictionComplete(); }));
    const QlnProject& project = *editor->GetProject();
    const double spoken = project.GetTotalDuration();
    // The four characters of the first line take 12 bytes in UTF-8, so the new text goes to its
    // end.
    editor->InsertScriptText(project.Slides[0], {12, 0}, "名前はまだ無い。どこで生れたかとんと見当がつかぬ。", {});
    // The dialog must open while the new voice is still missing; otherwise the note would be right
    // without ever being updated.
    ASSERT_FALSE(editor->IsPredictionComplete());

    open<ExportSettingDialog>(editor);
    ASSERT_TRUE(PumpUntil([&] { return editor->IsPredictionComplete(); }));
    Settle();
    ASSERT_GT(project.GetTotalDuration(), spoken + 2);
    EXPECT_EQ(Find<Label>("durationNote")->GetText(),
        String::Format("録画には 約{} を要します。その間、PCの操作は行えません。",
            FormatDurationText(project.EstimateRecordingSeconds())));
}

TEST_F(TemplateTest, ADamagedFileIsReportedAndNeverOverwritten)
{
    // Pairs of file content and the reason the message must give. The empty reason leaves the
    // wording of a syntax error open, so that just the fixed first sentence is checked.
    const std::pair<StringRef, StringRef> cases[]{
        {"other = 1", "Custom Template file is invalid format: templates is not containted"},
        {"templates = 1", "Custom Template file is invalid format: templates is not Array"},
        {R"(templates = [{Name = "a"}, {Name = 5}])", "value is not string"},
        {"templates = [", ""},
    };
    for (const auto& [content, reason] : cases) {
        writeCustomFile(content);
        dialogs.AnswerMessageBox();
        const auto dialog = MakePtr<CustomTemplateSettingDialog>("");
        dialog->ShowModal(owner);
        EXPECT_THAT(waitForAnswers(), StartsWith("テンプレートの読み込みに失敗しました。" + reason));
        EXPECT_EQ(Find<VideoTemplateList>("Box")->GetItemCount(), 0);
        // Closing is the step that saves, and the list is empty here. Saving it would replace the
        // user's templates with nothing.
        closeBox(*dialog);
        EXPECT_EQ(readCustomFile(), content);
    }

    dialogs.AnswerMessageBox();
    MakePtr<ExportSettingDialog>(editor)->ShowModal(owner);
    waitForAnswers();
    EXPECT_EQ(clickAndAnswer(*Find("exportButton")), "録画画質を選択してください");
}

TEST_F(TemplateTest, ASaveThatFailsNamesTheFile)
{
    // A folder in the file's place lets the load find nothing and the save write nothing.
    FileSystem::CreateDirectories(GetCustomVideoTemplateFilePath());
    const auto dialog = MakePtr<CustomTemplateSettingDialog>("");
    dialog->ShowModal(owner);
    ASSERT_TRUE(PumpUntil([] { return Find("AddButton")->IsEnable(); }));
    click("AddButton");
    dialogs.AnswerMessageBox();
    closeBox(*dialog);
    EXPECT_THAT(waitForAnswers().std_str(),
        StartsWith("カスタム画質設定の保存に失敗しました。「custom_video_template.toml」を読み書きできませんでした。"));
}

TEST_F(TemplateTest, ClosingBeforeTheLoadHasEndedKeepsTheFile)
{
    constexpr StringRef Content = R"(templates = [{Name = "mine"}])";
    writeCustomFile(Content);
    auto dialog = MakePtr<CustomTemplateSettingDialog>("");
    dialog->ShowModal(owner);
    // Closed with no wait for the load, while the list may still be empty. Settling after the test
    // has let go of the dialog lets a late load end; the empty list must not be stored over
    // "mine".
    dialog->Close();
    dialog.Reset();
    Settle();
    EXPECT_EQ(readCustomFile(), Content);
}

TEST_F(TemplateTest, CustomTemplatesAreAddedEditedRemovedAndOffered)
{
    openSettings();
    click("customButton");
    const auto dialog = GetPopup<CustomTemplateSettingDialog>();
    WaitUntilActive(*dialog);
    ASSERT_TRUE(PumpUntil([] { return Find("AddButton")->IsEnable(); }));
    EXPECT_FALSE(Find("nameBox")->IsEnable());
    SaveScreenshot(*dialog, "CustomTemplateSettingDialog-empty");

    click("AddButton");
    EXPECT_EQ(Find("nameBox")->GetText(), "カスタム設定1");
    enter("descBox", "tall");
    enter("heightInput", "9999");
    click("updateButton");
    // A new template takes over what the boxes show, which is why カスタム設定2, though never updated
    // with them, is saved with "tall" and 2160 as well.
    click("AddButton");
    click("AddButton");
    EXPECT_EQ(selectedName("Box"), "カスタム設定3");
    SaveScreenshot(*dialog, "CustomTemplateSettingDialog");

    // Answering No must keep カスタム設定3. Had it removed the template, the second removal would leave
    // カスタム設定1 selected rather than カスタム設定2.
    clickAndAnswer(*Find("RemoveButton"), Answer::No);
    clickAndAnswer(*Find("RemoveButton"), Answer::Yes);
    EXPECT_EQ(selectedName("Box"), "カスタム設定2");

    for (const StringRef name : {"", "カスタム設定1", "HD  (720p)"}) {
        Find("nameBox")->SetText(name);
        EXPECT_THAT(
            clickAndAnswer(*Find("updateButton")), StartsWith(name.empty() ? "名前が空です" : "名前が他の設定と重複"));
    }
    Type("!");
    click("updateButton");

    closeBox(*dialog);
    const auto element = [](StringRef name) {
        return Value::CreateObject({{"Name", name}, {"Desc", "tall"}, {"VideoHeight", 2160.f},
            {"VideoBitrate", 300'000.f}, {"AudioBitrate", 96'000.f}});
    };
    EXPECT_EQ(Value::ParseToml(readCustomFile())["templates"],
        Value::CreateArray({element("カスタム設定1"), element("HD  (720p)!")}));
    EXPECT_THAT(readCustomFile(), HasSubstr("2160.0"));
    EXPECT_TRUE(PumpUntil([] { return Find<VideoTemplateList>("templateList")->GetItemCount() == 5; }));
    EXPECT_EQ(selectedName("templateList"), "HD  (720p)");
}

// Another program changes the user's templates while the dialog is open: closing it makes only its own changes in
// the file. Two programs that save at once keep all that each added.
TEST_F(TemplateTest, TemplatesThatAnotherProgramChangedMeanwhileStay)
{
    const auto element = [](StringRef name, StringRef description) {
        return Value::CreateObject({{"Name", name}, {"Desc", description}, {"VideoHeight", 720.f},
            {"VideoBitrate", 300'000.f}, {"AudioBitrate", 96'000.f}});
    };
    const auto write = [](std::initializer_list<Property::Value> elements) {
        Property::Value array = Property::Value::CreateArray(elements);
        // As a person writes them, with whole numbers.
        writeCustomFile(Value::CreateObject({{"templates", array}}).ToTomlString().Replace(".0\n", "\n"));
    };
    const auto stored = [] { return Value::ParseToml(readCustomFile())["templates"]; };
    write({element("a", ""), element("b", ""), element("c", "")});

    const auto dialog = MakePtr<CustomTemplateSettingDialog>("a");
    dialog->ShowModal(owner);
    ASSERT_TRUE(PumpUntil([] { return Find("AddButton")->IsEnable(); }));
    // The dialog loaded a, b and c; now the file loses b and gains x. The dialog then edits a and
    // adds one template. Writing out its own list on closing would bring b back and drop x.
    write({element("a", ""), element("c", ""), element("x", "")});
    enter("descBox", "edited");
    click("updateButton");
    click("AddButton");
    closeBox(*dialog);
    EXPECT_EQ(stored(),
        Value::CreateArray(
            {element("a", "edited"), element("c", ""), element("x", ""), element("カスタム設定1", "edited")}));

    constexpr int Added = 30;
    // Runs in a child process. Nothing is held between the read and the save, so the other process
    // can write in that gap. The save has to merge its one addition into whatever the file holds
    // by then.
    const auto addMany = [&](char program) {
        for (int index = 0; index < Added; ++index) {
            VideoTemplates templates;
            const VideoTemplateArrays arrays = LoadVideoTemplateFiles();
            for (const Property::Value& each : arrays.Custom.AsArray())
                templates.Add(MakePtr<VideoTemplate>(each));
            // Taken before the new template is added, so that the save can tell the addition from
            // what was read.
            const LoadedVideoTemplates loaded(templates);
            templates.Add(MakePtr<VideoTemplate>(element(String::Format("{}{}", program, index), "")));
            SaveCustomVideoTemplates(templates, loaded);
        }
        return 0;
    };
    Testing::ChildProcess first([&] { return addMany('a'); });
    Testing::ChildProcess second([&] { return addMany('b'); });
    EXPECT_EQ(first.Wait(), 0);
    EXPECT_EQ(second.Wait(), 0);
    List<String> names;
    const Property::Value all = stored();
    for (const Property::Value& each : all.AsArray())
        names.Add(each["Name"].AsString());
    // Four templates remain from the first half and each child adds 30, which makes 64; fewer
    // would mean that one save undid another.
    EXPECT_EQ(names.Count(), 4 + 2 * Added);
    for (const char program : {'a', 'b'}) {
        for (int index = 0; index < Added; ++index)
            EXPECT_TRUE(names.Contains(String::Format("{}{}", program, index))) << program << index;
    }
}

using ProtectWindowTest = Testing::DialogTest;

TEST_F(ProtectWindowTest, ShowsProgressAndStaysAfterACancelUntilTheWorkEnds)
{
    ProgressInfo* progress = nullptr;
    AsyncHandle* handle = nullptr;
    // The task returns without finishing, which leaves the work running. The test keeps both
    // pointers and acts as the worker.
    const auto task = [&](ProgressInfo& givenProgress, AsyncHandle* givenHandle) {
        progress = &givenProgress;
        handle = givenHandle;
    };
    // 3659 s is an hour and 59 s, so up to 59 s may pass before the time left drops below an hour.
    // The progress of 0.5 does not enter into it: half the estimate would be about 30 minutes.
    PresentationCaptureProtectWindow::Start(
        owner, task, [&](int value) { result = value; }, "録画中です\r\nお待ちください", "キャンセル", 3659);
    const auto veil = GetPopup();
    const auto content = Find("PresentationCaptureWidget");
    progress->SetProgress(0.5);
    ASSERT_TRUE(PumpUntil([] { return Find<ProgressBar>("progressBar")->GetValue() == 0.5; }));
    EXPECT_EQ(content->GetText(), "録画中です\r\nお待ちください\n残り 約1時間");
    EXPECT_EQ(veil->GetBounds(), GetDesktop().GetScreenRect().As<float>());

    // This desktop has no compositor.
    EXPECT_TRUE(PumpUntil([&] { return GetPixel(*content, {50, 116}) != GetPixel(*veil, {5, 5}); }));
    EXPECT_EQ(GetPixel(*content, {5, 195}), GetPixel(*veil, {5, 5}));
    SaveScreenshot(*veil, "PresentationCaptureProtectWindow");

    Click(At(*veil, {20, 20}));
    // Cancelling is a request that the work can read. The window stays until the work ends, though
    // no longer above all others, and its close button has no effect.
    click("cancelButton");
    EXPECT_TRUE(progress->IsCanceled());
    EXPECT_FALSE(Find("cancelButton")->IsEnable());
    EXPECT_FALSE(veil->IsTopMost());
    veil->CloseButton();
    Settle();
    EXPECT_TRUE(veil->IsCreated());

    // Finished from another thread, as a worker would do it. The result still arrives through the
    // message loop, which is why it is waited for after the join.
    std::jthread([&] { handle->Finish(7); }).join();
    EXPECT_TRUE(PumpUntil([&] { return result == 7; }));
    EXPECT_THAT(FindWidgetsByPath("cancelButton"), IsEmpty());
    EXPECT_TRUE(owner->IsEnable());
}

// The show takes a while to start, which the estimate does not count: the time left runs once the work has begun.
TEST_F(ProtectWindowTest, TheTimeLeftRunsFromTheFirstProgress)
{
    ProgressInfo* progress = nullptr;
    AsyncHandle* handle = nullptr;
    PresentationCaptureProtectWindow::Start(
        owner, [&](ProgressInfo& given, AsyncHandle* givenHandle) { progress = &given, handle = givenHandle; },
        [&](int value) { result = value; }, "録画中です", "キャンセル", 2);
    const auto content = Find("PresentationCaptureWidget");
    const auto opened = std::chrono::steady_clock::now();
    // Waits 2.5 s, longer than the whole estimate of 2 s. A clock started at the opening would
    // show 0 s by now.
    EXPECT_TRUE(PumpUntil([&] { return std::chrono::steady_clock::now() - opened > std::chrono::milliseconds(2500); }));
    EXPECT_EQ(content->GetText(), "録画中です\n残り 約2秒");

    progress->SetProgress(0.01);
    EXPECT_TRUE(PumpUntil([&] { return content->GetText() == "録画中です\n残り 約0秒"; }));
    std::jthread([&] { handle->Finish(1); }).join();
    EXPECT_TRUE(PumpUntil([&] { return result == 1; }));
}

TEST_F(ProtectWindowTest, CopesWithWorkThatEndsOrFailsAtOnce)
{
    const auto start = [&](const PresentationCaptureProtectWindow::Task& task) {
        PresentationCaptureProtectWindow::Start(
            owner, task, [&](int value) { result = value; }, "text", "", 0);
    };
    EXPECT_THROW(start({}), std::bad_function_call);
    EXPECT_FALSE(GetPopup());

    // The task ends before Start has returned, yet the window is still there until messages are
    // pumped. With an estimate of 0 the text has no line for the time left.
    start([](ProgressInfo&, AsyncHandle* handle) { handle->Finish(1); });
    EXPECT_EQ(Find("PresentationCaptureWidget")->GetText(), "text");
    EXPECT_TRUE(PumpUntil([&] { return result == 1; }));
}

/*
 * Tests cut, copy and paste in the script editor, both as blocks in the editor's own clipboard
 * format and as plain text. Each test fills the clipboard by keys, directly or from a second
 * process, then pastes and compares the lines. Refused pastes must show one message and leave text
 * and undo history alone. The answer to that message is queued before the paste, because the box
 * opens during it.
 */
#include "ZorlinGUI/Native/Clipboard.h"
#include "QuillonLib/Editor/EditorExceptions.h"
#include "QuillonLib/Model/QlnDocument.h"
#include "Tests/QuillonLib/Views/ScriptEditor/ScriptEditorTest.h"
#include "Tests/Support/Basics/TemporaryFolder.h"
#include "Tests/Support/Basics/TestFiles.h"
#include "ZorlinCore/Threads/Process.h"

namespace Testing {
namespace {

using ScriptClipboard = ScriptEditorTest;

TEST_F(ScriptClipboard, CutAndPasteCarryTheVoiceButNoSoundEffect)
{
    Open({"あいう", "えおか"});
    slide->Scripts[1]->SetNarratorName("Second");
    slide->Scripts[1]->SE->SetAudioItem("%SE_LIB%/bell.wav");
    // Copying without a selection must leave the clipboard as it was.
    Clipboard::SetText("old");
    PressKeys("Ctrl+C");
    EXPECT_EQ(Clipboard::GetText(), "old");

    // Takes いう from the first line and えお from the second, and what is left joins into one line,
    // あか.
    Select({1, 0}, {2, 1});
    ExpectOneStep([&] { PressKeys("Ctrl+X"); }, {"あか"});
    EXPECT_EQ(Clipboard::GetText(), "いう\nえお");
    // Pasted at the end of あか, the first piece joins that line and the second becomes a line of
    // its own, which brings its narrator along but not its sound.
    slide->SetCaret({2, 0});
    ExpectOneStep([&] { PressKeys("Ctrl+V"); }, {"あかいう", "えお"});
    EXPECT_EQ(slide->Scripts[1]->NarratorName, "Second");
    EXPECT_EQ(slide->Scripts[1]->SE->AudioItem, "");
}

TEST_F(ScriptClipboard, PlainTextReplacesTheSelectionLineByLine)
{
    Open({"<x>"});
    Select({1, 0}, {2, 0});
    // CR LF and a lone LF each count as one break, and the empty line is kept. The first piece
    // joins the text before the selection and the last one the text after it.
    Clipboard::SetText("a\r\nb\n\nc");
    ExpectOneStep([&] { PressKeys("Ctrl+V"); }, {"<a", "b", "", "c>"});
}

TEST_F(ScriptClipboard, DamagedBlocksAreReportedAndChangeNothing)
{
    Open({"text"});
    Select({0, 0}, {4, 0});
    const String project = SerializeProject(editor->GetProject()).ToJsonString();
    // Three ways to be wrong: JSON that breaks off, JSON whose members have the wrong types, and a
    // valid document that holds a project instead of script blocks.
    for (const String& data : {String("{"), String(R"({"types":1,"obj":0,"objects":{}})"), project}) {
        // Readable plain text is offered as well. The paste must report the damaged blocks and not
        // fall back to it.
        Clipboard::SetData({{editor->GetClipboardFormat(), data}, {DataFormats::Text, "plain"}});
        dialogs.AnswerMessageBox();
        PressKeys("Ctrl+V");
        ASSERT_FALSE(dialogs.HasAnswersLeft());
        EXPECT_EQ(dialogs.GetSeen().back().text, "セリフの貼り付けに失敗しました");
        ExpectLines({"text"});
        // The next round sends keys again, so the editor window has to be active after the message
        // box.
        WaitUntilActive(*view->GetOwnerFrame());
    }
}

// Checked before the selection goes, so that the user loses nothing.
TEST_F(ScriptClipboard, APasteThatWouldOverfillTheSlideIsRefused)
{
    Open({"text", "more"});
    Select({2, 0}, {4, 0});
    // Once the selected "re" is gone, "text" and "mo" keep 6 bytes. With MaxSlideScriptBytes - 5
    // pasted, that is one byte too many.
    const ProjectPtr source = MakeProject({{{String(MaxSlideScriptBytes - 5, 'x')}}});
    const String blocks = SerializeScripts(source->Slides[0]->Scripts).ToJsonString();
    const String plain = String(MaxSlideScriptBytes / 2, 'x') + "\r\n" + String(MaxSlideScriptBytes / 2 - 5, 'y');
    using Data = std::map<DataFormat, StringRef>;
    // In the first case the plain text "b" would fit, so a silent switch to it would show up as
    // changed lines.
    for (const Data& data :
        {Data{{editor->GetClipboardFormat(), blocks}, {DataFormats::Text, "b"}}, Data{{DataFormats::Text, plain}}}) {
        Clipboard::SetData(data);
        dialogs.AnswerMessageBox();
        PressKeys("Ctrl+V");
        ASSERT_FALSE(dialogs.HasAnswersLeft());
        EXPECT_THAT(dialogs.GetSeen().back().text, testing::StartsWith("このスライドのセリフが長くなりすぎるため"));
        ExpectLines({"text", "more"});
        // Nothing to undo means that the selection was not deleted before the size was checked.
        EXPECT_FALSE(editor->GetCommandManager().CanUndo());
        WaitUntilActive(*view->GetOwnerFrame());
    }
}

// The slide has room, but the project's other slides have taken the rest.
TEST_F(ScriptClipboard, APasteThatWouldOverfillTheProjectIsRefused)
{
    // "text" takes 4 bytes and the added slides are asked to take the rest of the project's limit,
    // so even the single byte "b" is too much.
    std::vector<MadeSlide> slides{{{"text"}}};
    std::ranges::copy(MakeSlidesOfScript(MaxProjectScriptBytes - 4), std::back_inserter(slides));
    OpenSlides(slides);
    Clipboard::SetData({{DataFormats::Text, "b"}});
    dialogs.AnswerMessageBox();
    PressKeys("Ctrl+V");
    ASSERT_FALSE(dialogs.HasAnswersLeft());
    EXPECT_EQ(dialogs.GetSeen().back().text, QM_ERR_Editor_ProjectScriptTooLong);
    ExpectLines({"text"});
    EXPECT_FALSE(editor->GetCommandManager().CanUndo());
}

TEST_F(ScriptClipboard, BlocksComeFromAnotherProcess)
{
    const TemporaryFolder folder;
    const ProjectPtr source = MakeProject({{{"一つ目", "二つ目"}}});
    source->Slides[0]->Scripts[1]->NarratorName = "Second";
    source->Slides[0]->Scripts[1]->Mute = true;
    const std::string file = folder.Write("Source.qln", SerializeProject(source).ToJsonString());

    Open({"後"});
    // The copier writes to the clipboard in its own time, so the test waits for the text before
    // pasting. The process object stays in scope for both pastes.
    const Process copier({.arguments = {GetBuiltPath("ScriptCopier"), file}});
    ASSERT_TRUE(PumpUntil([] { return Clipboard::GetText() == "一つ目\n二つ目"; }));
    ExpectOneStep([&] { PressKeys("Ctrl+V"); }, {"一つ目", "二つ目後"});

    slide->SetCaret({4, 1});
    PressKeys("Ctrl+V");
    EXPECT_EQ(slide->Scripts.at(2)->NarratorName, "Second");
    EXPECT_TRUE(slide->Scripts.at(2)->Mute);
}

}
}

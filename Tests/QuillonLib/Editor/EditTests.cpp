/*
 * Edits small projects through a ProjectEditor and compares them as text before and after undo,
 * redo and refused edits. Describe turns a project into one string, so a single comparison covers
 * the fields that it writes out, and RandomEdits supplies long sequences of editor calls for the
 * undo test. The other tests look at edits without effect, the size bounds of a slide and of a
 * project, the grouping of undo steps and the slide that is current after undo and redo. A test
 * opens its project first and changes it through the editor, apart from tokens, which are put in
 * directly beforehand.
 */
#include "QuillonLib/Model/QlnDocument.h"
#include "Tests/QuillonLib/Editor/EditorTest.h"

#include <random>

namespace Quillon {
namespace {

using EditTest = EditorTest;
using KanteloModel::Syllable;
using KanteloModel::TokenInfo;

std::string Describe(const QlnSeBase& effect)
{
    return String::Format("{} {} {}", effect.AudioItem, static_cast<int>(effect.WaitType), effect.Volume);
}

// All that edits can change. A missing emotion counts as 0, as it does for undo.
std::string Describe(const QlnProject& project)
{
    // The caret, the unsaved state and the depth of token edits are not in the text, so the undo
    // test checks them on their own. A new field that edits can change has to be added here, or
    // its undo goes untested.
    std::string text = String::Format("{} {} {} {} {}\n", project.BgmVolume, project.SeVolume, project.VoiceVolume,
        project.BlankWaitTime, project.ImportSetting->ToValue().ToJsonString());
    for (const SlidePtr& slide : project.Slides) {
        text += String::Format("slide {} {} {} {} {} {},{}-{},{}\n", Describe(*slide->SE), slide->BgmItem,
            static_cast<int>(slide->BgmMode), slide->BgmVolume, slide->BgmDelay, slide->SelectStart.x,
            slide->SelectStart.y, slide->SelectEnd.x, slide->SelectEnd.y);
        for (const ScriptPtr& script : slide->Scripts) {
            text += String::Format("  '{}' {} {} {} {} {} {}\n", script->Text, script->Mute, script->NarratorName,
                script->GeneralParams.ToJsonString(), std::as_const(script->EmotionParams).GetFloat("happy", 0),
                Describe(*script->SE), script->TokensToValue().ToJsonString());
        }
    }
    return text;
}

// Gives a line a first token, which the edits of syllables and readings address as token 0. It
// changes the script without the editor and records no undo step, so it has to run before the
// first Describe of a test.
void GiveToken(QlnScript& script)
{
    TokenInfo& token = script.EditTokenList.Add();
    token.SetReading("サクラ");
    // As if predicted: no undo makes an accent provisional again.
    token.IsReadingEdited = false;
    for (Syllable& syllable : token.Syllables)
        syllable.IsAccentProvisional = false;
}

// Makes editor calls from a seeded generator, so that a failing seed can be run again. Adding,
// removing or moving a draw or a choice in MakeOne changes what the seeds produce. It keeps
// references to the editor and the environment, which must outlive it.
class RandomEdits {
public:
    RandomEdits(ProjectEditor& editor, const EditorEnvironment& env, unsigned seed)
        : m_editor(editor)
        , m_env(env)
        , m_random(seed)
    {
    }

    // Draws a place and values first, whether or not the chosen edit uses them, then picks one of
    // the functions and calls it. Some arguments point past the last line or syllable; the editor
    // has to take those without throwing, as nothing here catches an exception.
    void MakeOne()
    {
        ProjectEditor& editor = m_editor;
        const SlidePtr slide = pick(editor.GetProject()->Slides);
        // Removing lines can empty a slide. Without this, below would be called with 0 and divide
        // by it.
        if (slide->Scripts.IsEmpty())
            return editor.InsertScriptNewLine(slide, 0, {});
        const int line = below(slide->Scripts.Count());
        const ScriptPtr script = slide->Scripts[line];
        // Turns a column into the offset at which that segment starts, so that the edits cut
        // between segments and not inside a character of several bytes.
        const auto offsetOf = [&](int column) { return static_cast<int>(script->GetSegmentStartOffset(column)); };
        // The caret counts columns while the position below holds an offset, so the two x values
        // differ after a character such as あ.
        const Vector2I caret{below(8), line};
        const Vector2I at{offsetOf(caret.x), line};
        // The distance between two segment starts that are 0 to 3 columns apart.
        const int length = offsetOf(caret.x + below(4)) - at.x;
        const String text = pick(std::vector<String>{"a", "あい", "ab", "", "👍🏽"});
        // One of 0, 0.5, 1, 1.5 and 2. With so few values, an edit often sets what is already
        // there.
        const float number = static_cast<float>(below(5)) / 2;
        const auto waitType = static_cast<QlnWaitType>(below(2));
        // Null for about one draw in three, which takes the effect away.
        const auto effect = below(3) ? pick(m_env.Effects) : nullptr;
        // A separate script to insert, because InsertScripts refuses one that is already a line of
        // the slide.
        const ScriptPtr part = script->CreateSubScript(0, 0);
        part->SetText(text);
        const auto setting = std::make_shared<QlnImportSetting>();
        setting->ClickTexts = text;

        pick(std::vector<std::function<void()>>{
            [&] { editor.BeginEditGroup(); },
            [&] {
                // Half of the time the offset is 1000, far beyond the lines that the test opens
                // with.
                editor.InsertScriptText(slide, {below(2) ? at.x : 1000, line}, text, caret);
            },
            [&] { editor.InsertScripts(slide, at, part, caret); },
            [&] { editor.RemoveScriptText(slide, at, length, caret); },
            [&] { editor.InsertScriptNewLine(slide, line + below(3), caret); },
            [&] { editor.InsertScriptLine(slide, line + below(3), part, caret); },
            [&] { editor.RemoveScriptLine(slide, line + below(2), caret); },
            [&] {
                // Starts at offset 0, so it replaces what stands before the caret.
                editor.ReplaceScriptText(slide, line, {0, static_cast<unsigned>(at.x)}, text, caret);
            },
            [&] { editor.ReplaceAll(text); },
            [&] {
                editor.SetEditRangeSelection(slide, caret, {below(4), 0});
            },
            [&] { editor.ClearEditRangeSelection(slide); },
            [&] { editor.ChangeScriptNarrator(slide, line, text); },
            [&] { editor.ChangeScriptGeneralParam(script, "speed", number); },
            [&] { editor.ChangeScriptEmotionParam(script, "happy", number); },
            [&] { editor.SetScriptMute(script, below(2)); },
            [&] { editor.SetScriptSe(script, effect); },
            [&] { editor.SetScriptSeWaitType(script, waitType); },
            [&] { editor.SetScriptSeVolume(script->SE, number); },
            [&] { editor.SetScriptSeVolume(slide->SE, number); },
            [&] { editor.SetSlideSe(slide, effect); },
            [&] { editor.SetSlideSeWaitType(slide, waitType); },
            [&] { editor.ChangeBgmMode(slide, static_cast<QlnBgmMode>(below(3))); },
            [&] { editor.ChangeBgmItem(slide, effect); },
            [&] { editor.ChangeBgmVolume(slide, number); },
            [&] { editor.ChangeBgmDelay(slide, number); },
            [&] { editor.SetProjectBgmVolume(number); },
            [&] { editor.SetProjectSeVolume(number); },
            [&] { editor.SetProjectVoiceVolume(number); },
            [&] { editor.SetProjectBlankWaitTime(number); },
            [&] { editor.ChangeImportSetting(setting); },
            [&] { editor.SetSyllableAccent(script, 0, below(4), Syllable::LowAccent + below(2)); },
            [&] { editor.SetSyllableDuration(script, 0, below(4), number); },
            [&] { editor.SetTokenPron(script, 0, below(2) ? "ウメ" : "モモ"); },
            [&] { editor.ResetTokenPron(script, 0); },
            [&] {
                // The begin and the end have to stay paired: the undo test expects a depth of 0
                // after redo.
                editor.BeginTokenEdit(script);
                editor.SetSyllableIntonation(script, 0, below(4), number);
                editor.EndTokenEdit(script);
            },
        })();
    }

private:
    // Gives 0 to limit - 1. The limit must not be 0.
    int below(std::size_t limit) { return static_cast<int>(m_random() % limit); }
    // Returns a copy of one element. The choices must not be empty.
    template <typename Choices>
    typename Choices::value_type pick(const Choices& choices)
    {
        return choices[below(choices.size())];
    }

    ProjectEditor& m_editor;
    const EditorEnvironment& m_env;
    std::mt19937 m_random;
};

TEST_F(EditTest, UndoAndRedoOfRandomEditsGiveTheFirstAndTheLastProject)
{
    // Added before the edits begin, since pick needs at least one effect to choose from.
    env.AddEffect("a.wav", MakeTone(1000, 0.1));
    env.AddEffect("b.wav", MakeTone(1000, 0.2));
    for (unsigned seed = 0; seed < 20; ++seed) {
        SCOPED_TRACE(seed);
        open({{{"abあいab", "[クリック]", "さくら"}, 1}, {{"", "banana"}}});
        GiveToken(*line(0));
        GiveToken(*line(2));
        GiveToken(*line(1, 1));
        // Gives ReplaceAll something to look for; the lines above contain several.
        editor->UpdateTextSearchCondition({"a"});
        const std::string first = Describe(project());

        RandomEdits edits(*editor, env, seed);
        for (int i = 0; i < 250; ++i)
            edits.MakeOne();
        const std::string last = Describe(project());
        // Without a difference, the comparisons below would prove nothing.
        ASSERT_NE(first, last);

        // The second round shows that a full undo and redo leaves the history fit to be walked
        // again.
        for (int round = 0; round < 2; ++round) {
            while (history().Undo()) { }
            ASSERT_EQ(Describe(project()), first);
            ASSERT_EQ(slide()->GetCaret(), Vector2I());
            // With everything undone, the project counts as unchanged since it was opened.
            ASSERT_FALSE(editor->HasUnsavedChanges());
            while (history().Redo()) { }
            ASSERT_EQ(Describe(project()), last);
            ASSERT_EQ(editor->GetTokenEditDepth(), 0);
        }
    }
}

TEST_F(EditTest, EditsThatChangeNothingOrAreRefusedRecordNothing)
{
    open({{{"ab"}}});
    GiveToken(*line(0));
    editor->InsertScriptText(slide(), {}, "", {});
    // Offset 2 is the end of "ab", so there is nothing to remove. Offset 3, further down, is out
    // of range and throws.
    editor->RemoveScriptText(slide(), {2, 0}, 5, {});
    // The slide has one line, so index 1 would append and 2 is past that.
    editor->InsertScriptNewLine(slide(), 2, {});
    editor->RemoveScriptLine(slide(), 1, {});
    editor->ClearEditRangeSelection(slide());
    editor->SetScriptSe(line(0), nullptr);
    editor->SetProjectSeVolume(project().SeVolume);
    editor->ChangeImportSetting(std::make_shared<QlnImportSetting>());
    // The reading that GiveToken has set already; as it is not marked as edited, the reset that
    // follows has nothing to take back either.
    editor->SetTokenPron(line(0), 0, "サクラ");
    editor->ResetTokenPron(line(0), 0);

    EXPECT_FAILURE(editor->InsertScriptText(nullptr, {}, "a", {}), InvalidArgumentException, "slide is null");
    EXPECT_FAILURE(editor->InsertScripts(slide(), {}, nullptr, {}), InvalidArgumentException, "script is null");
    EXPECT_FAILURE(editor->SetScriptMute(nullptr, true), InvalidArgumentException, "Script is null");
    EXPECT_FAILURE(editor->SetScriptSeVolume(nullptr, 1), InvalidArgumentException, "se is null");
    EXPECT_FAILURE(editor->ChangeScriptNarrator(slide(), 1, "x"), InvalidArgumentException, "index is out of range");
    EXPECT_THROW(editor->RemoveScriptText(slide(), {3, 0}, 1, {}), std::out_of_range);
    // This script is already a line of the slide.
    EXPECT_THROW(editor->InsertScripts(slide(), {}, line(0), {}), InvalidArgumentException);
    // One check at the end covers the calls above, refused or without effect, since a single
    // recorded step would make it fail.
    EXPECT_FALSE(history().CanUndo());
}

// A project with more than that in one slide could be saved but not opened again.
TEST_F(EditTest, AnEditThatWouldOverfillASlideIsRefusedAndChangesNothing)
{
    // The first slide is exactly full: MaxSlideScriptBytes - 3 bytes of "a" and the 3 of "b-b".
    open({{{String(MaxSlideScriptBytes - 3, 'a'), "b-b"}}, {{"b"}}});
    editor->UpdateTextSearchCondition({"b"});
    const std::string before = Describe(project());
    const ProjectEditor::Position secondLine{0, 1};
    const QlnScript::ByteRange firstByte{0, 1};
    // Each would add at least one byte to the full slide: the pieces cut from "b-b" are "b", and
    // replacing a "b" by "xy" adds one byte per match.
    const std::function<void()> growths[] = {
        [&] { editor->InsertScriptText(slide(), secondLine, "x", {}); },
        [&] { editor->InsertScripts(slide(), secondLine, line(1)->CreateSubScript(0, 1), {}); },
        [&] { editor->InsertScriptLine(slide(), 2, line(1)->CreateSubScript(0, 1), {}); },
        [&] { editor->ReplaceScriptText(slide(), 1, firstByte, "xy", {}); },
        [&] { editor->ReplaceAllInScript(slide(), 1, "xy", {}); },
        [&] { editor->ReplaceAll("xy"); },
    };
    for (const auto& growth : growths) {
        EXPECT_THROW(growth(), ScriptTooLongException);
        // The next growth starts from the same full slide, so a refusal must not leave a part of
        // the edit behind.
        EXPECT_EQ(Describe(project()), before);
        EXPECT_FALSE(history().CanUndo());
    }

    // Replacing byte for byte still fits: two matches in the full slide and one in the other.
    // Taking out the first byte then makes room for exactly the "x" that follows.
    EXPECT_EQ(editor->ReplaceAll("c"), 3);
    editor->ReplaceScriptText(slide(), 1, firstByte, "", {});
    editor->InsertScriptText(slide(), secondLine, "x", {});
    EXPECT_EQ(line(1)->Text, "x-c");
}

// Slides each within their own bound may still hold more together than a project file may.
TEST_F(EditTest, AnEditThatWouldOverfillTheProjectIsRefusedAndChangesNothing)
{
    // These hold 1 + 3 + 1 = 5 bytes, and with the MaxProjectScriptBytes - 6 added below the
    // project is at the bound less 1.
    std::vector<MadeSlide> slides{{{"a", "b-c"}}, {{"b"}}};
    std::ranges::copy(MakeSlidesOfScript(MaxProjectScriptBytes - 6), std::back_inserter(slides));
    open(slides); // A byte short of the bound.
    editor->UpdateTextSearchCondition({"b"});
    const std::string before = Describe(project());
    const ProjectEditor::Position secondLine{0, 1};
    const QlnScript::ByteRange firstByte{0, 1};
    // Each adds two bytes where one is free. The last adds one in each of two slides, so the sum
    // has to be checked before the first slide is changed.
    const std::function<void()> growths[] = {
        [&] { editor->InsertScriptText(slide(), secondLine, "xy", {}); },
        [&] { editor->InsertScripts(slide(), secondLine, line(1)->CreateSubScript(0, 2), {}); },
        [&] { editor->InsertScriptLine(slide(), 2, line(1)->CreateSubScript(0, 2), {}); },
        [&] { editor->ReplaceScriptText(slide(), 1, firstByte, "xyz", {}); },
        [&] { editor->ReplaceAllInScript(slide(), 1, "xyz", {}); },
        [&] { editor->ReplaceAll("xy"); }, // Each slide's replacement would fit alone.
    };
    for (const auto& growth : growths) {
        // The message tells this bound from that of a slide, which throws the same type.
        EXPECT_FAILURE(growth(), ScriptTooLongException, QM_ERR_Editor_ProjectScriptTooLong);
        EXPECT_EQ(Describe(project()), before);
        EXPECT_FALSE(history().CanUndo());
    }

    // Keeps the size, so the "y" below takes the last free byte.
    EXPECT_EQ(editor->ReplaceAll("x"), 2);
    editor->InsertScriptText(slide(), secondLine, "y", {});
    EXPECT_EQ(line(1)->Text, "yx-c");
    EXPECT_EQ(GetScriptBytes(project()), MaxProjectScriptBytes);
    // A short slide is refused a single byte as well, because the project is full.
    EXPECT_THROW(editor->InsertScriptText(slide(1), {}, "z", {}), ScriptTooLongException);
}

TEST_F(EditTest, AnEditScopeKeepsItsEditsInOneUndoStep)
{
    open({{{""}}});
    // Begins a group of its own with each call and inserts at the front, so "a", "b", "c" and "d"
    // end up as "dcba".
    const auto type = [&](StringRef text) {
        editor->BeginEditGroup();
        editor->InsertScriptText(slide(), {}, text, {1, 0});
    };
    type("a");
    editor->BeginEditGroup();
    {
        // Until it is destroyed, the groups that type begins do not split the undo step.
        const ProjectEditor::EditScope scope(editor);
        type("b");
        type("c");
    }
    type("d");

    history().Undo();
    EXPECT_EQ(line(0)->Text, "cba");
    // Takes back "b" and "c" together, although each had begun a group.
    history().Undo();
    EXPECT_EQ(line(0)->Text, "a");
}

TEST_F(EditTest, RedoBringsThePlaceOfTheEditIntoView)
{
    const auto effect = env.AddEffect("a.wav", MakeTone(1000, 0.1));
    // The numbers are indexes of the current slide, and Caret is that of the second slide after
    // redo. Edits of the text bring their slide back on undo too, the effect, volume, mute,
    // narrator and music edits only on redo, and the general parameter on neither.
    struct Case {
        std::function<void()> Edit;
        int SlideAfterUndo;
        int SlideAfterRedo;
        Vector2I Caret;
    };
    const Case cases[] = {
        {[&] {
             editor->InsertScriptText(slide(1), {}, "x", {1, 0});
         },
            1, 1, {1, 0}},
        {[&] {
             editor->RemoveScriptLine(slide(1), 1, {2, 0});
         },
            1, 1, {2, 0}},
        {[&] { editor->SetScriptSe(line(1, 1), effect); }, 0, 1, {0, 1}},
        {[&] { editor->SetScriptSeVolume(slide(1)->SE, 2); }, 0, 1, {}},
        {[&] { editor->SetScriptMute(line(1, 1), true); }, 0, 1, {}},
        {[&] { editor->ChangeScriptNarrator(slide(1), 1, "x"); }, 0, 1, {}},
        {[&] { editor->ChangeBgmDelay(slide(1), 5); }, 0, 1, {}},
        {[&] { editor->ChangeScriptGeneralParam(line(1, 1), "speed", 5); }, 0, 0, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(&test - cases);
        open({{{"a"}}, {{"bb", "c"}}});
        editor->SetCurrentSlide(slide(1));
        test.Edit();
        // Leaves the edited slide, here and again before the redo, so that an index of 1 can only
        // come from the undo or the redo itself.
        editor->SetCurrentSlide(slide(0));
        history().Undo();
        EXPECT_EQ(project().GetCurrentSlideIndex(), test.SlideAfterUndo);
        editor->SetCurrentSlide(slide(0));
        history().Redo();
        EXPECT_EQ(project().GetCurrentSlideIndex(), test.SlideAfterRedo);
        EXPECT_EQ(slide(1)->GetCaret(), test.Caret);
    }
}

}
}

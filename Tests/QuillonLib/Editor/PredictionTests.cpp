/*
 * The tests edit script blocks through the project editor and check what the speech program's
 * answers then do to readings, slide times, undo and warnings. An edit asks for a prediction and
 * returns before the answer is in, so settle() stands between an edit and the checks that need its
 * answer. Tests that need voices call StartSpeech() before they open a project. The last test
 * works without the editor fixture and watches a voice that a second client has asked for.
 */
#include "Tests/QuillonLib/Editor/EditorTest.h"

#include "QuillonLib/Editor/SpeechLimits.h"
#include "QuillonLib/Speech/KanteloController.h"
#include "Tests/Support/Basics/ExpectFailure.h"
#include "Tests/Support/Speech/SpeechTest.h"
#include "ZorlinCore/Threads/ProgressInfo.h"

namespace Quillon {
namespace {

using PredictionTest = EditorTest;

TEST_F(PredictionTest, OnlyTheAnswerToTheLastEditIsTakenAndItRetimesTheSlide)
{
    env.StartSpeech();
    open({{{"桜"}}});
    const double before = slide()->Duration;
    listen(editor->ScriptTtsTokensChanged, "tokens");
    editor->ChangeScriptNarrator(slide(), 0, "nobody");
    // The position is a byte offset and a block: "桜" takes three bytes in UTF-8, so {3, 0} is the
    // end of the first block. Both edits come before settle(), so the narrator change is still
    // unanswered when the text changes.
    editor->InsertScriptText(slide(), {3, 0}, "が咲きました", {});
    EXPECT_FALSE(editor->IsPredictionComplete());
    settle();

    // Two edits but one event: the answer to the narrator change was dropped, as the text had
    // moved on.
    EXPECT_THAT(heard, ElementsAre("tokens"));
    EXPECT_GT(slide()->Duration, before + 0.4);
    EXPECT_EQ(line(0)->EditTokenList[0].GetReading(), "サクラ");
    // A narrator name that no voice has falls back to the first narrator in the list.
    EXPECT_EQ(editor->ResolveNarrator(line(0)).Name, editor->Narrators().at(0).Name);
}

TEST_F(PredictionTest, ASeriesOfCorrectionsIsPredictedOnceInEachDirection)
{
    env.StartSpeech();
    open({{{"桜"}}});
    const auto original = line(0)->EditTokenList;
    const auto countRequests = [&](const auto& action) {
        // The count is how far PredictRequestId moves. It is read again only after settle(), so
        // that a request the action makes late is counted too.
        const std::uint64_t before = line(0)->PredictRequestId;
        action();
        settle();
        return line(0)->PredictRequestId - before;
    };
    // The three changes between BeginTokenEdit and EndTokenEdit are one step: they cost one
    // request together, and a single Undo or Redo takes them all.
    const auto correct = [&] {
        editor->BeginTokenEdit(line(0));
        editor->SetTokenPron(line(0), 0, "オウ");
        editor->SetSyllableIntonation(line(0), 0, 0, 1);
        editor->SetSyllableDuration(line(0), 0, 1, 2);
        editor->EndTokenEdit(line(0));
    };

    EXPECT_EQ(countRequests(correct), 1u);
    const auto corrected = line(0)->EditTokenList;
    EXPECT_EQ(corrected[0].GetReading(), "オウ");
    EXPECT_EQ(countRequests([&] { history().Undo(); }), 1u);
    EXPECT_EQ(line(0)->EditTokenList, original);
    EXPECT_EQ(countRequests([&] { history().Redo(); }), 1u);
    EXPECT_EQ(line(0)->EditTokenList, corrected);

    // No settle() here: the reading must be back at once, without waiting for an answer. The reset
    // is a step of its own, so its Undo leads to the corrected tokens and not to the original
    // ones.
    editor->ResetTokenPron(line(0), 0);
    EXPECT_EQ(line(0)->EditTokenList[0].GetReading(), "サクラ");
    history().Undo();
    EXPECT_EQ(line(0)->EditTokenList, corrected);
}

TEST_F(PredictionTest, WithoutASpeechProgramOrANarratorEditingGoesOn)
{
    open({{{"桜"}}});
    EXPECT_THAT(editor->Narrators(), IsEmpty());
    EXPECT_FAILURE(editor->ResolveNarrator(line(0)), InvalidOperationException, QM_ERR_Editor_KanteloLost);

    // A controller of its own, with no voices, fails with another message than the lost speech
    // program above.
    editor = OpenEditor(MakeProject({{{"桜"}}}), "a.qln", std::make_shared<KanteloController>());
    EXPECT_FAILURE(editor->ResolveNarrator(line(0)), InvalidOperationException, QM_ERR_Editor_KanteloHasNoVoice);
    // The empty position is the start of the first block, so "山" lands before "桜". Editing needs
    // no narrator.
    editor->InsertScriptText(slide(), {}, "山", {});
    EXPECT_EQ(line(0)->Text, "山桜");
}

// What the speech program cannot voice is told with its place, and not timed at 0 s: a text too long to send, a
// reading too long to read, and a voice longer than half an hour. Split, each is voiced.
TEST_F(PredictionTest, ABlockBeyondWhatSpeechTakesIsToldWithItsPlace)
{
    env.StartSpeech();
    const auto kana = [](int count) {
        std::string text;
        for (int character = 0; character < count; ++character)
            text += "あ";
        return text;
    };
    // In UTF-8, 22,000 kana are 66,000 bytes and 21,000 are 63,000: only the first are too long as
    // text, the others fail by the length of their voice. The 20,000 letters are just 20,000
    // bytes, so it is their reading that is too long. The first and last blocks bring no warning.
    editor = env.Open({{{"桜"}}, {{"桜", kana(22'000), std::string(20'000, 'w'), kana(21'000), "[クリック]"}, 1}});
    editor->ChangeScriptGeneralParam(line(3, 1), "speed", 50);
    editor->SetCurrentSlide(slide(1));
    // The warnings come in over time, so each turn refreshes the list until all three are there.
    ASSERT_TRUE(gui.RunUntil([&] {
        editor->RefreshCurrentSlideBlocks();
        return editor->CurrentSlideBlocks().Count() == 3;
    }));

    using enum SlideWarning::Kind;
    std::vector<std::pair<ScriptPtr, SlideWarning::Kind>> kinds;
    for (const SlideWarning& warning : editor->CurrentSlideBlocks())
        kinds.emplace_back(warning.Script, warning.WarningKind);
    EXPECT_THAT(kinds,
        ElementsAre(std::pair(line(1, 1), TooLongText), std::pair(line(2, 1), TooLongText),
            std::pair(line(3, 1), TooLongVoice)));
    const std::string tooLong = Ostrel::Kantelo::KanteloTooLongException::TextTooLong;
    // The message counts slides and blocks from 1, so line(1, 1) is told as block 2 of slide 2.
    const std::string explanation = "音声にできないブロックがあります。\r\nスライド2の2行目: " + tooLong
        + "\r\nスライド2の3行目: " + tooLong
        + "\r\nスライド2の4行目: " + Ostrel::Kantelo::KanteloTooLongException::VoiceTooLong;
    EXPECT_EQ(ExplainBlocksBeyondSpeechLimits(editor->GetProject()), explanation);
    // A recording or an export that comes before the check is refused with the same words.
    ProgressInfo progress;
    EXPECT_FAILURE(editor->CreateAutoCaptureScript(progress), InvalidOperationException, explanation);

    // Muted, none is voiced.
    for (int index = 1; index <= 3; ++index)
        editor->SetScriptMute(line(index, 1), true);
    EXPECT_EQ(ExplainBlocksBeyondSpeechLimits(editor->GetProject()), "");
}

// Several programs share the speech program, and the one that started it may end first: another's voice that is on
// its way then ends whole.
TEST(SpeechProgram, GoesOnForAnotherClientWhenTheEnvironmentThatStartedItEnds)
{
    TestGuiThread gui;
    // Held in an optional so that reset() can end the environment in mid-test, while the other
    // client's voice is on its way.
    std::optional<EditorEnvironment> starter(std::in_place);
    starter->StartSpeech();
    // If the speech program had been running before, the end of this environment would prove
    // nothing.
    ASSERT_TRUE(starter->Controller->GetClient()->HasStartedKantelo());

    Ostrel::Kantelo::KanteloAPI other;
    const auto request = RequestForVoiceInFlight();
    const auto voice = other.SynthesizeAsync(request);
    starter.reset();
    // A voice already finished here would pass the last check without having outlived the starter.
    EXPECT_EQ(voice->GetState(), Ostrel::Kantelo::StreamResult::State::Running) << "the voice came too soon to tell";
    ExpectWholeVoice(*voice, other, request);
}

}
}

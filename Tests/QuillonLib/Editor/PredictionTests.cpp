#include "Tests/QuillonLib/Editor/EditorTest.h"

#include "QuillonLib/Speech/KanteloController.h"
#include "Tests/Support/Speech/SpeechTest.h"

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
    editor->InsertScriptText(slide(), {3, 0}, "が咲きました", {});
    EXPECT_FALSE(editor->IsPredictionComplete());
    settle();

    EXPECT_THAT(heard, ElementsAre("tokens"));
    EXPECT_GT(slide()->Duration, before + 0.4);
    EXPECT_EQ(line(0)->EditTokenList.at(0).GetReading(), "サクラ");
    EXPECT_EQ(editor->ResolveNarrator(line(0)).Name, editor->Narrators().at(0).Name);
}

TEST_F(PredictionTest, ASeriesOfCorrectionsIsPredictedOnceInEachDirection)
{
    env.StartSpeech();
    open({{{"桜"}}});
    const auto original = line(0)->EditTokenList;
    const auto countRequests = [&](const auto& action) {
        const std::uint64_t before = line(0)->PredictRequestId;
        action();
        settle();
        return line(0)->PredictRequestId - before;
    };
    const auto correct = [&] {
        editor->BeginTokenEdit(line(0));
        editor->SetTokenPron(line(0), 0, "オウ");
        editor->SetSyllableIntonation(line(0), 0, 0, 1);
        editor->SetSyllableDuration(line(0), 0, 1, 2);
        editor->EndTokenEdit(line(0));
    };

    EXPECT_EQ(countRequests(correct), 1u);
    const auto corrected = line(0)->EditTokenList;
    EXPECT_EQ(corrected.at(0).GetReading(), "オウ");
    EXPECT_EQ(countRequests([&] { history().Undo(); }), 1u);
    EXPECT_EQ(line(0)->EditTokenList, original);
    EXPECT_EQ(countRequests([&] { history().Redo(); }), 1u);
    EXPECT_EQ(line(0)->EditTokenList, corrected);

    editor->ResetTokenPron(line(0), 0);
    EXPECT_EQ(line(0)->EditTokenList.at(0).GetReading(), "サクラ");
    history().Undo();
    EXPECT_EQ(line(0)->EditTokenList, corrected);
}

TEST_F(PredictionTest, WithoutASpeechProgramOrANarratorEditingGoesOn)
{
    open({{{"桜"}}});
    EXPECT_THAT(editor->Narrators(), IsEmpty());
    EXPECT_FAILURE(editor->ResolveNarrator(line(0)), InvalidOperationException, QM_ERR_Editor_KanteloLost);

    editor = OpenEditor(MakeProject({{{"桜"}}}), "a.qln", std::make_shared<KanteloController>());
    EXPECT_FAILURE(editor->ResolveNarrator(line(0)), InvalidOperationException, QM_ERR_Editor_KanteloHasNoVoice);
    editor->InsertScriptText(slide(), {}, "山", {});
    EXPECT_EQ(line(0)->Text, "山桜");
}

// Several programs share the speech program, and the one that started it may end first: another's voice that is on
// its way then ends whole.
TEST(SpeechProgram, GoesOnForAnotherClientWhenTheEnvironmentThatStartedItEnds)
{
    TestGuiThread gui;
    std::optional<EditorEnvironment> starter(std::in_place);
    starter->StartSpeech();
    ASSERT_TRUE(starter->Controller->GetClient()->HasStartedKantelo());

    Ostrel::Kantelo::KanteloAPI other;
    const auto request = RequestForVoiceInFlight();
    const auto voice = other.SynthesizeAsync(request);
    starter.reset();
    EXPECT_EQ(voice->GetState(), Ostrel::Kantelo::StreamResult::State::Running) << "the voice came too soon to tell";
    ExpectWholeVoice(*voice, other, request);
}

}
}

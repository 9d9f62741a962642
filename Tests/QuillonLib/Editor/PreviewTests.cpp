/*
 * Checks a slide preview at three depths: the list of timed events built for a slide, the player
 * that runs such a list, and the whole editor playing a project. Tests of the list compare event
 * kinds and start times, with no playback. Tests of the player feed it handmade events and an
 * operator that records each request, then compare the record once the run has ended. Playback
 * goes on while the GUI loop is pumped, so these tests wait through gui.RunUntil for a state
 * instead of blocking.
 */
#include "Tests/QuillonLib/Editor/EditorTest.h"

#include "Ostrel/Speech/StreamResult.h"
#include "QuillonLib/Editor/Preview/PreviewPlayer.h"
#include "QuillonLib/Editor/Preview/PreviewTimeline.h"
#include "ZorlinCore/Diagnostics/TypeName.h"

#include <random>

namespace Quillon {
namespace {

using Ostrel::Kantelo::StreamResult;

// Notes what the player's thread asks for.
struct NotingOperator : PreviewOperator {
    // Time and state reports are left out of Calls, so that its contents can be matched exactly
    // however often they come.
    void SetSlidePreviewTime(double) override { }
    void SetProjectPreviewTime(double) override { }
    void NotifyPreviewStateChanged() override { }
    Voice SynthesizeVoice(const Property::Value&, double offset) override
    {
        // Noted before Synthesize runs, so a call that throws still leaves its entry; the test of
        // failing voices relies on this.
        Calls.push_back(String::Format("synthesize from {:.1f}", offset));
        return Synthesize();
    }
    void PlayVoice(const Voice&) override { Calls.push_back("voice"); }
    void PlaySE(const std::shared_ptr<AudioItem>&, float) override { Calls.push_back("effect"); }
    void StartBGM(const Path& file, float gain) override
    {
        Calls.push_back(String::Format("{} at {:.3f}", file, gain));
    }
    void BgmGradient(float) override { Calls.push_back("fade"); }
    void StopBGM() override { Calls.push_back("stop music"); }

    // Ten samples are enough for a voice that counts as present. An empty list would be taken as a
    // failed voice and end the run with an error.
    std::function<Voice()> Synthesize = [] { return std::make_shared<StreamResult>(List<float>(10)); };
    std::vector<std::string> Calls;
};

// Fixture for both kinds of test: listEvents looks at the timeline alone, while play runs events
// through a player into the recording operator.
class PreviewTest : public EditorTest {
protected:
    // The kind and the time of each event of a slide that starts at 10 seconds.
    std::vector<std::string> listEvents(int index, bool isFirst = false)
    {
        PreviewTimeline timeline(project(), *editor);
        timeline.CreateSlidePreviewEvents(*slide(index), 10, isFirst, false);
        std::vector<std::string> events;
        for (const auto& event : timeline.TakeEvents()) {
            // Through a reference to the base, typeid yields the class of the actual event, so a
            // PreviewPlaySEEvent comes out as "PlaySE" once prefix and suffix are cut.
            const auto& object = *event;
            const String kind = GetTypeName(typeid(object)).Replace("Quillon::Preview", "").Replace("Event", "");
            events.push_back(String::Format("{} {:.1f}", kind, event->GetStartTime()));
        }
        return events;
    }

    // Returns after the run has ended and the player is gone, so the caller can read noted.Calls.
    // A failing ASSERT leaves just this helper, not the test that called it.
    void play(const PreviewEventList& events, double from, double to)
    {
        PreviewPlayer player(noted);
        player.StartPreview(events, from, to, false);
        ASSERT_TRUE(gui.RunUntil([&] { return !player.IsPlaying(); }));
    }

    void waitForTheEnd()
    {
        ASSERT_TRUE(gui.RunUntil([&] { return !editor->IsPreviewPlaying(); }));
    }

    // Keeps its calls from one play to the next within a test; a test that plays repeatedly has to
    // empty them in between.
    NotingOperator noted;
};

// Returns the base pointer, so that events of different classes can stand in one braced list.
template <typename Event, typename... Arguments>
std::shared_ptr<PreviewEvent> Make(Arguments... arguments)
{
    return std::make_shared<Event>(arguments...);
}

TEST_F(PreviewTest, AVoiceWaitsForItsEffectAndMutedBlocksAreSilent)
{
    const auto bell = env.AddEffect("bell.wav", MakeTone(1000, 2.5));
    open({{{"[3秒]", "声", "無音", "[クリック]"}, 1}, {{"[1秒]"}}});
    for (const int index : {1, 2, 3})
        editor->SetScriptSe(line(index), bell);
    editor->SetScriptMute(line(2), true);
    editor->SetScriptMute(line(3), true);
    settle();
    slide()->Duration = 9;
    // The first line's 3 seconds put the bell at 13.0, and the bell's 2.5 seconds hold the voice
    // back until 15.5. The closing Empty marks the slide's end, 10 + 9 = 19.0. Three lines carry
    // the bell but two PlaySE are expected, and neither muted line gets a PlayVoice.
    EXPECT_THAT(listEvents(0),
        ElementsAre(
            "Wait 10.0", "PlaySE 13.0", "Wait 13.0", "PlayVoice 15.5", "PlaySE 15.5", "Wait 15.5", "Empty 19.0"));
}

TEST_F(PreviewTest, MusicStartsContinuesAndFadesAsTheSlidesSay)
{
    const auto song = env.AddMusic("song.wav", MakeTone(400, 1));
    open({{}, {}, {}, {}, {.IsHidden = true}});
    editor->ChangeBgmMode(slide(0), QlnBgmMode::Start);
    editor->ChangeBgmItem(slide(0), song);
    editor->ChangeBgmDelay(slide(0), 60);
    editor->ChangeBgmMode(slide(2), QlnBgmMode::Stop);
    for (const SlidePtr& each : project().Slides)
        each->Duration = 5;

    // The delay of 60 exceeds the slide's 5 seconds, so the start is held at the slide's end,
    // 15.0.
    EXPECT_THAT(listEvents(0), ElementsAre("StartBgm 15.0", "Empty 15.0"));
    // The next slide stops the music, so the fade begins one second before this slide ends.
    EXPECT_THAT(listEvents(1), ElementsAre("BgmGradient 14.0", "Empty 15.0"));
    // As the first slide played, it has to start the music itself that slide 0 would have left
    // running.
    EXPECT_THAT(listEvents(1, true), ElementsAre("StartBgm 10.0", "BgmGradient 14.0", "Empty 15.0"));
    EXPECT_THAT(listEvents(2), ElementsAre("StopBgm 10.0", "Empty 15.0"));
    // Nothing is started here even as the first slide, since slide 2 stopped the music. The fade
    // is still listed: the slide after this one is hidden, which makes this the last one shown.
    EXPECT_THAT(listEvents(3, true), ElementsAre("BgmGradient 14.0", "Empty 15.0"));
}

TEST_F(PreviewTest, JoiningMidwayResumesTheVoiceAndRestartsThePresentMusic)
{
    play({Make<PreviewStartBgmEvent>(0, "old", 1), Make<PreviewPlayVoiceEvent>(1, 2, Property::Value()),
             Make<PreviewStartBgmEvent>(2, "song", 0.5f), Make<PreviewPlayVoiceEvent>(8, 20, Property::Value()),
             Make<PreviewBgmGradientEvent>(30)},
        10, 11);
    // The second voice began at 8, so joining at 10 resumes it 2.0 seconds in; the first voice and
    // "old" are over by then. The voice is synthesized before the music starts. Gain is not passed
    // on linearly: 0.5 arrives as 0.178, about -15 dB, while 1 arrives as 1.000.
    EXPECT_THAT(noted.Calls, ElementsAre("synthesize from 2.0", "song at 0.178", "voice", "stop music"));
    EXPECT_THAT(env.ShownErrors, IsEmpty());
}

// A sound is heard a while after it starts: the preview shows the time of what is heard, up to the end.
TEST_F(PreviewTest, TheTimeShownIsThatOfWhatIsHeard)
{
    using Clock = std::chrono::steady_clock;
    constexpr double Latency = 0.3, End = 0.5, Unheard = 1;
    struct LateOperator : NotingOperator {
        double GetSoundLatency() const override { return Latency; }
        void SetSlidePreviewTime(double time) override { Shown.emplace_back(Clock::now(), time); }
        std::vector<std::pair<Clock::time_point, double>> Shown;
    } late;
    // Taken before the start, so since() can only overstate how long the sound has been running. A
    // slow start therefore cannot make the check below fail.
    const auto begun = Clock::now();
    const auto since = [&](Clock::time_point at) { return std::chrono::duration<double>(at - begun).count(); };
    PreviewPlayer player(late);
    player.StartPreview({Make<PreviewStartBgmEvent>(0, "song", 1), Make<PreviewEmptyEvent>(End)}, 0, End, false);
    ASSERT_TRUE(gui.RunUntil([&] { return !player.IsPlaying(); }));

    EXPECT_GE(since(Clock::now()), End + Latency) << "the end is heard";
    EXPECT_THAT(late.Calls, ElementsAre("song at 1.000", "stop music"));
    // Has to stop the test when it fails, because subspan(1) is undefined on an empty span.
    ASSERT_FALSE(late.Shown.empty());
    // How far the time shown ran ahead of what was heard; the first report only marks the start.
    double ahead = -Unheard;
    for (const auto& [at, time] : std::span(late.Shown).subspan(1))
        ahead = std::max(ahead, time - std::max(0.0, since(at) - Latency));
    EXPECT_LE(ahead, 0);
}

// A run that starts nothing has nothing on its way to be heard, and ends at once however far ahead the output works.
TEST_F(PreviewTest, ARunThatStartsNothingDoesNotWaitForItsSound)
{
    struct FarAheadOperator : NotingOperator {
        double GetSoundLatency() const override { return 60; }
    } farAhead;
    PreviewPlayer player(farAhead);
    // Start and end are both 1, so the run is empty and even the music due at 1 is not started.
    player.StartPreview({Make<PreviewStartBgmEvent>(1, "song", 1)}, 1, 1, false);
    // Well within the minute that the output would put the end off.
    ASSERT_TRUE(gui.RunUntil([&] { return !player.IsPlaying(); }));
    EXPECT_THAT(farAhead.Calls, ElementsAre("stop music"));
}

TEST_F(PreviewTest, AFirstVoiceThatCannotComeEndsThePreviewWithOneError)
{
    // The speech program's own words follow the user's on a line of their own.
    const std::string notAnswering = std::string(QM_Error_KanteloConnection)
        + "音声合成プログラムKANTELOが応答しません。"
        + "もう一度お試しください。続く場合は、Sprevikを起動し直してください。";
    // The first lambda needs its return type spelled out: a body that only throws would be deduced
    // as void, which does not convert to a function returning a Voice.
    const std::pair<std::function<PreviewOperator::Voice()>, std::string> cases[] = {
        {[]() -> PreviewOperator::Voice { throw std::runtime_error("refused"); }, notAnswering + "\r\nrefused"},
        {[] { return nullptr; }, QM_Error_KanteloConnection + std::string(QM_ERR_Editor_KanteloLost)},
        {[] { return std::make_shared<StreamResult>(List<float>()); }, notAnswering},
    };
    for (const auto& [synthesize, message] : cases) {
        noted.Synthesize = synthesize;
        play({Make<PreviewStartBgmEvent>(0, "song", 1), Make<PreviewPlayVoiceEvent>(0.5, 2, Property::Value())}, 0, 3);
        // The music is due at 0 and the voice at 0.5, yet the music never starts, because the
        // first voice is fetched before anything sounds. The exchange also empties the record for
        // the next case.
        EXPECT_THAT(std::exchange(noted.Calls, {}), ElementsAre("synthesize from 0.0", "stop music"));
        EXPECT_THAT(std::exchange(env.ShownErrors, {}), ElementsAre(message));
    }
}

TEST_F(PreviewTest, AVoiceWithNothingLeftToSayDoesNotKeepThePreviewFromStarting)
{
    env.StartSpeech();
    open({{{"はい", "「」", "※", "[0.1秒]"}}});
    // One microsecond before the voice ends is less than one sample at usual rates (about 21
    // microseconds at 48 kHz), so there may be nothing left to synthesize. That must not be
    // reported like the empty voice in the test above.
    editor->PlayAll(line(0)->StartTime + line(0)->VoiceDuration - 1e-6);
    waitForTheEnd();
    EXPECT_THAT(env.ShownErrors, IsEmpty());
}

TEST_F(PreviewTest, ThePreviewWalksTheShownSlidesAndStoppingLeavesTheCaretThere)
{
    open({{{"[0.1秒]"}}, {.Lines = {"[9秒]"}, .IsHidden = true}, {{"[0.1秒]", "[60秒]"}}});
    listen(editor->PreviewStateChanged, "state");
    editor->PlayAll(0);
    editor->PlayAll(30);
    // The 60-second line keeps the preview running here, so it is StopPreview that ends it, with
    // the caret on that second line (y is 1).
    ASSERT_TRUE(gui.RunUntil([&] { return editor->CurrentSlide() == slide(2) && editor->GetPreviewTime() > 0.2; }));
    editor->StopPreview();
    waitForTheEnd();
    EXPECT_EQ(slide(2)->GetCaret().y, 1);
    // One notice for the start and one for the stop: the second PlayAll, made while the preview is
    // running, must add none.
    EXPECT_EQ(heard.size(), 2u);

    editor->PlaySlide(slide(2), 0, 60);
    // StopPreview is not called this time; the change of volume is expected to end the 60-second
    // run.
    editor->SetProjectVoiceVolume(1);
    waitForTheEnd();
}

TEST_F(PreviewTest, StoppingOrDroppingTheEditorAtAnyMomentLeavesSilence)
{
    env.StartSpeech();
    const auto bell = env.AddEffect("bell.wav", MakeTone(1000, 5));
    const auto song = env.AddMusic("song.wav", MakeTone(400, 5));
    const auto isSilent = [&] { return env.Speaker->Listen(4800) == Samples(4800); };
    // A fixed seed repeats the same delays on each run, though thread timing still varies.
    std::mt19937 random(1);
    // 24 is the least common multiple of 3 and 8, so each pairing of round % 3 with round % 8
    // occurs once.
    for (int round = 0; round < 24; ++round) {
        // A fresh output each round, set before open(), keeps sound from the previous round out of
        // isSilent, which reads env.Speaker anew at each call.
        env.Speaker = std::make_shared<ManualSoundOut>();
        open({{{"今日は良い天気です", "[60秒]"}}});
        editor->SetScriptSe(line(0), bell);
        // Without the wait, voice, effect and music can all be sounding when the preview is cut
        // off.
        editor->SetScriptSeWaitType(line(0), QlnWaitType::NoWait);
        editor->ChangeBgmMode(slide(), QlnBgmMode::Start);
        editor->ChangeBgmItem(slide(), song);
        editor->ChangeBgmDelay(slide(), 0);

        editor->PlayAll(0);
        if (round % 3 == 0) {
            ASSERT_TRUE(gui.RunUntil([&] { return !isSilent(); }));
        }
        // The shift applies to round % 8, so the bound runs from 1 to 128: round 0 sleeps 0 ms,
        // round 7 between 0 and 127 ms.
        std::this_thread::sleep_for(std::chrono::milliseconds(random() % (1 << round % 8)));
        if (round % 2) {
            // Dropped while still playing, with no StopPreview first. A use count of 1 means that
            // env alone still holds the output; the next round's open() creates the editor again.
            editor.reset();
            EXPECT_TRUE(gui.RunUntil([&] { return env.Speaker.use_count() == 1; })) << "the output is released";
        } else {
            editor->StopPreview();
            waitForTheEnd();
            EXPECT_TRUE(isSilent()) << round;
        }
    }
    EXPECT_THAT(env.ShownErrors, IsEmpty());
}

}
}

#include "Ostrel/Speech/StreamResult.h"
#include "QuillonLib/Capture/ScriptRunner.h"
#include "QuillonLib/Model/RecordingTimes.h"
#include "Tests/Support/Recording/PlaybackEnvironment.h"
#include "Tests/Support/Recording/Steps.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Threads/ProgressInfo.h"

#include <gmock/gmock.h>

#include <cfloat>
#include <thread>

namespace Quillon {
namespace {

using namespace Testing;
using namespace Zorlin;
using testing::ElementsAre;
using testing::StartsWith;
using testing::ThrowsMessage;

double Now()
{
    return Ostrel::ToMilliseconds(Ostrel::MediaNow());
}

struct ListingOperator final : AutoCaptureOperator {
    void NextSlide() override { note("click"); }
    void PlayVoiceSamples(Stream& samples, size_t byteCount, float gain) override
    {
        note(String::Format("samples {}/{} at {:.3f}", samples.ReadToEnd().size(), byteCount, gain));
    }
    void PlayVoice(std::shared_ptr<Ostrel::Kantelo::StreamResult>, float gain) override
    {
        note(String::Format("stream at {}", gain));
    }
    void PlaySE(std::shared_ptr<AudioItem>, float gain) override { note(String::Format("effect at {}", gain)); }
    void StartBGM(const Path& file, float) override { note("music " + file.GetFileName()); }
    void StopBGM() override { note("stop"); }
    void SetBgmGradient(float rate) override { note(String::Format("fade {}", rate)); }
    bool CheckSlidePosition(int slide, int click) override
    {
        note(String::Format("check {} {}", slide, click));
        return true;
    }

    void note(std::string call)
    {
        Calls.push_back(std::move(call));
        OnCall();
    }

    std::vector<std::string> Calls;
    std::function<void()> OnCall = [] {};
};

class ScriptRunnerTest : public testing::Test {
protected:
    PlaybackEnvironment environment;
    std::shared_ptr<AudioItem> item = environment.MakeItem("a.wav", {});
    std::shared_ptr<ListingOperator> listing = std::make_shared<ListingOperator>();
    ProgressInfo progress;
    Ostrel::MediaTime videoStart = Ostrel::MediaNow() - std::chrono::seconds(60);
    std::shared_ptr<VideoClock> clock = std::make_shared<VideoClock>(videoStart);
    ScriptRunner runner{listing, progress, clock};
};

TEST_F(ScriptRunnerTest, StepsActThroughTheOperatorAtTheGainOfTheirVolume)
{
    const auto halfVoice = Steps::Voice({1, 2, 3}, 0);
    halfVoice->Volume = 0.5f;
    const auto streamedVoice = Steps::Voice({1}, 0);
    streamedVoice->Stream = std::make_shared<Ostrel::Kantelo::StreamResult>(List<float>{1});
    streamedVoice->Volume = 0;
    const auto loudEffect = Steps::Effect(item);
    loudEffect->Volume = 2;

    runner.Run({Steps::Index(1), Steps::Check(3, 1), Steps::Click(), halfVoice, streamedVoice,
        Steps::Make<AutoCaptureOperationPlayVoice>({}), loudEffect, Steps::Effect(nullptr), Steps::StartMusic(nullptr),
        Steps::FadeMusic(0, -1), Steps::FadeMusic(0.01, -2), Steps::StopMusic()});

    EXPECT_THAT(listing->Calls,
        ElementsAre("check 3 1", "click", "samples 12/12 at 0.178", "stream at 0", "effect at 2", "fade -2", "stop"));
}

TEST_F(ScriptRunnerTest, StepsLastTheirTimeAndAreStampedBeforeOrAfterIt)
{
    struct Case {
        std::shared_ptr<AutoCaptureOperation> Step;
        double Before;
        double After;
    };
    const Case cases[] = {{Steps::Click(), 0, 50}, {Steps::Wait(0.05), 100, 0}, {Steps::Wait(0.2), 210, 0},
        {Steps::Make<AutoCaptureOperationMinimumWait>({}, 0.05), 60, 0}, {Steps::Voice({}, 0.1), 110, 0},
        {Steps::Effect(item, 0.1), 0, 110}, {Steps::FadeMusic(0.01, -1), 100, 0}, {Steps::StopMusic(), 0, 0},
        {Steps::StartMusic(nullptr), 0, 0}, {Steps::Index(1), 0, 0}, {Steps::Check(1, 0), 0, 0}};
    StepPlayer player(listing, progress);
    for (const auto& [step, before, after] : cases) {
        const double start = Now();
        player.Play(*step);
        EXPECT_GE(step->Timestamp - start, before) << step->GetName();
        EXPECT_GE(Now() - step->Timestamp, after) << step->GetName();
    }
}

// The estimate counts the fade's second in the steps that it takes its time from, so a wait that it took whole is
// over once its margin is, where a wait of none from the script takes the shortest wait.
TEST_F(ScriptRunnerTest, AWaitThatTheMusicsFadeTookWholeTakesNoTimeOfItsOwn)
{
    const auto taken = Steps::Wait(1);
    ASSERT_EQ(taken->ConsumeDuration(1), 1);
    StepPlayer player(listing, progress);
    const double start = Now();
    player.Play(*taken);
    using Milliseconds = std::chrono::duration<double, std::milli>;
    EXPECT_LT(Now() - start, Milliseconds(RecordingTimes::ShortestWait).count());
}

TEST_F(ScriptRunnerTest, DelayedMusicStartsOnTheGuiThreadUnlessTheOperatorHasGone)
{
    const double start = Now();
    runner.Run({Steps::StartMusic(item, 0.2f), Steps::StopMusic(), Steps::StartMusic(item, 3600)});
    ASSERT_TRUE(environment.RunUntil([&] { return listing->Calls.size() == 2; }));
    EXPECT_GE(Now() - start, 200);
    EXPECT_THAT(listing->Calls, ElementsAre("stop", "music a.wav"));

    // The hour's delay holds up neither the pool nor the end of the runner, and a dead operator is not called.
    environment.FinishTasks();
    runner.Run({Steps::StartMusic(item, 0), Steps::Wait(0)});
    listing.reset();
    environment.RunPostedCalls();
}

TEST_F(ScriptRunnerTest, TheDelayOfMusicStandsStillWhileTheRecordingIsHeld)
{
    clock->Hold(Ostrel::MediaNow());
    runner.Run({Steps::StartMusic(item, 0.1f)});
    // Three times the delay, which has to pass without the music.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    environment.RunPostedCalls();
    EXPECT_TRUE(listing->Calls.empty());
    clock->Resume(Ostrel::MediaNow());
    const double resumed = Now();
    ASSERT_TRUE(environment.RunUntil([&] { return !listing->Calls.empty(); }));
    EXPECT_GE(Now() - resumed, 100);
}

// The first slide is shown from the video's start, however long the recording took to reach its first step; a later
// slide from the step that follows its click.
TEST_F(ScriptRunnerTest, TheDelayOfTheFirstSlidesMusicRunsFromTheStartOfTheVideo)
{
    // The video began a minute ago, so this is due at once, while from the first step it would take longer than the
    // wait for it.
    runner.Run({Steps::Index(1), Steps::StartMusic(item, 50)});
    ASSERT_TRUE(environment.RunUntil([&] { return !listing->Calls.empty(); }));
    EXPECT_THAT(listing->Calls, ElementsAre("music a.wav"));

    listing->Calls.clear();
    double musicStarted = 0;
    listing->OnCall = [&] {
        if (listing->Calls.back().starts_with("music"))
            musicStarted = Now();
    };
    const double beforeClick = Now();
    runner.Run({Steps::Click(QlnVideoLogType::NextSlide), Steps::Index(2), Steps::StartMusic(item, 0.3f)});
    ASSERT_TRUE(environment.RunUntil([&] { return listing->Calls.size() == 2; }));
    EXPECT_THAT(listing->Calls, ElementsAre("click", "music a.wav"));
    EXPECT_GE(musicStarted - beforeClick, 300);
}

TEST_F(ScriptRunnerTest, CancellingEndsTheWaitAndTheScript)
{
    listing->OnCall = [&] { progress.Cancel(); };
    runner.Run({Steps::Voice({}, 3600), Steps::Click(), Steps::Click()});
    EXPECT_EQ(listing->Calls.size(), 1u);
    EXPECT_EQ(progress.GetProgress(), 341);
}

// A wait can be given any float's number of seconds: one too long for a count of milliseconds still lasts until it is
// cancelled, and so does the delay of music.
TEST_F(ScriptRunnerTest, AWaitOfAnyLengthLastsUntilItIsCancelled)
{
    constexpr auto Cancelled = std::chrono::milliseconds(300);
    for (const double seconds : {3600.0, 1e12, 1e30, double{FLT_MAX}}) {
        ProgressInfo waiting;
        StepPlayer player(listing, waiting, clock);
        const double start = Now();
        std::jthread canceller([&] {
            std::this_thread::sleep_for(Cancelled);
            waiting.Cancel();
        });
        player.Play(*Steps::StartMusic(item, static_cast<float>(seconds)));
        player.Play(*Steps::Wait(seconds));
        EXPECT_GE(Now() - start, static_cast<double>(Cancelled.count())) << seconds;
    }
    environment.RunPostedCalls();
    EXPECT_TRUE(listing->Calls.empty());
}

TEST_F(ScriptRunnerTest, TheProgressOfALongScriptStillAddsUp)
{
    const AutoCaptureScript steps(1100, Steps::StopMusic());
    runner.Run(steps);
    EXPECT_EQ(progress.GetProgress(), 1023);
}

TEST_F(ScriptRunnerTest, TheLogHasEveryStepButTheIndexAtItsTimeInTheVideo)
{
    const auto click = Steps::Click(QlnVideoLogType::NextSlide);
    EXPECT_THROW(runner.CreateLog(environment.Folder / "missing/a.log"), IOException);
    runner.CreateLog(environment.Folder.Write("a.log", "old content\n\n\n"));
    std::string logAtClick;
    listing->OnCall = [&] {
        if (listing->Calls.back() == "click")
            logAtClick = ReadFile(environment.Folder / "a.log");
    };
    runner.Run({Steps::Index(1), Steps::Check(1, 0), click});
    // A step's line is in the file once the step has run, while the recording goes on.
    EXPECT_THAT(logAtClick, testing::EndsWith(",Slide,Check\n"));

    const auto lines = String(ReadFile(environment.Folder / "a.log")).Split("\n");
    ASSERT_THAT(lines, ElementsAre(testing::EndsWith(",Slide,Check"), testing::EndsWith(",Slide,NextSlide"), ""));
    EXPECT_NEAR(
        QlnVideoLog::Parse(lines[1])->Time, (click->Timestamp - Ostrel::ToMilliseconds(videoStart)) / 1000, 0.001);
    EXPECT_THAT(runner.GetReport().Split("\n"),
        ElementsAre(StartsWith("1:0"), StartsWith("1:0"), StartsWith("1:0"), StartsWith("Click Time"), ""));
}

// The preview's script has no index steps. Once there is one, a check names the slide that it expects, which need not
// be the one being recorded.
TEST_F(ScriptRunnerTest, TheSlideIsThatOfTheLastIndexOrWithoutOneOfTheLastPositionCheck)
{
    std::vector<int> slides;
    listing->OnCall = [&] { slides.push_back(runner.GetSlide()); };
    runner.Run({Steps::Check(2, 0), Steps::Click(), Steps::Index(4), Steps::Check(5, 0), Steps::Click()});
    EXPECT_THAT(slides, ElementsAre(2, 2, 4, 4));
}

TEST_F(ScriptRunnerTest, AFailingStepEndsTheRunWithAText)
{
    const auto run = [&] { runner.Run({Steps::Effect(item), Steps::Click()}); };
    listing->OnCall = [] { throw std::runtime_error("broken"); };
    EXPECT_THAT(run, ThrowsMessage<std::exception>("broken"));
    listing->OnCall = [] { throw 1; };
    EXPECT_THAT(run, ThrowsMessage<InvalidOperationException>("Failed to perform operation PlaySE"));
    EXPECT_EQ(listing->Calls.size(), 2u);
}

TEST(CaptureReport, HasALineForEachStepAndSumsUpTheClicks)
{
    CaptureReport report;
    report.AddStep(*Steps::Index(3), 20, 0);
    report.AddStep(*Steps::Check(3, 0), 20.5, 0.25);
    report.AddClickSummary();
    report.AddStep(*Steps::Click(), 21, 0.125);
    report.AddStep(*Steps::Wait(2), 75.25, 2.5);
    report.AddStep(*Steps::Click(QlnVideoLogType::NextSlide), 120, 0.625);
    report.AddClickSummary();

    EXPECT_EQ(report.GetText(),
        "0:20.000 - Index 3 - 0:00.000\n"
        "0:20.500 - CheckPostion - 0:00.000 (0:00.250)\n"
        "0:21.000 - Click - 0:00.125\n"
        "1:15.250 - Wait - 0:02.000 (0:02.500)\n"
        "2:00.000 - NextSlide - 0:00.625\n"
        "Click Time: total 0:01.000 avg 0:00.500\n");
}

}
}

#include "Tests/Support/Media/Sounds.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Files/MemoryStream.h"

#include <atomic>
#include <gmock/gmock.h>
#include <limits>
#include <numeric>
#include <thread>

namespace Ostrel {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::FloatEq;
using Testing::Samples;

constexpr size_t Second = MixerFormat.SampleRate;

class MixerTest : public testing::Test {
protected:
    Testing::ManualSoundOut out;
};

TEST_F(MixerTest, SumsStreamsAtTheirGainsAndPlaysOnPastAStarvedOne)
{
    const auto starved = out.CreatePlayStream();
    const auto loud = out.CreatePlayStream();
    const auto muted = out.CreatePlayStream();
    loud->SetGain(2);
    muted->SetGain(-0.5f);
    starved->WriteSamples(Samples{0.5f});
    loud->WriteSamples(Samples{1, 2, 3, 4});
    muted->WriteSamples(Samples{9, 9, 9, 9});

    EXPECT_THAT(out.Listen(3), ElementsAre(2.5f, 4, 6));
    starved->WriteSamples(Samples{0.25f});
    EXPECT_THAT(out.Listen(2), ElementsAre(8.25f, 0));
}

TEST_F(MixerTest, AHoldMixesSilenceAndEveryStreamGoesOnWhereItStopped)
{
    constexpr size_t Ramp = Ostrel::Mixer::HoldRamp;
    out.CreatePlayStream()->WriteSamples(Samples{1, 2, 3, 4});
    const auto loop = out.CreateLoopPlayStream(0);
    loop->WriteSamples(Samples{10, 20});
    loop->MarkComplete();
    EXPECT_THAT(out.Listen(1), ElementsAre(11));

    // The last sample dies away in a line, wherever the blocks of the output part, so that the sound falls silent
    // without a click, and no stream moves on meanwhile.
    out.HoldStreams();
    Samples held = out.Listen(100);
    std::ranges::copy(out.Listen(Ramp), std::back_inserter(held));
    EXPECT_FLOAT_EQ(held[0], 11.0f * (Ramp - 1) / Ramp);
    EXPECT_FLOAT_EQ(held[100], 11.0f * (Ramp - 101) / Ramp);
    EXPECT_THAT(std::span(held).subspan(Ramp - 1), Each(0.0f));
    EXPECT_THAT(out.Listen(3), ElementsAre(0, 0, 0));

    // Faded in, so that the join makes no click.
    out.ResumeStreams();
    const Samples resumed = out.Listen(Ramp + 4);
    EXPECT_THAT(std::span(resumed).first(3),
        ElementsAre(FloatEq(22.0f / Ramp), FloatEq(13.0f * 2 / Ramp), FloatEq(24.0f * 3 / Ramp)));
    EXPECT_FLOAT_EQ(resumed[Ramp - 2], 20.0f * (Ramp - 1) / Ramp);
    EXPECT_THAT(std::span(resumed).last(4), ElementsAre(20, 10, 20, 10));

    // A hold within the fade goes down from where the fade stands.
    out.HoldStreams();
    out.Listen(Ramp);
    out.ResumeStreams();
    EXPECT_FLOAT_EQ(out.Listen(100).back(), 10.0f * 100 / Ramp);
    out.HoldStreams();
    EXPECT_FLOAT_EQ(out.Listen(1).front(), 10.0f * 100 / Ramp * (Ramp - 1) / Ramp);
}

// A busy machine asks late for the next samples. The hold still begins and ends at the samples due at its moments,
// and not at the first block asked for after them: a recording cuts the sound of the hold at those moments.
TEST_F(MixerTest, AHoldBeginsAndEndsAtTheSamplesDueAtItsMomentsHoweverLateTheyAreAskedFor)
{
    constexpr size_t Ramp = Ostrel::Mixer::HoldRamp, HeldFrom = 100, HeldUntil = HeldFrom + 2 * Ramp + 30;
    const MediaTime start = std::chrono::seconds(7);
    const auto dueAt = [&](size_t sample) { return start + MixerFormat.GetDuration(sample * sizeof(float)); };
    Samples counting(HeldUntil * 2);
    std::iota(counting.begin(), counting.end(), 1.0f);
    out.CreatePlayStream()->WriteSamples(counting);

    out.HoldStreams(dueAt(HeldFrom));
    out.ResumeStreams(dueAt(HeldUntil));
    // Asked for in blocks that neither moment parts evenly, all once both have passed.
    Samples heard = out.Listen(HeldFrom + 7, start);
    std::ranges::copy(out.Listen(HeldUntil - heard.size() + 5, dueAt(heard.size())), std::back_inserter(heard));
    std::ranges::copy(out.Listen(Ramp, dueAt(heard.size())), std::back_inserter(heard));

    EXPECT_TRUE(std::ranges::equal(std::span(heard).first(HeldFrom), std::span(counting).first(HeldFrom)));
    EXPECT_FLOAT_EQ(heard[HeldFrom], HeldFrom * (Ramp - 1.0f) / Ramp) << "dies away from the last sample played";
    EXPECT_THAT(std::span(heard).subspan(HeldFrom + Ramp - 1, HeldUntil - HeldFrom - Ramp + 1), Each(0.0f));
    // Faded in from where the stream stopped.
    EXPECT_FLOAT_EQ(heard[HeldUntil], (HeldFrom + 1.0f) / Ramp);
    EXPECT_FLOAT_EQ(heard[HeldUntil + Ramp], HeldFrom + Ramp + 1.0f);
}

TEST_F(MixerTest, SamplesThatAreNoNumbersAreMixedAsSilence)
{
    constexpr float Infinity = std::numeric_limits<float>::infinity();
    const Samples spoilt{std::numeric_limits<float>::quiet_NaN(), Infinity, -Infinity, 0.5f};
    out.CreatePlayStream()->WriteSamples(spoilt);
    const auto loop = out.CreateLoopPlayStream(0);
    loop->WriteSamples(spoilt);
    loop->MarkComplete();
    out.CreatePlayStream()->WriteSamples(Samples{0.25f, 0.25f, 0.25f, 0.25f});
    EXPECT_THAT(out.Listen(4), ElementsAre(0.25f, 0.25f, 0.25f, 1.25f));
}

TEST_F(MixerTest, KeepsTheOrderOfSamplesAcrossBlocks)
{
    const Samples tone = Testing::MakeTone(1234, 0.1);
    Zorlin::MemoryStream source(tone.data(), tone.size() * sizeof(float));
    out.CreatePlayStream()->WriteStream(source, source.GetLength());

    Samples heard = out.Listen(333);
    std::ranges::copy(out.Listen(tone.size() - heard.size()), std::back_inserter(heard));
    EXPECT_EQ(heard, tone);

    // A loop of more than its blocks of a second, written in parts that end within them, plays it whole each time.
    const Samples piece = Testing::MakeTone(1234, 2.5);
    const auto loop = out.CreateLoopPlayStream(2.5);
    for (const auto part : {std::span(piece).first(Second / 3), std::span(piece).subspan(Second / 3)})
        loop->WriteSamples(part);
    loop->MarkComplete();
    for (int time = 0; time < 2; ++time)
        EXPECT_EQ(out.Listen(piece.size()), piece);
}

// A mixer that takes from a stream while a long sound is being written to it plays none of it before all of it is
// there: what has been written of it so far, then a hole. It comes at a moment of its own, so each round is a new try.
TEST_F(MixerTest, AWriteIsHeardWholeThoughTheMixerTakesFromTheStreamMeanwhile)
{
    const Samples sound(Second, 0.5f);
    for (int round = 0; round < 50; ++round) {
        const auto stream = out.CreatePlayStream();
        std::atomic<bool> isWritten = false;
        std::jthread writer([&] {
            stream->WriteSamples(sound);
            isWritten = true;
        });
        Samples heard;
        for (size_t played = 0; !isWritten || played < sound.size();) {
            const Samples block = out.Listen(Second / 10);
            played += static_cast<size_t>(std::ranges::count(block, 0.5f));
            heard.insert(heard.end(), block.begin(), block.end());
        }
        const auto start = std::ranges::find(heard, 0.5f);
        ASSERT_GE(heard.end() - start, static_cast<std::ptrdiff_t>(sound.size()));
        ASSERT_EQ(std::count(start, start + static_cast<std::ptrdiff_t>(sound.size()), 0.5f), sound.size()) << round;
    }
}

TEST_F(MixerTest, LetsGoOfEndedAndAbandonedStreams)
{
    const auto ended = out.CreatePlayStream();
    ended->WriteSamples(Samples{1});
    ended->WriteEndOfStream();
    const std::weak_ptr abandoned = out.CreatePlayStream();

    EXPECT_THAT(out.Listen(2), ElementsAre(1, 0));
    EXPECT_EQ(ended.use_count(), 1);
    EXPECT_TRUE(abandoned.expired());
}

TEST_F(MixerTest, ClearedAndRemovedStreamsTakeWritesButStaySilent)
{
    const auto play = out.CreatePlayStream();
    const auto cleared = out.CreateLoopPlayStream(1);
    out.ClearPlayStreams();
    out.ClearLoopPlayStreams();
    const auto removed = out.CreateLoopPlayStream(1);
    const auto kept = out.CreateLoopPlayStream(1);
    out.RemoveLoopPlayStream(removed);

    play->WriteSamples(Samples{1});
    cleared->WriteSamples(Samples{2});
    removed->WriteSamples(Samples{4});
    kept->WriteSamples(Samples{8});
    EXPECT_THAT(out.Listen(1), ElementsAre(8));
}

TEST_F(MixerTest, LoopWaitsUntilCompleteThenWrapsAtTheWrittenEnd)
{
    const auto loop = out.CreateLoopPlayStream(0);
    loop->WriteSamples(Samples{1, 2});
    EXPECT_THAT(out.Listen(3), ElementsAre(1, 2, 0));

    loop->WriteSamples(Samples{3});
    loop->MarkComplete();
    out.CreateLoopPlayStream(1)->MarkComplete();
    EXPECT_THAT(out.Listen(6), ElementsAre(3, 1, 2, 3, 1, 2));
    EXPECT_THROW(loop->WriteSamples(Samples(Second)), Zorlin::InvalidOperationException);
}

TEST_F(MixerTest, RampStaysWithinSilenceAndFullLevel)
{
    const auto loop = out.CreateLoopPlayStream(0);
    loop->WriteSamples(Samples{1});
    loop->MarkComplete();
    loop->SetGain(2);

    loop->StartRamp(-0.25f);
    EXPECT_NEAR(out.Listen(2 * Second).back(), 1, 0.01);
    out.Listen(3 * Second);
    EXPECT_THAT(out.Listen(5 * Second), Each(0));

    loop->StartRamp(1);
    EXPECT_THAT(out.Listen(Second), Each(2));
}

TEST_F(MixerTest, SubmittedSamplesPlayUntilFlushed)
{
    out.Submit(Samples{1, 2});
    out.Submit(Samples{3, 4});
    EXPECT_THAT(out.Listen(3), ElementsAre(1, 2, 3));
    EXPECT_EQ(out.GetQueuedCount(), 1u);
    out.Flush();
    out.Submit(Samples{5});
    EXPECT_THAT(out.Listen(2), ElementsAre(5, 0));
}

}
}

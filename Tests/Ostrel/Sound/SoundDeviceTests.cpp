#include "Ostrel/Sound/SoundCapture.h"
#include "Ostrel/Utility/HrException.h"
#include "Tests/Support/Basics/Wait.h"
#include "Tests/Support/Media/Sounds.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/ScopeGuard.h"
#include "ZorlinCore/Threads/Process.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <iostream>

namespace Ostrel {
namespace {

using namespace Testing;
using testing::HasSubstr;
using testing::ThrowsMessage;

// Long enough for a machine that is busy with other tests to leave no holes.
constexpr std::chrono::milliseconds Latency(400);

std::shared_ptr<SoundOut> StartOutput()
{
    auto out = SoundOut::Create(Latency);
    out->Open();
    out->Start();
    return out;
}

class SoundDeviceTest : public testing::Test {
protected:
    void SetUp() override
    {
        capture->Open();
        capture->Start();
        listen(0.3);
    }

    // Records so much more, keeping the left channel.
    void listen(double seconds)
    {
        const size_t wanted = heard.size() + static_cast<size_t>(seconds * MixerFormat.SampleRate);
        ASSERT_TRUE(WaitUntil([&] {
            for (const auto& buffer : capture->TakeBuffers()) {
                start = buffer.Time - MixerFormat.GetDuration(heard.size() * sizeof(float));
                for (size_t offset = 0; offset < buffer.Bytes.size(); offset += capture->GetMixFormat().GetBlockSize())
                    heard.push_back(*reinterpret_cast<const float*>(&buffer.Bytes[offset]));
            }
            return heard.size() >= wanted;
        }));
    }

    std::shared_ptr<SoundOut> out = StartOutput();
    std::shared_ptr<SoundCapture> capture = SoundCapture::Create();
    Samples heard;
    MediaTime start{};
};

TEST_F(SoundDeviceTest, TonesOfTwoOutputsComeBackAfterTheLatencyAtTheirGains)
{
    const auto otherOut = StartOutput();
    const auto loud = out->CreatePlayStream();
    const auto quiet = otherOut->CreatePlayStream();
    loud->SetGain(2);
    quiet->SetGain(0.5f);
    const MediaTime playedAt = MediaNow();
    loud->WriteSamples(MakeTone(1000, 1));
    quiet->WriteSamples(MakeTone(3000, 1));
    listen(1.8);

    const auto spans = FindTone(heard, 1000, 0.25);
    ASSERT_FALSE(spans.empty());
    const double onset = spans.front().Start;
    std::cout << fmt::format("heard {:.3f} s after it was played\n", onset - ToSeconds(playedAt - start));
    EXPECT_NEAR(onset - ToSeconds(playedAt - start), ToSeconds(Latency), 0.15);
    EXPECT_NEAR(MeasureAmplitude(heard, 1000, onset + 0.4, onset + 0.45), 0.5, 0.02);
    EXPECT_NEAR(MeasureAmplitude(heard, 3000, onset + 0.4, onset + 0.45), 0.125, 0.01);
}

// The output holds from the sample due at the hold's moment, which is heard the latency after it on the media clock: a
// recording that cuts the sound of the hold by its moments cuts silence, and no sound before or after it. (That a late
// request changes nothing is shown without a device, in the mixer's tests.)
TEST_F(SoundDeviceTest, AHoldIsHeardTheLatencyAfterItsMomentsOnTheMediaClock)
{
    using namespace std::chrono_literals;
    // The output takes its first samples to be due as they were made, and learns from the requests of its first two
    // seconds how punctual they can be.
    listen(2);
    out->CreatePlayStream()->WriteSamples(MakeTone(1000, 3));
    const MediaTime heldFrom = MediaNow() + 500ms, heldUntil = heldFrom + 500ms;
    out->HoldStreams(heldFrom);
    out->ResumeStreams(heldUntil);
    listen(2);

    const auto spans = FindTone(heard, 1000, 0.1);
    ASSERT_EQ(spans.size(), 2u);
    const double silenced = spans[0].End - ToSeconds(heldFrom + Latency - start);
    const double resumed = spans[1].Start - ToSeconds(heldUntil + Latency - start);
    std::cout << fmt::format("silent {:+.3f} s and back {:+.3f} s from their times\n", silenced, resumed);
    EXPECT_NEAR(silenced, 0, 0.02);
    EXPECT_NEAR(resumed, 0, 0.02);
}

// The latency is sound that the device already holds: dropped with the streams, it is not heard after them.
TEST_F(SoundDeviceTest, StreamsClearedAndDroppedFallSilentAtOnce)
{
    out->CreatePlayStream()->WriteSamples(MakeTone(1000, 3));
    listen(1);
    const MediaTime cleared = MediaNow();
    out->ClearPlayStreams();
    out->DropPending();
    listen(1);

    const auto spans = FindTone(heard, 1000, 0.1);
    ASSERT_EQ(spans.size(), 1u);
    const double afterwards = spans[0].End - ToSeconds(cleared - start);
    std::cout << fmt::format("heard {:+.3f} s after the streams were dropped\n", afterwards);
    EXPECT_LT(afterwards, 0.1);
}

TEST_F(SoundDeviceTest, ALoopIsSeamlessAndStaysSilentAfterItsFade)
{
    const auto loop = out->CreateLoopPlayStream(0.2);
    loop->WriteSamples(MakeTone(1000, 0.2, 0.5f));
    loop->MarkComplete();
    listen(1.2);
    loop->StartRamp(-1);
    listen(2.4);

    const auto spans = FindTone(heard, 1000, 0.005);
    ASSERT_EQ(spans.size(), 1u);
    const auto [onset, end] = spans.front();
    EXPECT_NEAR(MeasureAmplitude(heard, 1000, onset + 0.1, onset + 0.9), 0.5, 0.02);
    EXPECT_NEAR(MeasureAmplitude(heard, 1000, end - 0.55, end - 0.45), 0.25, 0.03);
}

TEST_F(SoundDeviceTest, AStoppedOutputIsSilentUntilItStartsAgain)
{
    out->Stop();
    out->Submit(MakeTone(1000, 0.2));
    listen(0.5);
    EXPECT_TRUE(FindTone(heard, 1000, 0.1).empty());
    out->Start();
    listen(1.2);
    EXPECT_FALSE(FindTone(heard, 1000, 0.1).empty());

    out->Close();
    EXPECT_FALSE(out->IsOpen());
    EXPECT_THROW(out->Start(), Zorlin::InvalidOperationException);
}

// What the user has muted, or turned down to nothing, is recorded as silence, so the recording asks first.
TEST_F(SoundDeviceTest, AMutedOrSilencedOutputIsToldAndRestored)
{
    const auto pactl = [](std::initializer_list<Zorlin::String> arguments) {
        Zorlin::List<Zorlin::String> command{"pactl"};
        for (const auto& argument : arguments)
            command.Add(argument);
        EXPECT_EQ(Zorlin::Process::Run({.arguments = command}).exitCode, 0);
    };
    const auto toneIsHeard = [&] {
        heard.clear();
        out->CreatePlayStream()->WriteSamples(MakeTone(1000, 0.5));
        listen(1.2);
        return !FindTone(heard, 1000, 0.1).empty();
    };
    const Zorlin::ScopeGuard restore([&] {
        pactl({"set-sink-mute", "@DEFAULT_SINK@", "0"});
        pactl({"set-sink-volume", "@DEFAULT_SINK@", "100%"});
        pactl({"set-source-mute", "@DEFAULT_MONITOR@", "0"});
    });
    EXPECT_FALSE(SoundCapture::GetOutputLevel().IsSilent());
    EXPECT_NEAR(SoundCapture::GetOutputLevel().Volume, 1, 0.01);

    const std::initializer_list<Zorlin::String> silencers[]{{"set-sink-mute", "@DEFAULT_SINK@", "1"},
        {"set-sink-volume", "@DEFAULT_SINK@", "0"}, {"set-source-mute", "@DEFAULT_MONITOR@", "1"}};
    for (const auto& silencer : silencers) {
        pactl(silencer);
        EXPECT_TRUE(SoundCapture::GetOutputLevel().IsSilent()) << *silencer.begin();
        EXPECT_FALSE(toneIsHeard()) << *silencer.begin();
        SoundCapture::RestoreOutputLevel();
        EXPECT_FALSE(SoundCapture::GetOutputLevel().IsSilent()) << *silencer.begin();
        EXPECT_TRUE(toneIsHeard()) << *silencer.begin();
    }

    // A mixer's volumes are cubic: 10 % of its slider is -60 dB. One that leaves the video inaudible is told of, and
    // raised to normal; one that the user turned down, but that is still heard, stays as it is.
    struct Case {
        const char* Slider;
        double Volume;
        bool IsInaudible;
    };
    for (const Case& lowered : {Case{"1%", 1e-6, true}, Case{"10%", 1e-3, true}, Case{"20%", 8e-3, true},
             Case{"25%", 0.0156, false}, Case{"50%", 0.125, false}}) {
        pactl({"set-sink-volume", "@DEFAULT_SINK@", lowered.Slider});
        const SoundCapture::OutputLevel level = SoundCapture::GetOutputLevel();
        EXPECT_NEAR(level.Volume, lowered.Volume, lowered.Volume / 10) << lowered.Slider;
        EXPECT_FALSE(level.IsSilent()) << lowered.Slider;
        EXPECT_EQ(level.IsInaudible(), lowered.IsInaudible) << lowered.Slider;
        SoundCapture::RestoreOutputLevel();
        EXPECT_NEAR(
            SoundCapture::GetOutputLevel().Volume, lowered.IsInaudible ? 1 : lowered.Volume, lowered.Volume / 10)
            << lowered.Slider;
    }
    // Both turned down, each of them audible by itself, but not together.
    pactl({"set-sink-volume", "@DEFAULT_SINK@", "30%"});
    pactl({"set-source-volume", "@DEFAULT_MONITOR@", "30%"});
    EXPECT_TRUE(SoundCapture::GetOutputLevel().IsInaudible());
    SoundCapture::RestoreOutputLevel();
    EXPECT_NEAR(SoundCapture::GetOutputLevel().Volume, 1, 0.01);
}

// The capture watches the output that it records, so that a recording can tell where its video cannot be heard.
TEST_F(SoundDeviceTest, TheCaptureKeepsWhereTheOutputWasMutedOrTurnedDown)
{
    const auto pactl = [](const char* command, const char* device, const char* value) {
        EXPECT_EQ(Zorlin::Process::Run({.arguments = {"pactl", command, device, value}}).exitCode, 0);
    };
    const Zorlin::ScopeGuard restore([&] {
        pactl("set-sink-mute", "@DEFAULT_SINK@", "0");
        pactl("set-sink-volume", "@DEFAULT_SINK@", "100%");
        pactl("set-source-mute", "@DEFAULT_MONITOR@", "0");
    });
    const auto countStretches = [&](size_t count, bool isLastEnded) {
        return WaitUntil([&] {
            const auto stretches = capture->GetInaudibleStretches();
            return stretches.size() == count && stretches.back().End.has_value() == isLastEnded;
        });
    };
    // On the timeline of the captured sound: where a tone falls silent and comes back, to the capture's 10 ms. The
    // server tells of a change only once its thread and ours have run, which a busy machine puts off by tens of
    // milliseconds: a stretch is then kept from a little later, never from earlier. The end of a recording tells whole
    // seconds.
    constexpr double Tone = 1000, Buffer = 0.015, Told = 0.1;
    const auto toSeconds = [&](MediaTime at) { return ToSeconds(at - start); };
    EXPECT_TRUE(capture->GetInaudibleStretches().empty());
    heard.clear();
    out->CreatePlayStream()->WriteSamples(MakeTone(Tone, 3));
    listen(0.8);
    pactl("set-sink-mute", "@DEFAULT_SINK@", "1");
    ASSERT_TRUE(countStretches(1, false));
    listen(0.5);
    pactl("set-sink-mute", "@DEFAULT_SINK@", "0");
    ASSERT_TRUE(countStretches(1, true));
    listen(0.8);
    const auto tone = FindTone(heard, Tone, 0.1);
    ASSERT_EQ(tone.size(), 2u);
    const SoundCapture::InaudibleStretch muted = capture->GetInaudibleStretches().front();
    const auto expectToldAfter = [&](double told, double heard) {
        EXPECT_GE(told, heard - Buffer);
        EXPECT_LE(told, heard + Told);
    };
    expectToldAfter(toSeconds(muted.Begin), tone.front().End);
    expectToldAfter(toSeconds(*muted.End), tone.back().Start);

    // Turned down below what is heard, then up again but not back: only the first counts.
    pactl("set-sink-volume", "@DEFAULT_SINK@", "10%");
    ASSERT_TRUE(countStretches(2, false));
    pactl("set-sink-volume", "@DEFAULT_SINK@", "60%");
    ASSERT_TRUE(countStretches(2, true));
    pactl("set-source-mute", "@DEFAULT_MONITOR@", "1");
    ASSERT_TRUE(countStretches(3, false));

    // After Stop nothing more is kept, and what was is still told.
    capture->Stop();
    pactl("set-source-mute", "@DEFAULT_MONITOR@", "0");
    pactl("set-sink-mute", "@DEFAULT_SINK@", "1");
    const auto stretches = capture->GetInaudibleStretches();
    ASSERT_EQ(stretches.size(), 3u);
    EXPECT_FALSE(stretches.back().End);
    for (size_t index = 1; index < stretches.size(); ++index)
        EXPECT_GE(stretches[index].Begin, *stretches[index - 1].End);

    // One that is inaudible when the capture opens is from its start.
    const auto another = SoundCapture::Create();
    another->Open();
    ASSERT_EQ(another->GetInaudibleStretches().size(), 1u);
    EXPECT_FALSE(another->GetInaudibleStretches().front().End);
}

// The sound that is played goes to the default output, and the capture records the monitor of the output that was
// the default when it opened: while another output is the default, such as headphones plugged in, the video is silent.
TEST_F(SoundDeviceTest, TheCaptureKeepsWhereAnotherOutputWasTheDefault)
{
    const auto pactl = [](Zorlin::List<Zorlin::String> arguments) {
        arguments.Insert(0, "pactl");
        const auto [exitCode, output] = Zorlin::Process::Run({.arguments = arguments, .isSilent = true});
        EXPECT_EQ(exitCode, 0) << arguments[1].std_str();
        return output.Trim();
    };
    const Zorlin::String recorded = pactl({"get-default-sink"});
    const Zorlin::String module = pactl({"load-module", "module-null-sink", "sink_name=headphones"});
    const Zorlin::ScopeGuard restore([&] {
        pactl({"set-default-sink", recorded});
        pactl({"unload-module", module});
    });
    const auto countStretches = [&](size_t count, bool isLastEnded) {
        return WaitUntil([&] {
            const auto stretches = capture->GetInaudibleStretches();
            return stretches.size() == count && stretches.back().End.has_value() == isLastEnded;
        });
    };
    heard.clear();
    pactl({"set-default-sink", "headphones"});
    out->CreatePlayStream()->WriteSamples(MakeTone(1000, 1));
    ASSERT_TRUE(countStretches(1, false)) << "another output is the default";
    listen(1.2);
    EXPECT_TRUE(FindTone(heard, 1000, 0.1).empty()) << "what is played is not recorded";
    pactl({"set-default-sink", recorded});
    ASSERT_TRUE(countStretches(1, true)) << "the recorded output is the default again";
}

TEST_F(SoundDeviceTest, LosingTheDeviceIsReported)
{
    const auto pactl = [](const char* command) {
        EXPECT_EQ(Zorlin::Process::Run({.arguments = {"pactl", command, "module-null-sink"}}).exitCode, 0);
    };
    pactl("unload-module");
    const Zorlin::ScopeGuard restore([&] { pactl("load-module"); });

    EXPECT_THROW(listen(10), HrException);
    EXPECT_THAT(SoundCapture::Create, ThrowsMessage<std::runtime_error>("faile to init audio: no outputs found"));
    const auto late = SoundOut::Create();
    EXPECT_THAT([&] { late->Open(); }, ThrowsMessage<HrException>(HasSubstr("CreateSourceVoice")));
    late->Stop();
}

TEST(SoundServer, AMissingOneIsReported)
{
    const std::string server = Zorlin::Process::GetEnvironmentVariable("PULSE_SERVER").value();
    const Zorlin::ScopeGuard restore([&] { setenv("PULSE_SERVER", server.c_str(), true); });
    setenv("PULSE_SERVER", "unix:/nonexistent", true);

    EXPECT_THAT([] { SoundOut::Create(); }, ThrowsMessage<HrException>(HasSubstr("Connection refused")));
    EXPECT_THROW(SoundCapture::Create(), HrException);
}

}
}

#include "Ostrel/Utility/HrException.h"
#include "QuillonLib/Capture/RecordingEncoder.h"
#include "Tests/Support/Basics/TemporaryFolder.h"
#include "Tests/Support/Basics/Wait.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Graphics/BitmapLock.h"
#include "ZorlinCore/Threads/ProgressInfo.h"

#include <gmock/gmock.h>

#include <cstring>
#include <filesystem>
#include <mutex>
#include <numeric>
#include <thread>

namespace Quillon {
namespace {

using namespace Ostrel;
using namespace std::chrono_literals;
using namespace Zorlin;
using Testing::WaitUntil;

// A window that never changes.
struct StillScreen final : ScreenCapture, ScreenCaptureTarget {
    SizeI GetSize() const override { return {2, 2}; }
    bool IsValid() override { return Exists; }
    void Nudge() override { }
    void Stop() override { IsCapturing = false; }
    void Start(std::shared_ptr<ScreenCaptureTarget>, FrameCallback callback) override
    {
        IsCapturing = true;
        if (Exists)
            callback({std::array<Pixel, 4>{}, GetSize(), MediaNow()});
    }

    std::atomic<bool> Exists = true;
    bool IsCapturing = false;
};

// An output that delivers nothing at all.
struct MuteOutput final : SoundCapture {
    void Open() override
    {
        if (IsBroken)
            throw std::runtime_error("no device");
    }
    PcmFormat GetMixFormat() const override { return MixerFormat; }
    void Start() override { }
    void Stop() override { }
    std::vector<Buffer> TakeBuffers() override
    {
        if (IsLost)
            throw std::runtime_error("ReadLoopbackCapture: The sound server has ended");
        return {};
    }
    std::vector<InaudibleStretch> GetInaudibleStretches() override { return {}; }

    bool IsBroken = false;
    std::atomic<bool> IsLost = false;
};

struct ListingWriter final : VideoFileWriter {
    void Open(const Path&) override { }
    int AddVideoStream(const VideoParams&) override { return 0; }
    int AddAudioStream(const PcmFormat&, const AudioParams&) override { return 1; }
    void BeginWriting() override { }
    void WriteVideoFrame(int, const Bitmap32& picture, MediaTime time) override
    {
        FramePositions.push_back(ToSeconds(time) * 30);
        FirstPixels.push_back(BitmapReadLock(picture).Pixels()[0]);
        ++FrameCount;
        std::function<void()> onFrame;
        {
            const std::scoped_lock lock(m_onFrameMutex);
            onFrame = OnFrame;
        }
        onFrame();
    }
    void WriteAudioSamples(int, std::span<const std::byte> bytes, MediaTime time) override
    {
        SoundEnd = time + MixerFormat.GetDuration(bytes.size());
        const auto first = static_cast<size_t>(std::llround(ToSeconds(time) * MixerFormat.SampleRate));
        Sound.resize(std::max(Sound.size(), first + bytes.size() / sizeof(float)));
        std::memcpy(Sound.data() + first, bytes.data(), bytes.size());
    }
    void Finalize() override
    {
        OnFinalize();
        IsFinalized = true;
    }

    // Changes what the frames after this one do, while the encoder's thread writes them.
    void SetOnFrame(std::function<void()> onFrame)
    {
        const std::scoped_lock lock(m_onFrameMutex);
        OnFrame = std::move(onFrame);
    }

    std::function<void()> OnFrame = [] {};
    std::function<void()> OnFinalize = [] {};
    std::vector<double> FramePositions;
    std::vector<Pixel> FirstPixels;
    std::atomic<int> FrameCount = 0;
    MediaTime SoundEnd{};
    /// Where the sound lies in the video, at the mixer's rate.
    std::vector<float> Sound;
    bool IsFinalized = false;

private:
    std::mutex m_onFrameMutex;
};

class RecordingEncoderTest : public testing::Test {
protected:
    void start()
    {
        encoder.emplace(
            RecordingEncoder::Devices{screen, screen, sound, writer}, RecordingEncoder::Output{file}, progress);
        encoder->WaitUntilReady();
    }

    void expectFailure(const char* message)
    {
        ASSERT_TRUE(WaitUntil([&] { return progress.IsCanceled(); }));
        encoder->Finish();
        EXPECT_EQ(encoder->GetError(), message);
        EXPECT_EQ(Testing::ReadFile(file), "earlier");
    }

    // The sound that was written at that time in the video.
    float soundAt(MediaTime time) const
    {
        return writer->Sound.at(static_cast<size_t>(ToSeconds(time) * MixerFormat.SampleRate));
    }

    // Steps larger than this are clicks; those of the test's fades are ten times smaller.
    void expectNoStep(MediaTime from, MediaTime length) const
    {
        const auto kept = std::span(writer->Sound)
                              .subspan(static_cast<size_t>(ToSeconds(from) * MixerFormat.SampleRate) + 1,
                                  static_cast<size_t>(ToSeconds(length) * MixerFormat.SampleRate) - 2);
        const auto step = std::ranges::adjacent_find(kept, [](float a, float b) { return std::abs(b - a) > 0.002f; });
        EXPECT_EQ(step, kept.end()) << "a step at " << (step - kept.begin());
    }

    const Testing::TemporaryFolder folder;
    const std::string file = folder.Write("video.mp4", "earlier");
    std::shared_ptr<StillScreen> screen = std::make_shared<StillScreen>();
    std::shared_ptr<MuteOutput> sound = std::make_shared<MuteOutput>();
    std::shared_ptr<ListingWriter> writer = std::make_shared<ListingWriter>();
    ProgressInfo progress;
    std::optional<RecordingEncoder> encoder;
};

// Frames are late once even the longest wait for their pictures is over.
TEST_F(RecordingEncoderTest, RepeatsAStillPictureOnTheGridSkipsLateFramesAndFillsInSilence)
{
    writer->OnFrame = [&] {
        if (writer->FrameCount == 5)
            std::this_thread::sleep_for(GrabbedFrames::MaxAllowance + 200ms);
    };
    start();
    ASSERT_TRUE(WaitUntil([&] { return writer->FrameCount >= 15; }));
    encoder->Finish();

    const auto& positions = writer->FramePositions;
    for (const double position : positions)
        EXPECT_NEAR(position, std::round(position), 0.001);
    EXPECT_EQ(std::ranges::adjacent_find(positions, std::greater_equal()), positions.end());
    EXPECT_GT(positions[5] - positions[4], 5.5);
    EXPECT_LE(positions.back() / 30, ToSeconds(MediaNow() - encoder->GetStartTime()));
    EXPECT_NEAR(ToSeconds(writer->SoundEnd), (positions.back() + 1) / 30, 0.001);
    EXPECT_TRUE(writer->IsFinalized);
    EXPECT_FALSE(screen->IsCapturing);
    EXPECT_EQ(*progress.GetMessage(), "動画ファイルの書き出し中");
}

TEST_F(RecordingEncoderTest, WritesNothingWhileTheClockIsHeldAndGoesOnWhereItStopped)
{
    const auto clock = std::make_shared<VideoClock>();
    encoder.emplace(RecordingEncoder::Devices{screen, screen, sound, writer},
        RecordingEncoder::Output{.File = file, .Clock = clock}, progress);
    encoder->WaitUntilReady();
    ASSERT_TRUE(WaitUntil([&] { return writer->FrameCount >= 5; }));
    clock->Hold(MediaNow());
    const int framesBefore = writer->FrameCount;
    std::this_thread::sleep_for(300ms);
    EXPECT_LE(writer->FrameCount, framesBefore + 1);
    clock->Resume(MediaNow());
    ASSERT_TRUE(WaitUntil([&] { return writer->FrameCount >= framesBefore + 10; }));
    encoder->Finish();

    const auto& positions = writer->FramePositions;
    EXPECT_EQ(std::ranges::adjacent_find(positions, [](double a, double b) { return b - a > 1.5; }), positions.end());
    EXPECT_LE(positions.back() / 30, ToSeconds(MediaNow() - encoder->GetStartTime() - clock->GetHeldTime()));
    EXPECT_NEAR(ToSeconds(writer->SoundEnd), (positions.back() + 1) / 30, 0.001);
}

// A window that changes every 10 ms, each picture of which comes `Delay` after its grab, as on a slow machine. A
// capture that stalls after one grab, as on a busy machine, grabs nothing more until that picture has come. A
// picture's blue and green are its number.
struct LateScreen final : ScreenCapture, ScreenCaptureTarget {
    static constexpr MediaTime GrabInterval = 10ms;

    struct Stall {
        size_t After;
        MediaTime Length;
    };

    explicit LateScreen(MediaTime delay, std::optional<Stall> stall = {})
        : Delay(delay)
        , m_stall(stall)
    {
    }

    SizeI GetSize() const override { return {1, 1}; }
    bool IsValid() override { return true; }
    void Nudge() override { }
    void Start(std::shared_ptr<ScreenCaptureTarget>, FrameCallback callback) override
    {
        m_thread = std::jthread([this, callback = std::move(callback)](const std::stop_token& stop) {
            for (auto next = std::chrono::steady_clock::now(); !stop.stop_requested();) {
                grab();
                if (m_stall && Grabs.size() == m_stall->After + 1)
                    std::this_thread::sleep_for(m_stall->Length);
                deliverBefore(MediaNow() - Delay, callback);
                next = std::max(next + GrabInterval, std::chrono::steady_clock::now());
                std::this_thread::sleep_until(next);
            }
        });
    }
    void Stop() override { m_thread = {}; }

    // Where each picture was grabbed, by its number. Once the capture has stopped.
    std::vector<MediaTime> Grabs;
    const MediaTime Delay;

private:
    void grab() { Grabs.push_back(MediaNow()); }

    void deliverBefore(MediaTime time, const FrameCallback& callback)
    {
        for (; m_delivered < Grabs.size() && Grabs[m_delivered] <= time; ++m_delivered) {
            const std::array pixels{Pixel{.b = static_cast<uint8_t>(m_delivered % 256),
                .g = static_cast<uint8_t>(m_delivered / 256),
                .r = 0,
                .a = 255}};
            callback({pixels, GetSize(), Grabs[m_delivered]});
        }
    }

    const std::optional<Stall> m_stall;
    size_t m_delivered = 0;
    std::jthread m_thread;
};

TEST_F(RecordingEncoderTest, ShowsEachPictureFromItsGrabNotFromWhenItCame)
{
    const auto late = std::make_shared<LateScreen>(60ms);
    encoder.emplace(RecordingEncoder::Devices{late, late, sound, writer}, RecordingEncoder::Output{file}, progress);
    encoder->WaitUntilReady();
    ASSERT_TRUE(WaitUntil([&] { return writer->FrameCount >= 30; }));
    encoder->Finish();

    // The video begins with the first picture, and no slot shows a picture grabbed after it. Mostly a slot shows the
    // last picture grabbed before it, or one close to it where a busy machine took longer to deliver it.
    ASSERT_FALSE(writer->FirstPixels.empty());
    EXPECT_EQ(writer->FirstPixels[0].b, 0);
    std::vector<double> ages;
    for (size_t slot = 0; slot < writer->FramePositions.size(); ++slot) {
        const Pixel shown = writer->FirstPixels[slot];
        const MediaTime grab = late->Grabs.at(shown.b + shown.g * 256u) - encoder->GetStartTime();
        const double age = writer->FramePositions[slot] / 30 - ToSeconds(grab);
        if (slot > 0) {
            EXPECT_GE(age, 0) << slot;
        }
        ages.push_back(age);
    }
    std::ranges::nth_element(ages, ages.begin() + static_cast<ptrdiff_t>(ages.size() / 2));
    EXPECT_LT(ages[ages.size() / 2], ToSeconds(late->Delay) / 2);
}

// A picture that came late makes the encoder wait long for those after it, until it no longer counts among the
// latest. The frames that the shorter wait then lets through are all written, none skipped.
TEST_F(RecordingEncoderTest, WritesEveryFrameWhenTheWaitForPicturesShrinks)
{
    const auto late = std::make_shared<LateScreen>(0ms, LateScreen::Stall{.After = 20, .Length = 240ms});
    encoder.emplace(RecordingEncoder::Devices{late, late, sound, writer}, RecordingEncoder::Output{file}, progress);
    encoder->WaitUntilReady();
    ASSERT_TRUE(WaitUntil([&] { return writer->FrameCount >= 45; }));
    encoder->Finish();

    std::vector<long> frames;
    std::ranges::transform(
        writer->FramePositions, std::back_inserter(frames), [](double at) { return std::lround(at); });
    std::vector<long> everyFrame(frames.size());
    std::iota(everyFrame.begin(), everyFrame.end(), 0);
    EXPECT_EQ(frames, everyFrame);
}

// Sound that plays on through a hold, as that of another program does, in buffers of 10 ms that are all there at once.
struct SteadyOutput final : SoundCapture {
    void Open() override { }
    PcmFormat GetMixFormat() const override { return MixerFormat; }
    void Start() override { }
    void Stop() override { }
    std::vector<Buffer> TakeBuffers() override
    {
        if (std::exchange(IsTaken, true))
            return {};
        const std::vector<float> samples(MixerFormat.GetByteCount(10ms) / sizeof(float), Level);
        const auto bytes = std::as_bytes(std::span(samples));
        std::vector<Buffer> buffers;
        for (MediaTime time = Time; time < Time + Length; time += 10ms)
            buffers.push_back({{bytes.begin(), bytes.end()}, time});
        return buffers;
    }
    std::vector<InaudibleStretch> GetInaudibleStretches() override { return {}; }

    static constexpr float Level = 0.5f;
    MediaTime Time;
    MediaTime Length = 300ms;
    bool IsTaken = false;
};

TEST_F(RecordingEncoderTest, TheSoundFadesOutBeforeAHoldAndInAfterItWithoutAStep)
{
    const auto steady = std::make_shared<SteadyOutput>();
    steady->Time = MediaNow();
    const auto clock = std::make_shared<VideoClock>(steady->Time);
    clock->Hold(steady->Time + 100ms);
    clock->Resume(steady->Time + 200ms);
    encoder.emplace(RecordingEncoder::Devices{screen, screen, steady, writer},
        RecordingEncoder::Output{.File = file, .Clock = clock}, progress);
    encoder->WaitUntilReady();
    // Past the sound's 200 ms in the video.
    ASSERT_TRUE(WaitUntil([&] { return writer->FrameCount >= 12; }));
    encoder->Finish();

    // 200 ms are kept, from where the picture's latency puts them; the join is half way.
    const MediaTime first = RecordingEncoder::PictureLatency, join = first + 100ms;
    EXPECT_FLOAT_EQ(soundAt(first + 50ms), SteadyOutput::Level);
    EXPECT_NEAR(soundAt(join - 1ms), 0, SteadyOutput::Level / 5);
    EXPECT_NEAR(soundAt(join), 0, SteadyOutput::Level / 100);
    EXPECT_FLOAT_EQ(soundAt(join + 50ms), SteadyOutput::Level);
    expectNoStep(first, 200ms);
}

// With the mixer 200 ms ahead of the output and other programs' sound not moved, what those played in the last 200 ms
// of a hold belongs where the picture after the hold begins: it is added to the 200 ms of the mixer's sound before the
// hold, which reaches the output during the hold. It fades in, and goes on into the sound after the hold unbroken.
TEST_F(RecordingEncoderTest, OtherProgramsSoundFromTheEndOfAHoldGoesWhereThePictureGoesOnWithoutAStep)
{
    const auto steady = std::make_shared<SteadyOutput>();
    steady->Time = MediaNow();
    steady->Length = 1s;
    const auto clock = std::make_shared<VideoClock>(steady->Time);
    clock->Hold(steady->Time + 100ms);
    clock->Resume(steady->Time + 500ms);
    encoder.emplace(RecordingEncoder::Devices{screen, screen, steady, writer},
        RecordingEncoder::Output{.File = file, .MixerLatency = 200ms, .Clock = clock}, progress);
    encoder->WaitUntilReady();
    ASSERT_TRUE(WaitUntil([&] { return writer->FrameCount >= 21; }));
    encoder->Finish();

    // Mixed 200 ms before it was captured, the sound from 100 ms before the start to the hold, then after the hold.
    const MediaTime first = RecordingEncoder::PictureLatency, added = first + 100ms, join = added + 200ms;
    EXPECT_FLOAT_EQ(soundAt(added - 1ms), SteadyOutput::Level);
    EXPECT_FLOAT_EQ(soundAt(added + 100ms), 2 * SteadyOutput::Level);
    EXPECT_FLOAT_EQ(soundAt(join + 100ms), SteadyOutput::Level);
    expectNoStep(first, 600ms);
}

// With the mixer 200 ms ahead, as above: a hold at the very start of the recording, two holds closer to each other than
// the 200 ms that are laid over, and a hold shorter than that. No step anywhere, no gap, and no captured sound left out
// or laid over twice.
struct CloseHolds {
    const char* Name;
    std::vector<std::pair<MediaTime, MediaTime>> Holds;
};

void PrintTo(const CloseHolds& holds, std::ostream* stream)
{
    *stream << holds.Name;
}

class RecordingEncoderHoldsTest : public RecordingEncoderTest, public testing::WithParamInterface<CloseHolds> { };

TEST_P(RecordingEncoderHoldsTest, LaysTheEndsOfHoldsOverTheSoundWithoutAStepOrAGap)
{
    const auto steady = std::make_shared<SteadyOutput>();
    steady->Time = MediaNow();
    steady->Length = 1s;
    const auto clock = std::make_shared<VideoClock>(steady->Time);
    MediaTime held{};
    for (const auto& [begin, end] : GetParam().Holds) {
        clock->Hold(steady->Time + begin);
        clock->Resume(steady->Time + end);
        held += end - begin;
    }
    encoder.emplace(RecordingEncoder::Devices{screen, screen, steady, writer},
        RecordingEncoder::Output{.File = file, .MixerLatency = 200ms, .Clock = clock}, progress);
    encoder->WaitUntilReady();
    ASSERT_TRUE(WaitUntil([&] { return writer->FrameCount >= 36; }));
    encoder->Finish();

    // The sound kept runs from where the picture's latency puts the first of it to the end of what was captured.
    const MediaTime first = RecordingEncoder::PictureLatency, end = first + steady->Length - held;
    expectNoStep(first, end - first);
    for (MediaTime time = first + 11ms; time < end - 1ms; time += 1ms)
        EXPECT_GE(soundAt(time), SteadyOutput::Level * 0.99f) << ToSeconds(time);
    EXPECT_EQ(soundAt(end + 1ms), 0);

    // Each sample that was captured is heard once, but for what a hold holds before its last 200 ms; the fade out
    // before a hold and the fade in of what is laid over take half of 10 ms each.
    MediaTime heard = steady->Length;
    for (const auto& [begin, end] : GetParam().Holds)
        heard -= std::max(MediaTime::zero(), end - begin - 200ms) + 10ms;
    const double sum = std::reduce(writer->Sound.begin(), writer->Sound.end(), 0.0);
    EXPECT_NEAR(sum / SteadyOutput::Level / MixerFormat.SampleRate, ToSeconds(heard), 0.001);
}

INSTANTIATE_TEST_SUITE_P(Holds, RecordingEncoderHoldsTest,
    testing::Values(CloseHolds{"AtTheStart", {{0ms, 300ms}}},
        CloseHolds{"CloserThanWhatIsLaidOver", {{200ms, 400ms}, {500ms, 650ms}}},
        CloseHolds{"Short", {{200ms, 280ms}}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(RecordingEncoderTest, AWindowThatGoesBeforeItsFirstPictureIsAFailure)
{
    screen->Exists = false;
    start();
    expectFailure("Lost Capture Window");
}

TEST_F(RecordingEncoderTest, AWindowThatGoesAfterACancellationIsNone)
{
    start();
    progress.Cancel();
    screen->Exists = false;
    ASSERT_TRUE(WaitUntil([&] { return progress.GetMessage() != nullptr; }));
    encoder->Finish();
    EXPECT_EQ(encoder->GetError(), "");
    EXPECT_TRUE(writer->IsFinalized);
}

TEST_F(RecordingEncoderTest, ACancelledRecordingGoesBesideTheEarlierFiles)
{
    const std::string cancelledBefore = folder.Write("video (中断 1).mp4", "earlier");
    // A name that seems free to a check, and is still taken.
    const std::string dangling = folder.GetPath() + "/video (中断 2).mp4";
    std::filesystem::create_symlink("nowhere", dangling);
    start();
    progress.Cancel();
    encoder->Finish();
    EXPECT_EQ(encoder->GetError(), "");
    EXPECT_EQ(Testing::ReadFile(file), "earlier");
    EXPECT_EQ(Testing::ReadFile(cancelledBefore), "earlier");
    EXPECT_TRUE(std::filesystem::is_symlink(dangling));
    EXPECT_EQ(encoder->GetSavedPart(), FileSystem::GetCanonicalPath(folder.GetPath()) / "video (中断 3).mp4");
    EXPECT_TRUE(FileSystem::IsFile(encoder->GetSavedPart()));
}

TEST_F(RecordingEncoderTest, WhatEndsARecordingEarlyKeepsWhatItRecordedBesideTheChosenName)
{
    struct Case {
        const char* fault;
        std::function<void(StillScreen&, MuteOutput&, ListingWriter&)> strike;
        RecordingStop stop;
        const char* error;
    };
    const Case cases[] = {
        {"window", [](auto& window, auto&, auto&) { window.Exists = false; }, RecordingStop::ProgramEnded,
            "Lost Capture Window"},
        {"sound server", [](auto&, auto& output, auto&) { output.IsLost = true; }, RecordingStop::SoundServerLost,
            "ReadLoopbackCapture: The sound server has ended"},
        {"full disk",
            [](auto&, auto&, auto& file) { file.SetOnFrame([] { throw HrException(ENOSPC, "WriteSample"); }); },
            RecordingStop::DiskFull, "No space left on device"},
        {"foreign exception", [](auto&, auto&, auto& file) { file.SetOnFrame([] { throw 1; }); }, RecordingStop::Failed,
            "Unknown error at video capture"},
    };
    FileSystem::RemoveFile(file);
    for (const Case& fault : cases) {
        SCOPED_TRACE(fault.fault);
        writer = std::make_shared<ListingWriter>();
        screen = std::make_shared<StillScreen>();
        sound = std::make_shared<MuteOutput>();
        progress.Reset();
        start();
        ASSERT_TRUE(WaitUntil([&] { return writer->FrameCount >= 3; }));
        fault.strike(*screen, *sound, *writer);
        ASSERT_TRUE(WaitUntil([&] { return progress.IsCanceled(); }));
        encoder->Finish();

        EXPECT_EQ(encoder->GetStop(), fault.stop);
        EXPECT_THAT(encoder->GetError(), testing::EndsWith(fault.error));
        EXPECT_TRUE(writer->IsFinalized);
        EXPECT_FALSE(FileSystem::Exists(file));
        EXPECT_EQ(encoder->GetSavedPart().GetFileName(), "video (中断 1).mp4");
        FileSystem::RemoveFile(encoder->GetSavedPart());
    }
}

TEST_F(RecordingEncoderTest, APreviewThatFailsIsNotKept)
{
    encoder.emplace(RecordingEncoder::Devices{screen, screen, sound, writer},
        RecordingEncoder::Output{.File = file, .KeepsEarlierFile = false}, progress);
    encoder->WaitUntilReady();
    ASSERT_TRUE(WaitUntil([&] { return writer->FrameCount >= 3; }));
    screen->Exists = false;
    expectFailure("Lost Capture Window");
    EXPECT_TRUE(encoder->GetSavedPart().IsEmpty());
}

TEST_F(RecordingEncoderTest, AForeignExceptionBeforeAnyPictureLeavesAnError)
{
    writer->OnFrame = [] { throw 1; };
    start();
    expectFailure("Unknown error at video capture");
}

TEST_F(RecordingEncoderTest, AFailureToFinalizeIsAnError)
{
    writer->OnFinalize = [] { throw std::runtime_error("disk full"); };
    start();
    encoder->Finish();
    expectFailure("disk full");
}

TEST_F(RecordingEncoderTest, ASoundCaptureThatDoesNotOpenStopsTheWindowCapture)
{
    sound->IsBroken = true;
    EXPECT_THROW(start(), std::runtime_error);
    EXPECT_FALSE(screen->IsCapturing);
}

}
}

/*
 * Writes MP4 files with VideoFileWriter and checks them with media tools, with VideoFileReader or
 * with both. The fixture opens the file, adds a picture and a sound stream and begins writing; a
 * test then hands over frames and sound with their times, and must finalize the writer before the
 * file is read. Frames are told apart by colour within a tolerance, since the encoding is lossy.
 */
#include "Ostrel/Utility/HrException.h"
#include "Ostrel/Video/EncoderSwitches.h"
#include "Ostrel/Video/VideoFileReader.h"
#include "Ostrel/Video/VideoFileWriter.h"
#include "Tests/Support/Basics/HugeFiles.h"
#include "Tests/Support/Basics/TemporaryFolder.h"
#include "Tests/Support/Media/MediaTools.h"
#include "Tests/Support/Media/Sounds.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Graphics/Bitmap32.h"
#include "ZorlinCore/Graphics/BitmapLock.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <thread>

namespace Ostrel {
namespace {

using namespace std::chrono_literals;
using namespace Testing;
using namespace Zorlin;
using testing::HasSubstr;
using testing::ThrowsMessage;

// The width is no multiple of the converters' vector size.
constexpr SizeI Size{70, 48};
// Blue comes first in a Pixel, as in the bgra frame that is compared below, so 240 here is the
// red.
constexpr Pixel Orange{20, 130, 240, 255};
constexpr Pixel Blue{220, 60, 30, 255};

MediaTime GetFrameTime(int index)
{
    // Multiplying before dividing leaves one rounding at most: frame 30 falls on exactly 1 s, and
    // errors do not add up over a long file.
    return MediaTime(1s) * index / 30;
}

// A grey that tells a frame from the 24 before and after it.
Pixel GetFrameColour(int index)
{
    // Runs from 0 to 240 and starts again, so frame 26 has level 10. Neighbouring levels lie 10
    // apart, more than twice the 3 that IsColour lets pass, so one frame cannot be taken for the
    // next.
    const auto level = static_cast<uint8_t>(index % 25 * 10);
    return {level, level, level, 255};
}

Pixel GetPixel(const Bitmap32& bitmap, int x, int y)
{
    return BitmapReadLock(bitmap).Row(y)[x];
}

MATCHER_P(IsColour, expected, "")
{
    return std::max({std::abs(arg.r - expected.r), std::abs(arg.g - expected.g), std::abs(arg.b - expected.b)}) <= 3
        && arg.a == 255;
}

class VideoFileTest : public testing::Test {
protected:
    void beginWriting()
    {
        writer->Open(path);
        video = writer->AddVideoStream({.Width = Size.width, .Height = Size.height, .Bitrate = 2'000'000});
        audio = writer->AddAudioStream(MixerFormat, {.Format = {.Channels = 2}, .Bitrate = 128'000});
        writer->BeginWriting();
    }

    void writeSound(const Samples& samples, MediaTime time)
    {
        writer->WriteAudioSamples(audio, std::as_bytes(std::span(samples)), time);
    }

    void writeNumberedFrames(int count)
    {
        beginWriting();
        for (int index = 0; index < count; ++index)
            writer->WriteVideoFrame(video, Bitmap32(Size, GetFrameColour(index)), GetFrameTime(index));
        writer->Finalize();
    }

    TemporaryFolder folder;
    // The Japanese letters, space, colon and %d must be taken literally, not as a protocol or a
    // number pattern.
    std::string path = folder / "動画: 1%d.mp4";
    std::shared_ptr<VideoFileWriter> writer = VideoFileWriter::Create();
    int video = -1;
    int audio = -1;
};

TEST_F(VideoFileTest, IsAnOrdinaryMp4UprightAndTrueInColour)
{
    // Orange above, blue below: a picture stored upside down would swap them, and swapped red and
    // blue channels would match neither.
    Bitmap32 picture(Size, Blue);
    picture.CopyBitmap(Bitmap32({Size.width, Size.height / 2}, Orange), {0, 0});
    beginWriting();
    for (int index = 0; index < 60; ++index)
        writer->WriteVideoFrame(video, picture, GetFrameTime(index));
    writeSound(MakeTone(1000, 2), 0s);
    writer->Finalize();

    const auto videoStream = ProbeStream(path, "video");
    for (const auto& [key, value] : {std::pair{"codec_name", "h264"}, {"pix_fmt", "yuv420p"}, {"color_space", "bt709"},
             {"color_range", "tv"}, {"avg_frame_rate", "30/1"}, {"nb_frames", "60"}, {"duration", "2.000000"}})
        EXPECT_EQ(videoStream.GetString(key, ""), value) << key;
    const auto audioStream = ProbeStream(path, "audio");
    for (const auto& [key, value] : {std::pair{"codec_name", "aac"}, {"sample_rate", "44100"},
             {"channel_layout", "stereo"}, {"duration", "2.000000"}})
        EXPECT_EQ(audioStream.GetString(key, ""), value) << key;
    const std::string bytes = ReadFile(path);
    // The index stands ahead of the media data, so that a player can start before it has the whole
    // file.
    EXPECT_LT(bytes.find("moov"), bytes.find("mdat"));
    EXPECT_NEAR(MeasureAmplitude(DecodeSound(path), 1000, 0.5, 1.5), 0.25, 0.01);

    // Decoded by another program, so that two faults of ours cannot cancel out.
    std::filesystem::copy(path, folder / "copy.mp4");
    RunFFmpeg("-i " + folder / "copy.mp4" + " -frames:v 1 -sws_flags +accurate_rnd -pix_fmt bgra -f rawvideo",
        folder / "frame");
    const std::string frame = ReadFile(folder / "frame");
    const std::span pixels(reinterpret_cast<const Pixel*>(frame.data()), frame.size() / sizeof(Pixel));
    EXPECT_THAT(pixels.front(), IsColour(Orange));
    EXPECT_THAT(pixels.back(), IsColour(Blue));

    Bitmap32 read;
    VideoFileReader::FrameInfo info;
    VideoFileReader::Create(path)->GetFrame(read, 1, info);
    ASSERT_EQ(read.GetSize(), Size);
    EXPECT_THAT(GetPixel(read, 0, 0), IsColour(Orange));
    EXPECT_THAT(GetPixel(read, Size.width - 1, Size.height - 1), IsColour(Blue));
}

TEST_F(VideoFileTest, ReadsEveryFrameInAnyOrderFromTwoThreads)
{
    constexpr int FrameCount = 300;
    writeNumberedFrames(FrameCount);
    const auto reader = VideoFileReader::Create(path);
    // Visits each frame once, as a stride without a common factor with 300 does: 163 gives 0, 163,
    // 26, 189 and so on, and 299 gives 0, 299, 298, which is backwards.
    const auto readAll = [&](int stride) {
        Bitmap32 bitmap;
        VideoFileReader::FrameInfo info;
        for (int step = 0; step < FrameCount; ++step) {
            const int index = step * stride % FrameCount;
            // Asks up to 10 ms before or after the frame's own time, less than half of its 33 ms,
            // so the reader must give the nearest frame and not simply the last one begun.
            reader->GetFrame(bitmap, index / 30.0 + (step % 3 - 1) * 0.01, info);
            ASSERT_NEAR(info.Time, index / 30.0, 0.001);
            ASSERT_FALSE(info.IsEndOfStream);
            ASSERT_THAT(GetPixel(bitmap, 30, 20), IsColour(GetFrameColour(index))) << index;
        }
    };
    readAll(1);
    // Runs alongside the pass below on the same reader. Declared after all that it uses, it is
    // joined before any of that is destroyed.
    const std::jthread backwards(readAll, FrameCount - 1);
    readAll(163);
}

TEST_F(VideoFileTest, GivesTheLastFrameAtAndPastTheEnd)
{
    writeNumberedFrames(20);
    const auto reader = VideoFileReader::Create(path);
    Bitmap32 bitmap;
    VideoFileReader::FrameInfo info;
    // Frame 19 lasts until 20/30 s, so that time is already the end. The first request jumps far
    // past it with a reader that has given no frame yet.
    for (const double time : {1e9, 20 / 30.0, 3.0}) {
        reader->GetFrame(bitmap, time, info);
        EXPECT_TRUE(info.IsEndOfStream);
        EXPECT_THAT(GetPixel(bitmap, 0, 0), IsColour(GetFrameColour(19)));
    }
    reader->GetFrame(bitmap, -1, info);
    EXPECT_FALSE(info.IsEndOfStream);
    EXPECT_EQ(info.Time, 0);
}

TEST_F(VideoFileTest, DisplaySizeFollowsThePixelShape)
{
    // The display size only grows: 2/1 widens 64 to 128, while 2/3 keeps the width and raises 32
    // to 32 * 3 / 2 = 48.
    for (const auto& [shape, expected] : {std::pair{"2/1", SizeI{128, 32}}, {"2/3", SizeI{64, 48}}}) {
        RunFFmpeg(String::Format("-f lavfi -i color=s=64x32:d=0.1 -vf setsar={}", shape), folder / "a.mp4");
        const auto reader = VideoFileReader::Create(folder / "a.mp4");
        EXPECT_EQ((SizeI{reader->GetWidth(), reader->GetHeight()}), (SizeI{64, 32}));
        EXPECT_EQ((SizeI{reader->GetDisplayWidth(), reader->GetDisplayHeight()}), expected);
    }
}

TEST_F(VideoFileTest, GapsInTheSoundBecomeSilenceAndOverlapsAreDropped)
{
    beginWriting();
    writeSound(MakeTone(1000, 0.5), 300ms);
    writeSound(MakeTone(2000, 0.5), 2s);
    writeSound(MakeTone(3000, 0.5), 2300ms);
    writer->Finalize();

    const Samples sound = DecodeSound(path);
    // The third tone is written at 2.3 s, while the second lasts until 2.5 s. Its first 200 ms are
    // dropped rather than moved, so it is heard from 2.5 to 2.8 s.
    for (const auto [frequency, start, end] : {std::array{1000.0, 0.3, 0.8}, {2000, 2, 2.5}, {3000, 2.5, 2.8}}) {
        const auto spans = FindTone(sound, frequency, 0.125);
        ASSERT_EQ(spans.size(), 1u) << frequency;
        EXPECT_NEAR(spans[0].Start, start, 0.011);
        EXPECT_NEAR(spans[0].End, end, 0.011);
    }
}

TEST_F(VideoFileTest, FlashAndBeepStayTogetherAfterTenMinutesOfADriftingDevice)
{
    constexpr int FlashFrame = 10 * 60 * 30;
    // One sample too many for each frame: unchecked, the sound would be 375 ms late.
    const Samples silence(1601);
    const Samples beep = MakeTone(1000, 1601 / 48'000.0);
    const Bitmap32 black(Size);
    const Bitmap32 flash(Size, Orange);
    beginWriting();
    // Ten frames follow the flash. Were it the last, the reader would give it for any later time
    // too, and a late beep would go unnoticed.
    for (int index = 0; index < FlashFrame + 10; ++index) {
        // Frames 500, 1500 and so on up to 17500 are left out, so the flash stays at 600 s only if
        // frames are placed by their times and not by their number.
        const bool isSkipped = index % 1000 == 500;
        if (!isSkipped)
            writer->WriteVideoFrame(video, index == FlashFrame ? flash : black, GetFrameTime(index));
        writeSound(index == FlashFrame ? beep : silence, GetFrameTime(index));
    }
    writer->Finalize();

    const auto beeps = FindTone(DecodeSound(path), 1000, 0.125);
    ASSERT_EQ(beeps.size(), 1u);
    Bitmap32 bitmap;
    VideoFileReader::FrameInfo info;
    VideoFileReader::Create(path)->GetFrame(bitmap, beeps[0].Start, info);
    EXPECT_NEAR(info.Time, 600, 0.001);
    EXPECT_THAT(GetPixel(bitmap, 0, 0), IsColour(Orange));
}

TEST_F(VideoFileTest, RefusesBadFilesAndParameters)
{
    writeNumberedFrames(30);
    WriteWav(folder / "sound.wav", Samples(100));
    for (const auto& bad : {folder / "missing.mp4", folder.Write("empty.mp4", ""), folder.Write("text.mp4", "text"),
             folder.Write("cut.mp4", ReadFile(path).substr(0, 300)), folder / "sound.wav"})
        EXPECT_THROW(VideoFileReader::Create(bad), HrException) << bad;

    const auto other = VideoFileWriter::Create();
    EXPECT_THAT([&] { other->Open(folder / "missing/a.mp4"); }, ThrowsMessage<HrException>(HasSubstr("No such file")));
    other->Open(folder / "other.mp4");
    EXPECT_THROW(other->AddVideoStream({.Width = 71, .Height = 48}), HrException);
    EXPECT_THAT([&] { other->AddAudioStream(MixerFormat, {.Format = {.SampleRate = 12'345}}); },
        ThrowsMessage<HrException>(HasSubstr("InvalidExportAudioFormat")));
}

TEST_F(VideoFileTest, FollowsTheUsersEncoderSwitches)
{
    EXPECT_FALSE(EncoderSwitches::Load(folder.Write("bad.txt", "hardware = ")).Hardware);
    // A file far longer than any switches is damage too, and is not read.
    WriteHugeFile(folder / "huge.txt", "hardware = true\n");
    EXPECT_LT(
        MeasurePeakMegabytes([&] { EXPECT_FALSE(EncoderSwitches::Load(Path(folder / "huge.txt")).Hardware); }), 32);

    // Where there is no graphics card to encode on, the file is written all the same.
    const Path switches = EncoderSwitches::GetUserFile();
    FileSystem::WriteAtomically(switches, "hardware = true\nlow_latency = true\ndisable_throttling = true\n");
    const auto [hardware, lowLatency, disableThrottling] = EncoderSwitches::Load(switches);
    EXPECT_TRUE(hardware && lowLatency && disableThrottling);
    writeNumberedFrames(30);
    // The switches are the user's and do not belong to this test's folder, so left there they
    // would reach later writers.
    FileSystem::RemoveFile(switches);
    EXPECT_EQ(ProbeStream(path, "video").GetString("nb_frames", ""), "30");
}

}
}

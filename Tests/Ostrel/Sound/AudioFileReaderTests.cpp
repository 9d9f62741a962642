/*
 * Checks AudioFileReader on sounds that are mostly made on the spot, by FFmpeg or WriteWav, in a
 * temporary folder. The reader is created for a path and, if wanted, an output format; after that,
 * repeated calls of ReadSample append decoded bytes to a stream and report the time and the end.
 * Some tests drive that loop themselves, others go through DecodeSound and measure the samples.
 * The rest give it files that cannot be decoded and look for the failing step or the reason in the
 * HrException.
 */
#include "Ostrel/Sound/AudioFileReader.h"
#include "Ostrel/Utility/HrException.h"
#include "Tests/Support/Basics/HugeFiles.h"
#include "Tests/Support/Basics/TemporaryFolder.h"
#include "Tests/Support/Media/MediaTools.h"
#include "Tests/Support/Media/Sounds.h"
#include "ZorlinCore/Files/MemoryStream.h"
#include "ZorlinCore/Files/Path.h"
#include "ZorlinCore/Threads/Process.h"

#include <filesystem>
#include <gmock/gmock.h>

namespace Ostrel {
namespace {

using namespace Testing;
using testing::HasSubstr;
using testing::ThrowsMessage;

// A 1000 Hz tone of amplitude 0.5, the same in both channels, two seconds long; the measurements
// below expect these numbers.
const std::string StereoTone = "-f lavfi -i aevalsrc=0.5*sin(2*PI*1000*t)|0.5*sin(2*PI*1000*t):s=44100:d=2";

TEST(AudioFileReader, DecodesEveryKindOfFileToItsLengthPitchAndLoudness)
{
    const TemporaryFolder folder;
    // The first name has a space, a letter outside ASCII, and a colon and "%d", which FFmpeg can
    // take for a protocol and a numbered pattern. It must be used as a plain path.
    for (const char* name : {"音 a:b%d.wav", "a.mp3", "a.m4a", "a.3gp", "a.mp4"}) {
        SCOPED_TRACE(name);
        const bool needsAac = std::string_view(name).ends_with("3gp");
        RunFFmpeg(StereoTone + (needsAac ? " -c:a aac" : ""), folder / name);

        EXPECT_NEAR(AudioFileReader::Create(folder / name)->GetDuration(), 2, 0.06);
        const Samples samples = DecodeSound(folder / name);
        // Two seconds at 48,000 samples a second. The margin leaves room for the padding that
        // lossy encoders add, and the amplitude is taken from the middle second, away from the
        // ends.
        EXPECT_NEAR(samples.size(), 96'000, 1500);
        EXPECT_NEAR(MeasureAmplitude(samples, 1000, 0.5, 1.5), 0.5, 0.03);
    }
}

TEST(AudioFileReader, GivesSixteenBitStereoByDefaultAndEndsWithoutData)
{
    const TemporaryFolder folder;
    WriteWav(folder / "a.wav", Samples(48'000, 0.5f));
    const auto reader = AudioFileReader::Create(folder / "a.wav");

    Zorlin::MemoryStream decoded;
    AudioFileReader::ReadResult result;
    size_t lastCount = 0;
    // The end is reported by a call that adds no data, so a caller must look at the flag and not
    // expect it along with the last samples.
    while (!result.IsEndOfStream)
        lastCount = reader->ReadSample(decoded, result);

    EXPECT_EQ(lastCount, 0u);
    EXPECT_DOUBLE_EQ(result.Time, 1);
    // One second at 44,100 Hz with two channels of two bytes. It must hold before the pointer
    // below reads from the middle of the buffer.
    ASSERT_EQ(decoded.GetLength(), 44'100u * 4);
    // The offset counts single 16-bit values, two a frame, so it lands on the left channel at half
    // a second; 0.5 of full scale is 16,384.
    const auto* middle = reinterpret_cast<const int16_t*>(decoded.GetBuffer()) + 44'100;
    EXPECT_NEAR(middle[0], 16'384, 2);
    EXPECT_NEAR(middle[1], 16'384, 2);
}

TEST(AudioFileReader, KnowsTheLengthOfAnMp3WhoseBitRateMisleads)
{
    const TemporaryFolder folder;
    // Two seconds of noise take a high bit rate and ten of silence a low one, and the header that
    // would state the length is left out. A length worked out from the size and the first frames'
    // rate would be much too short.
    RunFFmpeg("-f lavfi -i aevalsrc=if(lt(t\\,2)\\,random(0)-0.5\\,0):d=12 -q:a 0 -write_xing 0", folder / "a.mp3");
    EXPECT_NEAR(AudioFileReader::Create(folder / "a.mp3")->GetDuration(), 12, 0.1);
    EXPECT_NEAR(DecodeSound(folder / "a.mp3").size() / 48'000.0, 12, 0.1);
}

// A frame of a few bytes can hold hours: FLAC at 1 Hz has 8,192 seconds in one frame of 8,192 samples. Each call gives
// a second of it, so that a reader that stops at a length holds little more than that; only once is it more, when the
// converter has taken in the few dozen samples that its filter spans (at 1 Hz, seconds) and gives them.
TEST(AudioFileReader, GivesAFrameThatPlaysForHoursASecondAtATime)
{
    const TemporaryFolder folder;
    constexpr int FrameSeconds = 8'192;
    RunFFmpeg(fmt::format("-f lavfi -i anullsrc=r=1:cl=mono -t {0} -c:a flac -frame_size {0} -f wav", FrameSeconds),
        folder / "a.wav");
    const auto reader = AudioFileReader::Create(folder / "a.wav", MixerFormat);
    ASSERT_EQ(reader->GetDuration(), FrameSeconds);

    // One float for each sample of one channel.
    constexpr size_t SecondBytes = MixerFormat.SampleRate * sizeof(float);
    AudioFileReader::ReadResult result;
    size_t decoded = 0;
    constexpr size_t FilterBytes = 60 * SecondBytes;
    int longerCalls = 0;
    // 200 calls of about a second stay far from the end at 8,192 seconds, so the stream must not
    // be finished afterwards.
    for (int call = 0; call < 200; ++call) {
        Zorlin::MemoryStream samples;
        const size_t count = reader->ReadSample(samples, result);
        ASSERT_LE(count, FilterBytes) << call;
        longerCalls += count > 2 * SecondBytes;
        decoded += count;
    }
    EXPECT_LE(longerCalls, 1);
    EXPECT_FALSE(result.IsEndOfStream);
    // Small portions alone are not enough: the calls must also get on with the sound, at not much
    // less than a second each.
    EXPECT_GT(decoded, 150 * SecondBytes);
}

TEST(AudioFileReader, NamesTheStepAndTheReasonForBadFiles)
{
    const TemporaryFolder folder;
    // Makes a whole file and then writes only its first bytes back under the same name.
    const auto makeCutFile = [&](const std::string& name, const std::string& options, size_t length) {
        RunFFmpeg(StereoTone + options, folder / name);
        return folder.Write(name, ReadFile(folder / name).substr(0, length));
    };
    RunFFmpeg("-f lavfi -i color=s=16x16:d=0.1", folder / "silent.mp4");
    // The playlist below names this sound, which exists and can be played, so the refusal is about
    // the playlist and not a missing file.
    WriteWav(folder / "other.wav", Samples(100));

    // The two cut m4a files differ in where the index lies. By default it is at the end and is
    // lost, so opening fails; with faststart it is in front, so the file opens and only reading
    // runs into the missing data.
    const std::pair<std::string, const char*> cases[] = {
        {folder / "missing.wav", "No such file"},
        {folder.Write("empty.wav", ""), "MFCreateSourceReaderFromURL"},
        {folder.Write("empty.mp3", ""), "MFCreateSourceReaderFromURL"},
        {folder.Write("text.mp3", std::string(5000, 'x')), "Invalid data"},
        {folder.Write("playlist.wav", "ffconcat version 1.0\nfile other.wav\n"), "Invalid data"},
        {makeCutFile("header.wav", "", 30), "MFCreateSourceReaderFromURL"},
        {makeCutFile("no-index.m4a", "", 9000), "MFCreateSourceReaderFromURL"},
        {makeCutFile("half.m4a", " -movflags +faststart", 9000), "ReadSample"},
        {folder / "silent.mp4", "no audio stream"},
    };
    for (const auto& bad : cases)
        EXPECT_THAT([&] { DecodeSound(bad.first); }, ThrowsMessage<HrException>(HasSubstr(bad.second))) << bad.first;
    // The sound is good here and the requested 12 bits are not, so the error comes from setting up
    // the output.
    EXPECT_THAT([&] { AudioFileReader::Create(folder / "other.wav", {.BitsPerSample = 12}); },
        ThrowsMessage<HrException>(HasSubstr("ConfigureAudioStream")));
}

// A device has no end and a pipe may never be written to: either would hold the reader, and a device would fill the
// memory, before the sound could be refused.
TEST(AudioFileReader, RefusesADeviceOrAPipeAtOnce)
{
    const TemporaryFolder folder;
    // Both names end like ordinary sounds, so the extension does not give them away.
    std::filesystem::create_symlink("/dev/zero", (folder / "endless.mp3").c_str());
    ASSERT_EQ(Zorlin::Process::Run({.arguments = {"mkfifo", folder / "pipe.wav"}}).exitCode, 0);
    for (const std::string& file : {folder / "endless.mp3", folder / "pipe.wav"}) {
        // Peak memory is measured around the refusal, since an error that came only after much had
        // been read would pass the check of the message.
        const double megabytes = MeasurePeakMegabytes([&] {
            EXPECT_THAT(
                [&] { DecodeSound(file); }, ThrowsMessage<HrException>(HasSubstr("MFCreateSourceReaderFromURL")))
                << file;
        });
        EXPECT_LT(megabytes, 64) << file;
    }
}

}
}

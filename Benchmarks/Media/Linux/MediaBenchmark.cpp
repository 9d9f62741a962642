/*
 * Times the recording of a screen against real time, and the decoding of sound files against the
 * ffmpeg command. For the recording, slides are drawn on a virtual X11 screen, grabbed frame by
 * frame and written to an MP4 file together with faint noise. For the decoding, ffmpeg first makes
 * three minutes of pink noise in each format, which our reader and then ffmpeg decode. The files
 * live in a temporary folder that lasts as long as main.
 */
#include "Benchmarks/Support/Figures.h"
#include "Ostrel/Sound/AudioFileReader.h"
#include "Ostrel/Video/Linux/ScreenCaptureTargetX11Impl.h"
#include "Ostrel/Video/VideoFileWriter.h"
#include "Tests/Support/Screen/Linux/VirtualScreen.h"
#include "ZorlinCore/Files/MemoryStream.h"
#include "ZorlinCore/Files/TemporaryDirectory.h"
#include "ZorlinCore/Graphics/Bitmap32.h"

#include <random>

namespace {

using namespace Ostrel;
using namespace Zorlin;

constexpr SizeI VideoSize{1920, 1080};
constexpr int FramesPerSecond = 30;
// At 30 frames per second a slide lasts 120 frames, so the 600 frames of the video show five
// slides.
constexpr int SlideSeconds = 4;
constexpr int VideoSeconds = 20;
constexpr Pixel Paper{250, 250, 250, 255};
constexpr Pixel Ink{40, 30, 30, 255};
constexpr Pixel Accent{200, 110, 20, 255};

// The command line is split at spaces, so no single argument, such as a file's path, may contain
// one. A failing command throws and so ends the benchmark.
void RunFFmpeg(const String& arguments)
{
    if (Process::Run({.arguments = ("ffmpeg -v error -y " + arguments).Split(" ")}).exitCode != 0)
        throw std::runtime_error("ffmpeg failed");
}

// Slides of lines of "letters". During the first second of each, a bar flies in.
void DrawFrame(Testing::VirtualScreen& screen, int index, std::mt19937& random)
{
    const int frameOfSlide = index % (SlideSeconds * FramesPerSecond);
    if (frameOfSlide == 0) {
        screen.Fill({0, 0, VideoSize.width, VideoSize.height}, Paper);
        for (int y = 300; y < 1000; y += 70) {
            for (int x = 150; x < 1700; x += 24)
                screen.Fill({x, y, 2 + static_cast<int>(random() % 16), 8 + static_cast<int>(random() % 30)}, Ink);
        }
    }
    // The bar grows by 64 pixels a frame: frame 5 of a slide draws it 384 wide, and frame 29 the
    // full 1920. The other 90 frames leave the screen as it is.
    if (frameOfSlide < FramesPerSecond)
        screen.Fill({0, 80, (frameOfSlide + 1) * VideoSize.width / FramesPerSecond, 150}, Accent);
}

// Every frame is grabbed, changed or not, and drawing the slides counts too.
void RecordSlides(Testing::VirtualScreen& screen, const Path& file)
{
    constexpr PcmFormat SoundFormat{.BitsPerSample = 16, .SampleRate = 48'000, .Channels = 2};
    // The default seed gives the same slides and noise in each run, so the runs are comparable.
    std::mt19937 random;
    // The sound of one video frame: 48,000 / 30 = 1,600 samples per channel. The same buffer is
    // written with each frame.
    std::vector<std::byte> noise(SoundFormat.GetBlockSize() * SoundFormat.SampleRate / FramesPerSecond);
    std::ranges::generate(noise, [&] { return static_cast<std::byte>(random() % 16); });

    ScreenCaptureTargetX11Impl target(screen.GetHandle());
    const auto writer = VideoFileWriter::Create();
    writer->Open(file);
    const int video = writer->AddVideoStream({.Width = VideoSize.width, .Height = VideoSize.height});
    const int audio = writer->AddAudioStream(SoundFormat, {.Format = {.Channels = 2}});
    writer->BeginWriting();
    Bitmap32 picture;
    for (int index = 0; index < VideoSeconds * FramesPerSecond; ++index) {
        // Computed from the index rather than summed up, so rounding does not pile up. Frame 45 is
        // 45 s / 30 = 1.5 s.
        const MediaTime time = MediaTime(std::chrono::seconds(index)) / FramesPerSecond;
        DrawFrame(screen, index, random);
        target.Grab().value().CopyTo(picture);
        writer->WriteVideoFrame(video, picture, time);
        writer->WriteAudioSamples(audio, noise, time);
    }
    // Finishing the file is part of the measured time.
    writer->Finalize();
}

void Decode(const Path& file)
{
    const auto reader = AudioFileReader::Create(file, MixerFormat);
    MemoryStream samples;
    for (AudioFileReader::ReadResult result; !result.IsEndOfStream;)
        reader->ReadSample(samples, result);
}

}

int main()
{
    const TemporaryDirectory folder("bench-media");
    Testing::VirtualScreen screen(VideoSize);
    const double seconds = Bench::MeasureSeconds([&] { RecordSlides(screen, folder.GetPath() / "slides.mp4"); }, 2);
    // To reach twice real time, the 20 seconds of video must be done in 10.
    Bench::ReportAtLeast("grab and encode 1920x1080, times real time", VideoSeconds / seconds, 2);

    for (const char* extension : {"wav", "mp3", "m4a"}) {
        const Path file = folder.GetPath() / String::Format("music.{}", extension);
        RunFFmpeg(String::Format("-f lavfi -i anoisesrc=d=180:c=pink:r=44100 -ac 2 -aac_coder fast {}", file));
        const double ours = Bench::MeasureSeconds([&] { Decode(file); });
        // This time includes starting the ffmpeg process. Its output is thrown away, while ours
        // goes to memory.
        const double theirs = Bench::MeasureSeconds(
            [&] { RunFFmpeg(String::Format("-i {} -ac 1 -ar 48000 -f f32le /dev/null", file)); });
        Bench::ReportAtMost(String::Format("decode {}, times the ffmpeg command", extension), ours / theirs, 1.5);
    }
}

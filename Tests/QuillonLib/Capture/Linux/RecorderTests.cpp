#include "Ostrel/Presentation/PowerPointManager.h"
#include "Ostrel/Presentation/PresentationProgram.h"
#include "Ostrel/Sound/AudioFileReader.h"
#include "QuillonLib/Capture/AutoPresentationCapture.h"
#include "QuillonLib/Capture/ShowSounds.h"
#include "Tests/Support/Basics/Wait.h"
#include "Tests/Support/Log/LogCapture.h"
#include "Tests/Support/Media/MediaTools.h"
#include "Tests/Support/Media/Pictures.h"
#include "Tests/Support/Presentation/DeckBuilder.h"
#include "Tests/Support/Presentation/OfficeProcesses.h"
#include "Tests/Support/Recording/DesktopProcesses.h"
#include "Tests/Support/Recording/PlaybackEnvironment.h"
#include "Tests/Support/Recording/Steps.h"
#include "ZorlinCore/Files/FileStream.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Graphics/BitmapLoader.h"
#include "ZorlinCore/Graphics/BitmapLock.h"
#include "ZorlinCore/ScopeGuard.h"
#include "ZorlinCore/Threads/Process.h"
#include "ZorlinCore/Threads/ProgressInfo.h"

#include <gmock/gmock.h>

#include <csignal>
#include <filesystem>
#include <regex>
#include <sys/resource.h>
#include <thread>

namespace Quillon {
// What the recording of sounds that decode to hours may hold at its peak: some 260 MiB, where the sounds would take
// gigabytes. The address sanitizer keeps up to 256 MB of what was freed before it is used again, and the thread
// sanitizer's shadow takes some twice as much again as what is touched.
#if defined(__SANITIZE_THREAD__)
constexpr long MostRecordingMebibytes = 1200;
#elif defined(__SANITIZE_ADDRESS__)
constexpr long MostRecordingMebibytes = 800;
#else
constexpr long MostRecordingMebibytes = 512;
#endif

namespace {

using namespace Testing;
using namespace Zorlin;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

constexpr auto NextSlide = QlnVideoLogType::NextSlide;
constexpr double Hour = 3600;
// A busy machine can make the recording wait for LibreOffice while a tone plays, and the join that leaves the wait out
// of the video may dip the tone for a few milliseconds: one tone, not two.
constexpr double JoinDip = 0.03;

// The most that this process has held at once, the recording's pictures and sound among it.
void expectPeakMemoryOfARecording()
{
    rusage usage{};
    ASSERT_EQ(getrusage(RUSAGE_SELF, &usage), 0);
    constexpr long KibPerMib = 1024;
    std::cout << String::Format("peak memory {} MiB\n", usage.ru_maxrss / KibPerMib);
    EXPECT_LT(usage.ru_maxrss, MostRecordingMebibytes * KibPerMib);
}

// A WAV file of a few hundred bytes that plays silence for so long: FLAC at 1,000 Hz in frames of 32,768 samples.
std::string writeSilenceOfSeconds(const TemporaryFolder& folder, int seconds)
{
    const std::string file = folder / String::Format("silence{}.wav", seconds);
    RunFFmpeg(
        String::Format("-f lavfi -i anullsrc=r=1000:cl=mono -t {} -c:a flac -frame_size 32768 -f wav", seconds), file);
    return ReadFile(file);
}

// The same sound, with its "fact" chunk, from which the libraries take its length, saying `samples` at 1,000 Hz.
std::string sayLength(std::string wave, std::uint32_t samples)
{
    const size_t fact = wave.find("fact");
    EXPECT_NE(fact, std::string::npos);
    wave.replace(fact + 8, sizeof samples, reinterpret_cast<const char*>(&samples), sizeof samples);
    return wave;
}

// The header of a WAV file of 16-bit stereo samples at 44.1 kHz, whose `bytes` of samples follow.
std::string makeWavHeader(std::uint32_t bytes)
{
    constexpr std::uint32_t Rate = 44'100, BlockSize = 4;
    std::string header;
    const auto append = [&header](auto value) { header.append(reinterpret_cast<const char*>(&value), sizeof value); };
    header += "RIFF";
    append(std::uint32_t{36} + bytes);
    header += "WAVEfmt ";
    for (const std::uint32_t each : {16u, 1u | 2u << 16, Rate, Rate * BlockSize, BlockSize | 16u << 16})
        append(each);
    header += "data";
    append(bytes);
    return header;
}

class RecorderTest : public testing::Test {
protected:
    void TearDown() override
    {
        recorder.reset();
        environment.FinishTasks();
        environment.RunPostedCalls();
        EXPECT_LE(outcomes.size(), 1u);
        EXPECT_TRUE(WaitUntil([this] { return ListProcesses() == processesBefore; }))
            << testing::PrintToString(ListProcesses());
    }

    void start(AutoCaptureScript steps, SizeI size = {639, 359})
    {
        recorder = std::make_shared<AutoPresentationCapture>(deck, showAllSlides, hasMedia);
        recorder->OperationLogMode = logMode;
        recorder->FinishedEvent += [this] { outcomes.push_back("finished"); };
        recorder->ErrorEvent += [this](const String& message) { outcomes.push_back("error: " + message); };
        RunOnWorker([&] { recorder->Start(file, size, nullptr, std::move(steps), progress); });
    }

    bool runUntil(const std::function<bool()>& condition)
    {
        return WaitUntil([&] { return environment.RunPostedCalls(), condition(); }, std::chrono::minutes(2));
    }

    void waitForFirstStep()
    {
        ASSERT_TRUE(runUntil([this] { return progress.GetProgress() > 0 || !outcomes.empty(); }));
    }

    std::string waitForOutcome()
    {
        return runUntil([this] { return !outcomes.empty(); }) ? outcomes.front() : "none";
    }

    bool isPlayable() const { return !ProbeStream(file, "video").IsNull(); }

    // Where a recording that ended early keeps what it recorded.
    std::string getPart() const
    {
        return (FileSystem::GetCanonicalPath(environment.Folder.GetPath()) / "video (中断 1).mp4").ToString();
    }

    // Seconds, by the video's own index.
    double measurePart() const
    {
        return ProbeStream(getPart(), "video").GetString("duration", "").ParseDouble().value_or(0);
    }

    // What the recording left out of the video while it waited for LibreOffice, in seconds, at the moments of the video
    // that it names.
    struct Hold {
        double At;
        double Seconds;
    };

    // The holds that the recording has reported so far to `log`.
    static std::vector<Hold> readHolds(const LogCapture& log)
    {
        static const std::regex reported(
            R"(waited (\d+\.\d+) s more for LibreOffice's \w+ on slide \d+, and the video leaves that out at (\d+):(\d+\.\d+))");
        std::vector<Hold> holds;
        for (const std::string& line : log.GetLines()) {
            if (std::smatch match; std::regex_search(line, match, reported))
                holds.push_back({std::stod(match[2]) * 60 + std::stod(match[3]), std::stod(match[1])});
        }
        return holds;
    }

    // The seconds that the recording left out at a click at `click` in the video, which waited for LibreOffice. The
    // hold begins a moment after the click, once the answer is late.
    static double findHeldSeconds(const LogCapture& log, double click)
    {
        double seconds = 0;
        for (const Hold& hold : readHolds(log)) {
            if (hold.At >= click && hold.At < click + 1)
                seconds += hold.Seconds;
        }
        return seconds;
    }

    std::vector<double> readLogTimes(QlnVideoLogType type) const
    {
        std::vector<double> times;
        for (const String& line : String(ReadFile(file + ".log")).Split("\n")) {
            if (const auto entry = QlnVideoLog::Parse(line); entry && entry->LogType == type)
                times.push_back(entry->Time);
        }
        return times;
    }

    // The clip's sound, from `soundStart`, goes with the pictures of the clip that the video shows at its place up to
    // `to`, as closely as a viewer notices: no more than 45 ms before them, nor 125 ms after them. A busy player may
    // stand on a picture or skip one, so the sound is measured against the pictures that it plays.
    static void expectSoundOnPicture(
        Ostrel::VideoFileReader& video, const std::string& clip, double soundStart, double to)
    {
        constexpr double NoticedLead = 0.045;
        constexpr double NoticedLag = 0.125;
        const auto toPixels = [](int points) { return points * 640 / 960; };
        const RectI place{toPixels(ClipPlace::Left), toPixels(ClipPlace::Top), toPixels(ClipPlace::Width),
            toPixels(ClipPlace::Height)};
        const auto leads = MeasureSoundLeads(video, *Ostrel::VideoFileReader::Create(clip), place, soundStart, to);
        // All but a few frames at the start show one of the clip's pictures.
        ASSERT_GT(static_cast<double>(leads.size()), 30 * (to - soundStart) - 10);
        const double lead = FindMedian(leads);
        std::cout << String::Format("the sound runs {:+.4f} s ahead of its picture, from {:+.4f} to {:+.4f}\n", lead,
            *std::ranges::min_element(leads), *std::ranges::max_element(leads));
        // Frame by frame, so that a failure tells a picture that falls further and further behind its sound from
        // one that jumps a frame now and then.
        std::string eachFrame = "each frame's lead:";
        for (const double frameLead : leads)
            eachFrame += String::Format(" {:+.3f}", frameLead);
        EXPECT_LE(lead, NoticedLead) << eachFrame;
        EXPECT_GE(lead, -NoticedLag) << eachFrame;
    }

    // A step that stops LibreOffice for so long from the moment that the script reaches it, so that the steps after it
    // find it stopped however busy the machine is. The script goes on meanwhile; `striker` ends the stop.
    static std::shared_ptr<AutoCaptureOperation> stopLibreOfficeFor(
        std::chrono::milliseconds length, std::thread& striker)
    {
        return Steps::Call([length, &striker] {
            StopProcesses("soffice.bin");
            striker = std::thread([length] {
                std::this_thread::sleep_for(length);
                ContinueProcesses("soffice.bin");
            });
        });
    }

    Ptr<Bitmap32> drawSlide(int number)
    {
        const Path image = environment.Folder / String::Format("Slide{}.png", number);
        if (!FileSystem::Exists(image))
            Ostrel::PowerPointManager::Create()
                ->Open(deck, false, true)
                ->ExportSlideImages(image.GetParent(), 640, 360);
        FileStream stream(image, FileMode::Read);
        auto picture = MakePtr<Bitmap32>();
        BitmapLoader::Create(stream)->Load(stream, *picture);
        return picture;
    }

    std::map<int, std::string> processesBefore = ListProcesses();
    PlaybackEnvironment environment;
    std::string deck = GetSampleDeckPath();
    std::string file = environment.Folder / "video.mp4";
    bool showAllSlides = false;
    bool hasMedia = false;
    AutoPresentationCapture::LogMode logMode = AutoPresentationCapture::LogMode::None;
    ProgressInfo progress;
    std::vector<std::string> outcomes;
    std::shared_ptr<AutoPresentationCapture> recorder;
};

TEST_F(RecorderTest, RecordsEachSlideBuildAndSoundWhereTheScriptPutsIt)
{
    using namespace Steps;
    constexpr double Music = 400, Speech = 1000, Chime = 2000;
    const auto voice = [&] { return Voice(MakeTone(Speech, 0.6), 1.5); };
    logMode = AutoPresentationCapture::LogMode::CaptureLog;
    start({Index(1), StartMusic(environment.MakeItem("music.wav", MakeTone(Music, 0.5)), 0.5f), voice(), Check(1, 0),
        Click(NextSlide), Index(2), Wait(0.5), voice(), Check(2, 0), Click(), Wait(1), Check(2, 1), Click(), Wait(1),
        Check(2, 2), Click(), Effect(environment.MakeItem("chime.wav", MakeTone(Chime, 0.3)), 1), Check(2, 3),
        Click(NextSlide), Index(3), FadeMusic(2, -0.5f), Check(3, 0), StopMusic(), Click(NextSlide), Index(5),
        Wait(0.5), voice(), Check(5, 0)});
    ASSERT_EQ(waitForOutcome(), "finished");
    EXPECT_THAT(recorder->OperationReport, HasSubstr(" - Index 5 - "));
    EXPECT_EQ(recorder->SoundWarning, "") << "heard throughout";

    const auto video = ProbeStream(file, "video");
    EXPECT_EQ(SizeI(video.GetInt("width", 0), video.GetInt("height", 0)), SizeI(640, 360));
    EXPECT_EQ(video.GetString("r_frame_rate", ""), "30/1");
    const auto audio = ProbeStream(file, "audio");
    EXPECT_EQ(audio.GetString("codec_name", "") + " " + audio.GetString("channel_layout", ""), "aac stereo");

    // Every picture is complete at its position check. Each build brings the second slide closer to its last state.
    const auto checks = readLogTimes(QlnVideoLogType::Check);
    ASSERT_EQ(checks.size(), 7u);
    const auto reader = Ostrel::VideoFileReader::Create(file);
    const auto distance = [&](int check, int slide) {
        return MeasureDifference(*ReadFrame(*reader, checks[check]), *drawSlide(slide));
    };
    const std::map<int, int> slidesAtChecks{{0, 1}, {4, 2}, {5, 3}, {6, 5}};
    for (const auto& [check, slide] : slidesAtChecks) {
        for (int other = 1; other <= 5; ++other)
            EXPECT_TRUE(other == slide || distance(check, slide) < distance(check, other)) << slide << " " << other;
    }
    for (int check = 1; check < 4; ++check)
        EXPECT_GT(MeasureDifference(*ReadFrame(*reader, checks[check]), *ReadFrame(*reader, checks[4])),
            MeasureDifference(*ReadFrame(*reader, checks[check + 1]), *ReadFrame(*reader, checks[4])) + 0.002);

    const Samples sound = DecodeSound(file);
    const auto expectTone = [&](double frequency, double from, double to) {
        // Generous, since other tests load the machine; the benchmark measures it closely.
        constexpr double Tolerance = 0.5;
        double heard = 0;
        for (const SoundSpan& span : FindTone(sound, frequency, 0.125)) {
            if (span.Start > from - Tolerance && span.End < to + Tolerance)
                heard += span.End - span.Start;
        }
        EXPECT_NEAR(heard, to - from, (to - from) / 5) << frequency << " Hz at " << from;
    };
    const auto waitEnds = readLogTimes(QlnVideoLogType::EndEffect);
    for (const double voiceEnd : {waitEnds.at(0), waitEnds.at(2), waitEnds.at(6)})
        expectTone(Speech, voiceEnd - 1.5, voiceEnd - 0.9);
    const double chime = readLogTimes(QlnVideoLogType::SE).at(0);
    expectTone(Chime, chime, chime + 0.3);
    const auto music = readLogTimes(QlnVideoLogType::BGM);
    const double fadeStart = music.at(1) - 2;
    expectTone(Music, music.at(0) + 0.5, fadeStart + 1);
    EXPECT_NEAR(MeasureAmplitude(sound, Music, fadeStart - 0.5, fadeStart - 0.45), 0.25, 0.03);
    EXPECT_NEAR(MeasureAmplitude(sound, Music, fadeStart + 1, fadeStart + 1.05), 0.125, 0.06);
}

TEST_F(RecorderTest, ASlidesOwnSoundIsNotHeardBeforeItsTime)
{
    using namespace Steps;
    constexpr double AtOnce = 1000, MuchLater = 2000;
    const auto writeTone = [&](double frequency) {
        std::string tone = environment.Folder / String::Format("{}.wav", frequency);
        WriteWav(tone, MakeTone(frequency, 1));
        return tone;
    };
    deck = environment.Folder / "sounds.pptx";
    Ostrel::PowerPointManager::Create()->CreateAutoPlayPpt(WriteDeck(environment.Folder / "plain.pptx", {{}, {}}), deck,
        {{}, {.audios = {{0, writeTone(AtOnce)}, {Hour, writeTone(MuchLater)}}}});
    hasMedia = true;
    logMode = AutoPresentationCapture::LogMode::CaptureLog;
    start({Wait(1), Click(NextSlide), Wait(3)});
    ASSERT_EQ(waitForOutcome(), "finished");

    const Samples sound = DecodeSound(file);
    const auto heard = FindTone(sound, AtOnce, 0.125);
    ASSERT_FALSE(heard.empty());
    EXPECT_GT(heard.front().Start, readLogTimes(NextSlide).at(0) + 0.2);
    // LibreOffice starts the sound before it obeys the command to stop, so a slow machine hears a moment of it.
    double heardEarly = 0;
    for (const SoundSpan& span : FindTone(sound, MuchLater, 0.125))
        heardEarly += span.End - span.Start;
    EXPECT_LT(heardEarly, 0.3);
}

// The share of the clip's place on the slide, 0..1, that is near white.
double measureWhiteInClip(const Bitmap32& frame)
{
    constexpr int NearWhite = 240;
    const SizeI size = frame.GetSize();
    const auto toPixels = [](int points, int extent) { return points * extent / 960; };
    const BitmapReadLock lock(frame);
    int white = 0, count = 0;
    for (int y = toPixels(ClipPlace::Top, size.width); y < toPixels(ClipPlace::Top + ClipPlace::Height, size.width);
         ++y) {
        const auto row = lock.Row(y);
        for (int x = toPixels(ClipPlace::Left, size.width);
             x < toPixels(ClipPlace::Left + ClipPlace::Width, size.width); ++x, ++count)
            white += std::min({row[x].r, row[x].g, row[x].b}) > NearWhite;
    }
    return static_cast<double>(white) / count;
}

// The time of the first frame from `from` up to `to` that shows another slide than the frame at `from`.
std::optional<double> findSlideChange(Ostrel::VideoFileReader& video, double from, double to)
{
    constexpr double OtherSlide = 0.01;
    const auto before = ReadFrame(video, from);
    for (double time = from; time <= to; time += 1.0 / 30) {
        if (MeasureDifference(*before, *ReadFrame(video, time)) > OtherSlide)
            return time;
    }
    return std::nullopt;
}

TEST_F(RecorderTest, ADecksOwnClipMovesAndIsHeardWithItsPictureWithoutAWhiteFlash)
{
    using namespace Steps;
    constexpr double Tone = 1000, ClipSeconds = 3;
    const std::string clip = environment.Folder / "clip.mp4";
    RunFFmpeg(String::Format("-f lavfi -i testsrc2=size=320x180:rate=30:duration={0} -f lavfi "
                             "-i sine=frequency={1}:duration={0},volume=4 -c:v libx264 -pix_fmt yuv420p -c:a aac",
                  ClipSeconds, Tone),
        clip);
    const std::string poster = environment.Folder / "poster.png";
    RunFFmpeg("-i " + clip + " -frames:v 1", poster);
    deck = WriteDeck(environment.Folder / "clip.pptx",
        {{.title = "前"}, {.title = "動画", .clip = ReadFile(clip), .clipPoster = ReadFile(poster)}});
    hasMedia = true;
    logMode = AutoPresentationCapture::LogMode::CaptureLog;
    start({Wait(0.5), Click(NextSlide), Wait(1), Click(), Wait(ClipSeconds + 1)});
    ASSERT_EQ(waitForOutcome(), "finished");

    const double click = readLogTimes(QlnVideoLogType::NextEffect).at(0);
    const auto reader = Ostrel::VideoFileReader::Create(file);
    // A busy machine may draw the clip's slide only after the click: the first slide's white is no flash of the clip.
    const std::optional<double> shown = findSlideChange(*reader, readLogTimes(NextSlide).at(0), click + ClipSeconds);
    ASSERT_TRUE(shown);
    const double still = std::max(*shown, click - 0.5);
    EXPECT_LT(MeasureDifference(*ReadFrame(*reader, still), *ReadFrame(*reader, std::max(still, click - 0.1))), 0.001);

    // The clip plays after its click, at a pace that a busy machine sets, and moves while its sound is heard; that
    // the two go together is measured below. The first frame that moves shows the clip's second picture; its first is
    // the poster's. The test's own clip changes a hundredth of the video from frame to frame, and the poster giving
    // way to it far less. The clip's sound plays at half the full scale, and the show plays it at 80 %.
    const auto heard = FindTone(DecodeSound(file), Tone, 0.25);
    ASSERT_FALSE(heard.empty());
    constexpr double MovingShare = 0.001;
    const std::optional<double> moving = FindFirstMovingFrame(*reader, *shown, heard.back().End, MovingShare);
    ASSERT_TRUE(moving);
    EXPECT_GT(*moving, click);
    std::cout << String::Format(
        "the clip's slide is shown {:+.4f} s after the click, its clip moves {:+.4f} s after it\n", *shown - click,
        *moving - click);
    // However late a busy machine starts it, the clip keeps moving from its first moving picture while it is heard.
    for (double time = *moving; time < heard.back().End - 0.5; time += 0.5)
        EXPECT_GT(MeasureDifference(*ReadFrame(*reader, time), *ReadFrame(*reader, time + 0.5)), 0.005) << time - click;
    // The clip's window appears between the click and the clip's first moving picture.
    for (double time = *shown; time < *moving + 0.5; time += 1.0 / 30)
        EXPECT_LT(measureWhiteInClip(*ReadFrame(*reader, time)), 0.5) << time - click;
    EXPECT_GT(heard.front().Start, click);
    expectSoundOnPicture(*reader, clip, heard.front().Start, heard.front().Start + ClipSeconds - 0.5);
    double heardSeconds = 0;
    for (const SoundSpan& span : heard)
        heardSeconds += span.End - span.Start;
    EXPECT_NEAR(heardSeconds, ClipSeconds, 0.3);
    EXPECT_LT(heard.back().End, heard.front().Start + ClipSeconds + 0.2);
}

// The click that starts a clip waits for a stopped LibreOffice, and the clip plays once it answers. Its sound goes on
// its picture in the video, where the sound that LibreOffice played as soon as it went on is laid before the hold.
TEST_F(RecorderTest, ADecksOwnClipThatStartsAfterAHoldIsHeardWithItsPicture)
{
    using namespace Steps;
    constexpr double ClipSeconds = 3;
    const std::string clip = environment.Folder / "clip.mp4";
    RunFFmpeg(String::Format("-f lavfi -i testsrc2=size=320x180:rate=30:duration={0} -f lavfi "
                             "-i sine=frequency=1000:duration={0},volume=4 -c:v libx264 -pix_fmt yuv420p -c:a aac",
                  ClipSeconds),
        clip);
    // Unlike any of the clip's pictures, so that the clip's first one is seen where it is shown.
    const std::string poster = environment.Folder / "poster.png";
    RunFFmpeg("-f lavfi -i color=c=0x336699:size=320x180 -frames:v 1", poster);
    deck = WriteDeck(environment.Folder / "clip.pptx",
        {{.title = "前"}, {.title = "動画", .clip = ReadFile(clip), .clipPoster = ReadFile(poster)}});
    hasMedia = true;
    logMode = AutoPresentationCapture::LogMode::CaptureLog;
    const LogCapture log;
    // LibreOffice is stopped once it has gone to the clip's slide, three seconds before the click on the clip. The
    // click waits out the other two seconds of the stop.
    std::thread striker;
    start({Wait(0.5), Click(NextSlide), stopLibreOfficeFor(std::chrono::seconds(5), striker), Wait(3), Click(),
        Wait(ClipSeconds + 1)});
    const std::string outcome = waitForOutcome();
    if (striker.joinable())
        striker.join();
    ASSERT_EQ(outcome, "finished");
    const double click = readLogTimes(QlnVideoLogType::NextEffect).at(0);
    // By the recording's own account, which no load on the machine moves: the click waited for the stopped LibreOffice
    // and the video left that out, however late the click began.
    const double held = findHeldSeconds(log, click);
    std::cout << String::Format("the video leaves out {:.3f} s at the click\n", held);
    ASSERT_GT(held, 1) << "the recording was not held at the click\n" << testing::PrintToString(log.GetLines());

    const auto reader = Ostrel::VideoFileReader::Create(file);
    const auto heard = FindFirstSound(DecodeSound(file), 0.1, click - 0.3);
    ASSERT_TRUE(heard);
    std::cout << String::Format("heard {:.4f} s after the click\n", *heard - click);
    expectSoundOnPicture(*reader, clip, *heard, *heard + ClipSeconds - 0.5);
}

// LibreOffice may show a clip's first picture in place of its poster and stand still on it for a moment before the clip
// plays. The clip moves where it plays, not at that picture.
TEST_F(RecorderTest, AClipMovesWhereItPlaysNotAtAStillFirstPicture)
{
    // The poster for 9 frames, the still first picture for 10, then the clip from that picture on: the first frame that
    // moves is its second picture. A busy player shows each picture of it twice.
    const std::map<int, double> firstMovingFrames{{30, 20}, {15, 21}};
    for (const auto& [rate, firstMoving] : firstMovingFrames) {
        const std::string video = environment.Folder / String::Format("still{}.mp4", rate);
        RunFFmpeg(
            String::Format("-f lavfi -i color=c=0x336699:size=320x180:rate=30:duration=0.3 -f lavfi "
                           "-i testsrc2=size=320x180:rate=30:duration=0.03,tpad=stop_mode=clone:stop_duration=0.3 "
                           "-f lavfi -i testsrc2=size=320x180:rate={}:duration=1,fps=30 "
                           "-filter_complex [0][1][2]concat=n=3 -c:v libx264 -pix_fmt yuv420p",
                rate),
            video);
        const auto moving = FindFirstMovingFrame(*Ostrel::VideoFileReader::Create(video), 0, 1.2, 0.001);
        ASSERT_TRUE(moving) << rate;
        EXPECT_NEAR(*moving, firstMoving / 30, 0.001) << rate;
    }
}

// A player that stands on the clip's first picture for three frames more, and then plays on time, shows its pictures
// with the sound: the sound that begins with that picture runs ahead of none but those three.
TEST_F(RecorderTest, AClipsSoundIsMeasuredAgainstThePicturesThatItPlays)
{
    const std::string clip = environment.Folder / "clip.mp4";
    RunFFmpeg("-f lavfi -i testsrc2=size=320x180:rate=30:duration=2 -c:v libx264 -pix_fmt yuv420p", clip);
    const std::string video = environment.Folder / "played.mp4";
    RunFFmpeg("-f lavfi -i color=c=0x336699:size=320x180:rate=30:duration=0.3 -f lavfi "
              "-i testsrc2=size=320x180:rate=30:duration=0.03,tpad=stop_mode=clone:stop=3 -f lavfi "
              "-i testsrc2=size=320x180:rate=30:duration=1.5,trim=start_frame=4,setpts=PTS-STARTPTS "
              "-filter_complex [0][1][2]concat=n=3 -c:v libx264 -pix_fmt yuv420p",
        video);
    const auto reader = Ostrel::VideoFileReader::Create(video);
    const auto leads = MeasureSoundLeads(*reader, *Ostrel::VideoFileReader::Create(clip), {0, 0, 320, 180}, 0.3, 1.49);
    ASSERT_EQ(leads.size(), 36u);
    EXPECT_NEAR(leads[3], 0.1, 0.001);
    EXPECT_NEAR(FindMedian(leads), 0, 0.001);
    // Where the picture first moves after its first one, the sound seems a tenth of a second ahead.
    EXPECT_NEAR(*FindFirstMovingFrame(*reader, 0, 1.5, 0.001), 0.4 + 1.0 / 30, 0.001);
}

// The time of the first frame from `from` up to `to` that differs from the frame at `from` by more than compression
// explains, in the mean of its colours: the first faint step of a fade counts.
std::optional<double> findFirstChange(Ostrel::VideoFileReader& video, double from, double to)
{
    constexpr double Changed = 3;
    const auto before = ReadFrame(video, from);
    const BitmapReadLock beforeLock(*before);
    const SizeI size = before->GetSize();
    for (double time = from; time <= to; time += 1.0 / 30) {
        const auto frame = ReadFrame(video, time);
        const BitmapReadLock lock(*frame);
        double sum = 0;
        for (int y = 0; y < size.height; ++y) {
            const auto row = lock.Row(y);
            const auto rowBefore = beforeLock.Row(y);
            for (int x = 0; x < size.width; ++x)
                sum += std::abs(row[x].r - rowBefore[x].r) + std::abs(row[x].g - rowBefore[x].g)
                    + std::abs(row[x].b - rowBefore[x].b);
        }
        if (sum / (3.0 * size.width * size.height) > Changed)
            return time;
    }
    return std::nullopt;
}

// The show plays a slide's transition sound as the slide begins to appear: the video has it there, and not where the
// recorder's own sounds would have been had it played them then. The first slide's transition would rise from black.
TEST_F(RecorderTest, ASlidesTransitionSoundIsHeardAsTheSlideAppearsAndTheFirstSlideIsThereAtOnce)
{
    using namespace Steps;
    constexpr double Tone = 1000;
    const std::string sound = environment.Folder / "tone.wav";
    WriteWav(sound, MakeTone(Tone, 0.3, 0.5f));
    const std::string bytes = ReadFile(sound);
    deck = WriteDeck(environment.Folder / "sounds.pptx",
        {{.title = "一", .transitionSeconds = 1, .transitionSound = bytes, .moreShapes = RedSlide},
            {.title = "二", .transitionSeconds = 0.5, .transitionSound = bytes},
            {.title = "三", .transitionSound = bytes, .moreShapes = RedSlide}});
    logMode = AutoPresentationCapture::LogMode::CaptureLog;
    start({Wait(1.5), Click(NextSlide), Wait(1.5), Click(NextSlide), Wait(1.5)});
    ASSERT_EQ(waitForOutcome(), "finished");

    const auto reader = Ostrel::VideoFileReader::Create(file);
    EXPECT_LT(MeasureDifference(*ReadFrame(*reader, 0), *drawSlide(1)), 0.01);
    const auto heard = FindTone(DecodeSound(file), Tone, 0.125, JoinDip);
    ASSERT_EQ(heard.size(), 3u);
    // A busy machine, as under the thread sanitizer beside a busy loop on every core, can start the player a few
    // milliseconds later than the 0.1 s that it takes when calm.
    EXPECT_LT(heard[0].Start, 0.15);
    const auto clicks = readLogTimes(NextSlide);
    ASSERT_EQ(clicks.size(), 2u);
    // The second slide fades in, and the third comes at once.
    for (int index = 0; index < 2; ++index) {
        const std::optional<double> shown = findFirstChange(*reader, clicks[index], clicks[index] + 1.5);
        ASSERT_TRUE(shown) << index;
        EXPECT_NEAR(heard[index + 1].Start, *shown, 0.1) << index;
    }
}

// LibreOffice's player heard nothing of some WAV files, among them 8-bit mono ones of an odd number of samples, which
// decks carry, and the first sound that it played came late, its start cut off. Each format of a slide's transition
// sound is heard whole as its slide begins to appear, each sound a tone of its own; a sound that cannot be decoded
// is not heard, and holds no click back.
TEST_F(RecorderTest, EveryWavFormatOfATransitionSoundIsHeardAsItsSlideAppears)
{
    using namespace Steps;
    struct Sound {
        const char* Name;
        WavFormat Format;
        const char* Codec = nullptr; ///< Of ffmpeg, which encodes the sound from its format.
    };
    const Sound sounds[] = {
        {"8-bit mono 11,025 Hz, an odd number of samples", {.BitsPerSample = 8, .SampleRate = 11'025}},
        {"8-bit stereo 22,050 Hz", {.BitsPerSample = 8, .Channels = 2, .SampleRate = 22'050}},
        {"16-bit mono 8,000 Hz", {.SampleRate = 8'000}},
        {"24-bit mono 11,025 Hz", {.BitsPerSample = 24, .SampleRate = 11'025}},
        {"32-bit stereo 48,000 Hz", {.BitsPerSample = 32, .Channels = 2, .SampleRate = 48'000}},
        {"32-bit float mono 32,000 Hz", {.IsFloat = true, .BitsPerSample = 32, .SampleRate = 32'000}},
        {"extensible 16-bit stereo 16,000 Hz", {.Channels = 2, .SampleRate = 16'000, .IsExtensible = true}},
        {"extensible 24-bit mono 44,100 Hz", {.BitsPerSample = 24, .IsExtensible = true}},
        {"µ-law mono 11,025 Hz", {.SampleRate = 11'025}, "pcm_mulaw"},
        {"A-law mono 8,000 Hz", {.SampleRate = 8'000}, "pcm_alaw"},
        {"IMA ADPCM mono 22,050 Hz", {.SampleRate = 22'050}, "adpcm_ima_wav"},
        {"MS ADPCM stereo 44,100 Hz", {.Channels = 2}, "adpcm_ms"},
    };
    constexpr double ToneSeconds = 0.6, FirstTone = 400, ToneStep = 200;
    const auto toneOf = [&](size_t index) { return FirstTone + ToneStep * static_cast<double>(index); };
    // The first sound that the show plays is of the second slide: its player is not started before.
    std::vector<TestSlide> slides{{.title = "0"}};
    for (size_t index = 0; index < std::size(sounds); ++index) {
        std::string bytes = MakeWavTone(sounds[index].Format, toneOf(index), ToneSeconds, 0.5f);
        if (sounds[index].Codec) {
            const std::string source = environment.Folder.Write("source.wav", bytes);
            const std::string encoded = environment.Folder / "encoded.wav";
            RunFFmpeg(String::Format("-i {} -c:a {}", source, sounds[index].Codec), encoded);
            bytes = ReadFile(encoded);
        }
        slides.push_back({.title = std::to_string(index + 1),
            .transitionSeconds = 0.5,
            .transitionSound = bytes,
            .moreShapes = index % 2 == 0 ? RedSlide : ""});
    }
    // A WAV file of a format that no decoder knows.
    constexpr size_t FormatTagOffset = 20;
    constexpr double UnknownTone = 3000;
    std::string unknown = MakeWavTone({}, UnknownTone, ToneSeconds, 0.5f);
    unknown.replace(FormatTagOffset, 2, "\x34\x12");
    slides.push_back({.title = "silent", .transitionSound = unknown});
    const int shownSlides = static_cast<int>(slides.size());
    // The recording does not play it, so misses nothing of it.
    slides.push_back({.title = "hidden", .isHidden = true, .transitionSound = unknown});
    deck = WriteDeck(environment.Folder / "sounds.pptx", slides);

    // The sounds are decoded off the window's thread, as the recording does.
    RunOnWorker([&] {
        const auto presentation = Ostrel::PowerPointManager::Create()->Open(deck, false, false);
        const ShowSounds check(*presentation);
        EXPECT_TRUE(check.PlaysAny());
        EXPECT_EQ(check.GetSilentSlides(), (List<int>{shownSlides, shownSlides + 1}));
        presentation->Close();
    });
    EXPECT_EQ(
        ShowSounds::DescribeSilentSlidesOf(deck), "スライド14の効果音は再生できない形式のため、動画には入りません。");
    // A deck whose only sound cannot be played has the recording hold no click back for it.
    const std::string silentDeck = WriteDeck(environment.Folder / "silent.pptx", {{}, {.transitionSound = unknown}});
    RunOnWorker([&] {
        EXPECT_FALSE(ShowSounds(*Ostrel::PowerPointManager::Create()->Open(silentDeck, false, false)).PlaysAny());
    });

    logMode = AutoPresentationCapture::LogMode::CaptureLog;
    AutoCaptureScript steps{Wait(0.5)};
    for (int index = 1; index < shownSlides; ++index) {
        steps.push_back(Click(NextSlide));
        steps.push_back(Wait(1.2));
    }
    start(steps);
    ASSERT_EQ(waitForOutcome(), "finished");

    const auto reader = Ostrel::VideoFileReader::Create(file);
    const Samples sound = DecodeSound(file);
    const auto clicks = readLogTimes(NextSlide);
    ASSERT_EQ(clicks.size(), shownSlides - 1u);
    for (size_t index = 0; index < std::size(sounds); ++index) {
        const std::optional<double> shown = findFirstChange(*reader, clicks[index], clicks[index] + 1);
        ASSERT_TRUE(shown) << sounds[index].Name;
        // The abrupt start and end of a tone of a neighbouring frequency sound in this one's for a moment.
        auto heard = FindTone(sound, toneOf(index), 0.125, JoinDip);
        std::erase_if(heard, [](const SoundSpan& span) { return span.End - span.Start < 0.1; });
        if (heard.size() != 1) {
            ADD_FAILURE() << sounds[index].Name << " is heard " << heard.size() << " times";
            continue;
        }
        std::cout << String::Format(
            "{}: heard {:+.3f} s after its slide began to appear\n", sounds[index].Name, heard.front().Start - *shown);
        EXPECT_NEAR(heard.front().Start, *shown, 0.1) << sounds[index].Name;
        EXPECT_NEAR(heard.front().End - heard.front().Start, ToneSeconds, 0.05) << sounds[index].Name;
    }
    EXPECT_THAT(FindTone(sound, UnknownTone, 0.125), testing::IsEmpty());
}

// A sound of a few kilobytes can decode to hours: one that says so in its headers, and one whose headers say a
// minute. Neither is decoded further than the longest sound that the show is given, nor on the window's
// thread; each is named as too long, the first before the recording and the second at its end, where a hidden slide
// that has it is not named, and the recording goes on with the deck's plain tone heard. As the project's own effects
// and music, each is named at the end, and neither takes memory for hours.
TEST_F(RecorderTest, ASoundThatDecodesToHoursIsNamedAsTooLongAndTheRecordingGoesOn)
{
    using namespace Steps;
    const std::string hours = environment.Folder / "hours.wav";
    RunFFmpeg("-f lavfi -i anullsrc=r=1000:cl=mono -t 10800 -c:a flac -frame_size 32768 -f wav", hours);
    const std::string announced = ReadFile(hours);
    ASSERT_LT(announced.size(), 10'000u);
    const std::string understated = sayLength(announced, 60'000);
    constexpr double Tone = 1000;
    const std::string tone = MakeWavTone({}, Tone, 0.5, 0.5f);
    deck = WriteDeck(environment.Folder / "hours.pptx",
        {{.title = "1"}, {.title = "2", .transitionSound = announced}, {.title = "3", .transitionSound = understated},
            {.title = "4", .transitionSound = tone}, {.title = "5", .isHidden = true, .transitionSound = understated}});

    EXPECT_EQ(ShowSounds::DescribeSilentSlidesOf(deck),
        "スライド2の効果音は長すぎる（10分を超える）ため、動画には入りません。");
    // The same sounds as the project's own effects and music.
    const std::string minute = environment.Folder.Write("minute.wav", understated);
    const auto item
        = [](const std::string& path) { return std::make_shared<AudioItem>(path, Path(path).GetFileName()); };
    start({Effect(item(hours)), StartMusic(item(hours)), Effect(item(minute)), Wait(0.5), Click(NextSlide), Wait(0.5),
        Click(NextSlide), Wait(0.5), Click(NextSlide), Wait(1)});
    ASSERT_EQ(waitForOutcome(), "finished");
    EXPECT_THAT(recorder->SoundWarning.std_str(),
        StartsWith("スライド3の効果音は長すぎる（10分を超える）ため、動画には入りません。"));
    for (const char* named : {"効果音「hours.wav」は長すぎる（10分を超える）ため、使えません。",
             "効果音「minute.wav」は長すぎる（10分を超える）ため、使えません。",
             "BGM「hours.wav」は長すぎる（60分を超える）ため、使えません。"})
        EXPECT_THAT(recorder->SoundWarning.std_str(), HasSubstr(named));
    EXPECT_EQ(FindTone(DecodeSound(file), Tone, 0.125, JoinDip).size(), 1u);
    expectPeakMemoryOfARecording();
}

// Twenty slides, each with a transition sound of its own of a few hundred bytes, eighteen of them different ones that
// play for just under the longest sound that the show is given: decoded for the show, they would hold 2 GB. Each is
// read and decoded alone, into a file a few kilobytes at a time, and the sounds of the same bytes once, so that the
// recording of them all takes no more memory than that of one. The show is given no more of them together than
// LibreOffice loads in time: the first slide's sound is played, and each that would pass that length is named with
// its slide before the recording. The last two, which have parts of their own for one short tone, still fit, and are
// both heard.
TEST_F(RecorderTest, ManySoundsOfMinutesAreRecordedInTheMemoryOfOne)
{
    using namespace Steps;
    constexpr int SlideCount = 20, TonedCount = 2;
    constexpr double Tone = 1000, ToneSeconds = 0.5;
    const std::string tone = MakeWavTone({}, Tone, ToneSeconds, 0.5f);
    std::vector<TestSlide> slides;
    AutoCaptureScript steps{Index(1), Wait(0.2)};
    std::string leftOut;
    for (int number = 1; number <= SlideCount; ++number) {
        const bool isToned = number > SlideCount - TonedCount;
        std::string sound = tone;
        if (!isToned) {
            sound = writeSilenceOfSeconds(environment.Folder, 591 - number);
            ASSERT_LT(sound.size(), 1'000u);
        }
        slides.push_back({.title = std::to_string(number), .transitionSound = sound});
        if (number > 1)
            steps.insert(steps.end(), {Click(NextSlide), Wait(isToned ? ToneSeconds + 0.5 : 0.2)});
        if (number > 1 && !isToned)
            leftOut += String::Format("スライド{0}の効果音「slide{0}.wav」はほかの効果音と合わせて長すぎる（合わせて{1}"
                                      "分を超える）ため、動画には入りません。",
                number, ShowSounds::LongestSoundsInAll.count())
                           .std_str();
    }
    deck = WriteDeck(environment.Folder / "sounds.pptx", slides);

    EXPECT_EQ(ShowSounds::DescribeSilentSlidesOf(deck).std_str(), leftOut);
    start(std::move(steps));
    ASSERT_EQ(waitForOutcome(), "finished");
    EXPECT_EQ(recorder->SoundWarning, "");
    EXPECT_EQ(FindTone(DecodeSound(file), Tone, 0.125, JoinDip).size(), 2u);
    expectPeakMemoryOfARecording();
}

// Decoding a sound for the show takes seconds, so it is refused on the window's thread. And a sound whose headers say
// that it plays longer than the show is given is left out as they say, as the user was told before the recording,
// though it holds less.
TEST_F(RecorderTest, ASoundIsDecodedForTheShowOnlyOffTheWindowsThreadAndOnlyWhenItsHeadersAllowIt)
{
    const std::string nineMinutes = writeSilenceOfSeconds(environment.Folder, 540);
    const std::string saysEleven = sayLength(nineMinutes, 660'000);
    const Path wave = environment.Folder / "show.wav";
    EXPECT_THROW(ShowSounds::ConvertForShow(nineMinutes, wave), std::logic_error);

    const auto convert = [&](const std::string& bytes) {
        auto fate = ShowSounds::Fate::UnknownFormat;
        RunOnWorker([&] { fate = ShowSounds::ConvertForShow(bytes, wave); });
        return fate;
    };
    EXPECT_EQ(convert(nineMinutes), ShowSounds::Fate::Played);
    EXPECT_EQ(ProbeStream(wave.ToString(), "audio").GetString("duration", "").ParseDouble().value_or(0), 540);
    EXPECT_EQ(ShowSounds::Probe(saysEleven), ShowSounds::Fate::TooLong);
    EXPECT_EQ(convert(saysEleven), ShowSounds::Fate::TooLong);
}

// A sound that the deck's reader cannot unpack, of a size that it reads, is named as damaged, which it is, rather than
// as of a format that cannot be played, and the show is given silence in its place.
TEST_F(RecorderTest, ASoundThatTheDeckCannotUnpackIsNamedAsDamaged)
{
    const std::string tone = MakeWavTone({}, 1000, 0.5, 0.5f);
    std::string bytes = ReadFile(WriteDeck(environment.Folder / "whole.pptx", {{}, {.transitionSound = tone}}));
    // A byte amid the packed sound: its local header has the sizes, the name and what follows it.
    constexpr std::string_view Name = "ppt/media/slide2.wav";
    const size_t header = bytes.find(Name) - 30;
    ASSERT_EQ(bytes.substr(header, 4), "PK\x03\x04");
    const auto readNumber = [&](size_t offset, size_t length) {
        size_t number = 0;
        for (size_t index = length; index-- > 0;)
            number = number << 8 | static_cast<uint8_t>(bytes[header + offset + index]);
        return number;
    };
    const size_t packedSize = readNumber(18, 4);
    ASSERT_GT(packedSize, 100u);
    bytes[header + 30 + readNumber(26, 2) + readNumber(28, 2) + packedSize / 2] ^= 0x5a;
    deck = environment.Folder.Write("damaged.pptx", bytes);

    EXPECT_EQ(
        ShowSounds::DescribeSilentSlidesOf(deck), "スライド2の効果音はファイルが壊れているため、動画には入りません。");
    RunOnWorker([&] {
        const auto presentation = Ostrel::PowerPointManager::Create()->Open(deck, false, false);
        EXPECT_FALSE(ShowSounds::CanPlayAnyOf(*presentation));
        const ShowSounds check(*presentation);
        EXPECT_FALSE(check.PlaysAny());
        EXPECT_EQ(check.GetSilentSlides(), (List<int>{2}));
        EXPECT_EQ(check.DescribeUnforeseen(), "");
        presentation->Close();
    });
}

// LibreOffice plays a deck's sounds by itself. Those that the recording says it leaves out are not heard in the video:
// one that plays longer than the show is given, with a transition or an effect, and one whose file is larger than the
// deck's reader reads, which was played without a word. Neither holds a click back, and the rest of the recording is
// heard as it was. Nor is the rest of an effect of the project heard, once decoding has found it longer than its
// headers said and than effects may be.
TEST_F(RecorderTest, ASlideSoundThatTheRecordingLeavesOutIsNotHeard)
{
    using namespace Steps;
    // The windows of 5 ms in which a tone is looked for measure 300 Hz at half the full level as up to 0.14 at 600 Hz,
    // as a tone heard there; the understated effect's tone, heard with the others, is as far from each as a window
    // tells apart.
    constexpr double LongTone = 600, LargeTone = 900, LongEffectTone = 1500, EffectTone = 1200, UnderstatedTone = 200,
                     Minute = 60;
    // Eleven minutes in 5 MB, and seven, within the longest sound, in 74 MB.
    const auto makeLong
        = [](double tone) { return MakeWavTone({.BitsPerSample = 8, .SampleRate = 8'000}, tone, 11 * Minute, 0.5f); };
    const std::string tooLarge = MakeWavTone({.Channels = 2}, LargeTone, 7 * Minute, 0.5f);
    ASSERT_GT(tooLarge.size(), ShowSounds::LargestSoundFile);
    // The fourth slide plays its sound with the effect that shows its text.
    const std::string effect = MakeEffect("clickEffect", 3);
    const size_t effectEnd = effect.rfind("</p:childTnLst>");
    const std::string timing = MakeTiming({effect.substr(0, effectEnd)
        + R"(<p:audio><p:cMediaNode><p:cTn display="0"><p:stCondLst><p:cond delay="0"/></p:stCondLst></p:cTn>)"
          R"(<p:tgtEl><p:sndTgt r:embed="rId2" name="long.wav"/></p:tgtEl></p:cMediaNode></p:audio>)"
        + effect.substr(effectEnd)});
    DeckParts parts = MakeDeckParts({{.title = "1"}, {.title = "2", .transitionSound = makeLong(LongTone)},
        {.title = "3", .transitionSound = tooLarge},
        {.title = "4", .body = {"a"}, .transitionSound = makeLong(LongEffectTone), .moreElements = timing}});
    std::string& effectSlide = parts.at("ppt/slides/slide4.xml");
    const size_t transition = effectSlide.find("<p:transition>");
    const size_t transitionEnd = effectSlide.find("</p:transition>");
    ASSERT_NE(transitionEnd, std::string::npos);
    effectSlide.erase(transition, transitionEnd + std::strlen("</p:transition>") - transition);
    deck = WriteParts(environment.Folder / "left out.pptx", parts);

    EXPECT_EQ(ShowSounds::DescribeSilentSlidesOf(deck),
        "スライド2、4の効果音は長すぎる（10分を超える）ため、動画には入りません。"
        "スライド3の効果音はファイルが大きすぎる（64MiBを超える）ため、動画には入りません。");
    RunOnWorker([&] {
        const auto presentation = Ostrel::PowerPointManager::Create()->Open(deck, false, false);
        // As the estimate of the recording's length has it.
        EXPECT_FALSE(ShowSounds::CanPlayAnyOf(*presentation));
        const ShowSounds check(*presentation);
        EXPECT_FALSE(check.PlaysAny());
        EXPECT_EQ(check.GetSilentSlides(), (List<int>{2, 3, 4}));
        EXPECT_EQ(check.DescribeUnforeseen(), "");
    });

    // Eleven minutes whose headers say one: its count of frames is cut to an eleventh.
    const std::string understated = environment.Folder / "understated.mp3";
    RunFFmpeg(
        String::Format("-f lavfi -i sine=frequency={}:sample_rate=8000 -t 660 -af volume=4 -c:a libmp3lame -b:a 8k",
            UnderstatedTone),
        understated);
    std::string bytes = ReadFile(understated);
    const size_t frameCount = bytes.find("Info") + 8;
    ASSERT_LT(frameCount, bytes.size());
    uint32_t frames = 0;
    for (size_t index = 0; index < 4; ++index)
        frames = frames << 8 | static_cast<uint8_t>(bytes[frameCount + index]);
    for (size_t index = 0; index < 4; ++index)
        bytes[frameCount + index] = static_cast<char>(frames / 11 >> (24 - 8 * index));
    environment.Folder.Write("understated.mp3", bytes);
    ASSERT_NEAR(Ostrel::AudioFileReader::Create(understated)->GetDuration(), Minute, 1);

    start({Effect(std::make_shared<AudioItem>(understated, "understated.mp3")), Wait(0.5), Click(NextSlide), Wait(2),
        Click(NextSlide), Wait(2), Click(NextSlide), Wait(1), Click(QlnVideoLogType::NextEffect), Wait(2),
        Effect(environment.MakeItem("effect.wav", MakeTone(EffectTone, 0.5))), Wait(1.5)});
    ASSERT_EQ(waitForOutcome(), "finished");
    EXPECT_EQ(recorder->SoundWarning, "効果音「understated.mp3」は長すぎる（10分を超える）ため、使えません。");
    const Samples sound = DecodeSound(file);
    for (const double tone : {LongTone, LargeTone, LongEffectTone}) {
        const auto heard = FindTone(sound, tone, 0.125);
        EXPECT_THAT(heard, testing::IsEmpty())
            << tone << " Hz is heard from " << (heard.empty() ? 0 : heard.front().Start) << " s";
    }
    EXPECT_EQ(FindTone(sound, EffectTone, 0.125, JoinDip).size(), 1u);
    // What plays while it is decoded, far faster than it plays, may be heard.
    double understatedSeconds = 0;
    for (const SoundSpan& span : FindTone(sound, UnderstatedTone, 0.125))
        understatedSeconds += span.End - span.Start;
    std::cout << String::Format("the understated effect is heard for {:.3f} s\n", understatedSeconds);
    EXPECT_LT(understatedSeconds, 2);
}

// An output muted during the recording leaves the video silent from there on, which its end says rather than a plain
// success; where it is unmuted again, it says until when. The log has the times to the millisecond, and they are those
// at which the video's tone breaks off and comes back, to what a viewer notices. The server tells of a change only once
// its thread and ours have run, which a busy machine puts off: a time may then be logged a little later, never earlier.
TEST_F(RecorderTest, TheEndSaysWhereTheOutputWasMutedDuringTheRecording)
{
    using namespace Steps;
    constexpr double Tone = 1000, Noticed = 0.045, Told = 0.1;
    const auto expectToldAfter = [&](const std::string& told, double heard, const std::string& line) {
        EXPECT_GE(std::stod(told), heard - Noticed) << line;
        EXPECT_LE(std::stod(told), heard + Told) << line;
    };
    const auto mute = [](const char* muted) {
        return Call([muted] {
            ASSERT_EQ(Process::Run({.arguments = {"pactl", "set-sink-mute", "@DEFAULT_SINK@", muted}}).exitCode, 0);
        });
    };
    const auto unmute = [] { Process::Run({.arguments = {"pactl", "set-sink-mute", "@DEFAULT_SINK@", "0"}}); };
    const ScopeGuard restore(unmute);
    struct Case {
        AutoCaptureScript Steps;
        bool IsUnmuted;
    };
    for (const Case& run : {Case{{Index(1), Voice(MakeTone(Tone, 5), 1.5), mute("1"), Wait(1.5)}, false},
             Case{{Index(1), Voice(MakeTone(Tone, 5), 1.5), mute("1"), Wait(1.5), mute("0"), Wait(2.5)}, true}}) {
        const LogCapture log;
        outcomes.clear();
        unmute();
        start(run.Steps);
        ASSERT_EQ(waitForOutcome(), "finished");
        const std::string warning = recorder->SoundWarning.std_str();
        std::smatch logged;
        const std::regex stretch(R"(heard from 0:(\d+\.\d+) to (0:(\d+\.\d+)|its end) of the video)");
        const std::vector<std::string> lines = log.GetLines();
        const auto line = std::ranges::find_if(
            lines, [&](const std::string& each) { return std::regex_search(each, logged, stretch); });
        ASSERT_NE(line, lines.end()) << warning;
        const auto heard = FindTone(DecodeSound(file), Tone, 0.1, JoinDip);
        ASSERT_EQ(heard.size(), run.IsUnmuted ? 2u : 1u);
        std::cout << String::Format("the tone breaks off at {:.3f} s", heard.front().End)
                  << (run.IsUnmuted ? String::Format(" and comes back at {:.3f} s", heard.back().Start) : String())
                  << ": " << logged[0].str() << "\n";
        expectToldAfter(logged[1], heard.front().End, *line);
        if (run.IsUnmuted)
            expectToldAfter(logged[3], heard.back().Start, *line);

        // The end says whole seconds, the first rounded down and the last up.
        const auto second = [](double seconds) { return String::Format("0:{:02d}", static_cast<int>(seconds)); };
        const String said = run.IsUnmuted
            ? second(std::stod(logged[1])) + "から" + second(std::ceil(std::stod(logged[3]))) + "までは"
            : second(std::stod(logged[1])) + "以降は";
        EXPECT_EQ(warning,
            "プレゼンテーションの録画は終わりましたが、音声の出力がミュートされていたか音量が小さすぎたため、動画の"
                + said.std_str() + "音が聞こえません。");
        recorder.reset();
        environment.RunPostedCalls();
    }
}

TEST_F(RecorderTest, ShowsHiddenSlidesOnRequestAndAHandlerMayLetGoOfIt)
{
    deck = WriteDeck(environment.Folder / "deck.pptx", {{.title = "A"}, {.title = "B", .isHidden = true}});
    showAllSlides = true;
    start({Steps::Click(NextSlide), Steps::Check(2, 0), Steps::StartMusic(environment.MakeItem("a.wav", {}), Hour)});
    recorder->FinishedEvent += [this] { recorder.reset(); };
    EXPECT_EQ(waitForOutcome(), "finished");
    EXPECT_FALSE(FileSystem::Exists(file + ".log"));
}

TEST_F(RecorderTest, CancellingBeforeTheShowWritesNoFile)
{
    progress.Cancel();
    start({Steps::Wait(Hour)});
    EXPECT_EQ(waitForOutcome(), "error: ");
    EXPECT_FALSE(FileSystem::Exists(file));
}

TEST_F(RecorderTest, CancellingWhileTheShowStartsWritesNoFile)
{
    start({Steps::Wait(Hour)});
    ASSERT_TRUE(WaitUntil([this] { return ListProcesses() != processesBefore; }));
    progress.Cancel();
    EXPECT_EQ(waitForOutcome(), "error: ");
    EXPECT_FALSE(FileSystem::Exists(file));
}

// LibreOffice converts a ".ppt" before the show, in one long call, which a stopped program would hold until its limit.
// A cancel ends it within a second.
TEST_F(RecorderTest, CancellingWhileAPptIsConvertedEndsLibreOfficeAtOnceAndWritesNoFile)
{
    deck = environment.Folder / "deck.ppt";
    Ostrel::PresentationProgram::Find().ConvertToPpt(
        WriteDeck(environment.Folder / "deck.pptx", {{.title = "一"}, {.title = "二"}}), {}, deck);
    start({Steps::Wait(Hour)});
    std::vector<int> office;
    ASSERT_TRUE(WaitUntil([&] { return !(office = FindOfficeProcesses()).empty(); }));
    kill(office.at(0), SIGSTOP);
    progress.Cancel();
    const auto cancelled = std::chrono::steady_clock::now();
    ASSERT_TRUE(WaitUntil([] { return FindOfficeProcesses().empty(); }));
    EXPECT_LT(std::chrono::steady_clock::now() - cancelled, std::chrono::seconds(1));
    EXPECT_EQ(waitForOutcome(), "error: ");
    EXPECT_FALSE(FileSystem::Exists(file));
}

// The show's copy holds every sound decoded for the show: for a deck of long sounds it takes seconds to write. A cancel
// while it is written ends the recording within a second, before any LibreOffice starts, and leaves no file.
TEST_F(RecorderTest, CancellingWhileTheShowsCopyIsWrittenEndsWithinASecondAndWritesNoFile)
{
    // Each some 63 MB, just under the largest sound file that the show is given, of noise that deflate cannot shrink.
    const std::vector<int> seconds = {358, 359, 360};
    deck = WriteDeck(environment.Folder / "noise.pptx",
        {{.title = "一", .transitionSound = "-"}, {.title = "二", .transitionSound = "-"},
            {.title = "三", .transitionSound = "-"}});
    std::uint64_t soundBytes = 0;
    for (int slide = 1; const int each : seconds) {
        const std::uint32_t bytes = each * 44'100 * 4;
        AddStoredNoise(deck, String::Format("ppt/media/slide{}.wav", slide++), bytes, makeWavHeader(bytes));
        soundBytes += bytes;
    }
    const auto temporary = FileSystem::GetTemporaryDirectory();
    const List<Path> foldersBefore = FileSystem::GetDirectories(temporary);
    // The sounds are decoded into files first, and then the copy, "show.pptx", is written through a temporary beside
    // it.
    const auto isCopyUnderway = [&] {
        std::error_code error;
        for (std::filesystem::recursive_directory_iterator entry(temporary.c_str(), error), end; !error && entry != end;
             entry.increment(error)) {
            if (entry->path().filename().string().starts_with("show.pptx") && entry->file_size(error) > soundBytes / 4
                && !error)
                return true;
        }
        return false;
    };

    start({Steps::Wait(Hour)});
    ASSERT_TRUE(runUntil(isCopyUnderway));
    progress.Cancel();
    const auto cancelled = std::chrono::steady_clock::now();
    EXPECT_EQ(waitForOutcome(), "error: ");
    const auto ended = std::chrono::steady_clock::now() - cancelled;
    std::cout << String::Format(
        "ended {} ms after the cancel\n", std::chrono::duration_cast<std::chrono::milliseconds>(ended).count());
    EXPECT_LT(ended, std::chrono::seconds(1));
    EXPECT_FALSE(FileSystem::Exists(file));
    EXPECT_EQ(FileSystem::GetDirectories(temporary), foldersBefore);
}

TEST_F(RecorderTest, CancellingAmongClicksKeepsAPlayablePartBesideTheChosenName)
{
    AutoCaptureScript steps{Steps::Index(2)};
    steps.insert(steps.end(), 500, Steps::Click());
    start(steps);
    waitForFirstStep();
    progress.Cancel();
    EXPECT_EQ(waitForOutcome(),
        String::Format(
            "error: プレゼンテーションの録画がキャンセルされました。スライド2までの録画を「{}」に保存しました。",
            getPart()));
    EXPECT_FALSE(FileSystem::Exists(file));
    EXPECT_GT(measurePart(), 0);
}

TEST_F(RecorderTest, LettingGoDuringAWaitEndsEverythingWithoutAnEvent)
{
    start({Steps::Wait(Hour)});
    waitForFirstStep();
    recorder.reset();
    environment.RunPostedCalls();
    EXPECT_TRUE(outcomes.empty());
    EXPECT_GT(measurePart(), 0);
}

struct Fault {
    const char* Name;
    const char* Process;
    int Signal;
    const char* Message;
    const char* Detail;
};

void PrintTo(const Fault& fault, std::ostream* stream)
{
    *stream << fault.Name;
}

class RecorderFaultTest : public RecorderTest, public testing::WithParamInterface<Fault> { };

// Position checks keep calling into LibreOffice, so that one that stops answering is noticed.
TEST_P(RecorderFaultTest, KeepsWhatWasRecordedAndSaysWhatStoppedItWhereAndWhereThePartIs)
{
    const Fault& fault = GetParam();
    AutoCaptureScript steps{Steps::Index(1)};
    for (int check = 0; check < 3000; ++check)
        steps.insert(steps.end(), {Steps::Check(1, 0), Steps::Wait(0.1)});
    start(steps);
    waitForFirstStep();
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const Ostrel::MediaTime struck = Ostrel::MediaNow();
    for (const auto& [id, name] : ListProcesses()) {
        if (name == fault.Process)
            kill(id, fault.Signal);
    }
    std::erase_if(processesBefore, [&](const auto& process) { return process.second == fault.Process; });
    const std::string outcome = waitForOutcome();
    const double recorded = Ostrel::ToSeconds(Ostrel::MediaNow() - struck);

    EXPECT_THAT(outcome,
        StartsWith(
            String::Format("error: スライド1の録画中に{}、録画が止まりました。録画できた部分は「{}」に保存しました。",
                fault.Message, getPart())));
    EXPECT_THAT(outcome, testing::AllOf(HasSubstr("\r\n"), testing::EndsWith(fault.Detail)));
    EXPECT_FALSE(FileSystem::Exists(file));
    // From the start to the fault, or for a frozen program to the moment it was given up on.
    EXPECT_GT(measurePart(), 3);
    EXPECT_LT(measurePart(), 3 + recorded + 1);
}

INSTANTIATE_TEST_SUITE_P(Faults, RecorderFaultTest,
    testing::Values(
        Fault{"LibreOfficeKilled", "soffice.bin", SIGKILL, "LibreOfficeが終了したため", "Lost Capture Window"},
        Fault{"LibreOfficeFrozen", "soffice.bin", SIGSTOP, "LibreOfficeが応答しなくなったため",
            "LibreOffice did not answer in time"},
        Fault{"SoundServerKilled", "pulseaudio", SIGKILL, "サウンドサーバーとの接続が切れたため",
            "The sound server has ended"}),
    [](const auto& info) { return std::string(info.param.Name); });

// LibreOffice never answers the click to the second slide, so the part ends on the first, and the message names it.
// The script stops LibreOffice itself, so that no load on the machine lets the click through before the stop.
TEST_F(RecorderTest, ALibreOfficeThatNeverAnswersAClickIsToldOfOnTheSlideThatThePartEndsOn)
{
    start({Steps::Index(1), Steps::Wait(1), Steps::Call([] { StopProcesses("soffice.bin"); }), Steps::Click(NextSlide),
        Steps::Index(2), Steps::Check(2, 0), Steps::Wait(Hour)});
    EXPECT_THAT(waitForOutcome(),
        StartsWith(String::Format("error: スライド1の録画中にLibreOfficeが応答しなくなったため、録画が止まりました。"
                                  "録画できた部分は「{}」に保存しました。",
            getPart())));
    const auto last = ReadFrame(*Ostrel::VideoFileReader::Create(getPart()), measurePart());
    EXPECT_LT(MeasureDifference(*last, *drawSlide(1)), MeasureDifference(*last, *drawSlide(2)));
}

// What is done to LibreOffice while the first slide is narrated, so that the click after the narration waits for it.
struct Stall {
    const char* Name;
    /// After the first step.
    std::chrono::milliseconds Begin;
    std::chrono::milliseconds Running;
    std::chrono::milliseconds Stopped;
    std::chrono::seconds Length;
};

void PrintTo(const Stall& stall, std::ostream* stream)
{
    *stream << stall.Name;
}

class RecorderStallTest : public RecorderTest, public testing::WithParamInterface<Stall> {
protected:
    static constexpr double Music = 400, Mark = 600, Speech = 1000;
    static constexpr double VoiceSeconds = 2;
    static constexpr double Pause = 0.5;
    static constexpr int SlideCount = 3;
    // Those of the sample deck's first slides. The second has a transition as well.
    static constexpr std::array<int, SlideCount> Builds{0, 3, 0};

    // A tone with short marks of another at ever longer intervals, so that where the marks fall in a recording tells
    // where the music stood, and no skip of it lines the marks up again.
    static Samples makeMarkedMusic()
    {
        Samples music = MakeTone(Music, 30, 0.2f);
        const Samples mark = MakeTone(Mark, 0.1, 0.2f);
        double at = 0;
        for (double interval = 0.6; at + interval < 29; interval += 0.1) {
            at += interval;
            const auto first = static_cast<size_t>(at * Ostrel::MixerFormat.SampleRate);
            for (size_t index = 0; index < mark.size(); ++index)
                music[first + index] += mark[index];
        }
        return music;
    }

    struct Recording {
        double Length = 0;
        std::vector<double> Checks;
        std::vector<double> VoiceEnds;
        Samples Sound;
        std::shared_ptr<Ostrel::VideoFileReader> Video;

        // What the video shows at the end of the slide's voice, before any click on it.
        Ptr<Bitmap32> ShowSlide(int slide) const { return ReadFrame(*Video, VoiceEnds.at(2 * (slide - 1))); }
    };

    // Music throughout, and a voice on each slide, after which the click waits.
    Recording record(const std::string& name, const std::function<void()>& whileRecording)
    {
        using namespace Steps;
        file = environment.Folder / name;
        AutoCaptureScript steps{StartMusic(environment.MakeItem("music.wav", makeMarkedMusic()))};
        for (int slide = 1; slide <= SlideCount; ++slide) {
            if (slide > 1)
                steps.push_back(Click(NextSlide));
            steps.insert(steps.end(),
                {Index(slide), Check(slide, 0), Voice(MakeTone(Speech, VoiceSeconds), VoiceSeconds), Wait(Pause)});
            for (int build = 1; build <= Builds[slide - 1]; ++build)
                steps.insert(steps.end(), {Click(), Check(slide, build)});
        }
        outcomes.clear();
        progress.Reset();
        start(steps);
        waitForFirstStep();
        // The music begins on this thread.
        std::thread striker(whileRecording);
        EXPECT_EQ(waitForOutcome(), "finished");
        striker.join();
        recorder.reset();
        Recording recording{.Length = ProbeStream(file, "video").GetString("duration", "").ParseDouble().value_or(0),
            .Checks = readLogTimes(QlnVideoLogType::Check),
            .VoiceEnds = readLogTimes(QlnVideoLogType::EndEffect),
            .Sound = DecodeSound(file),
            .Video = Ostrel::VideoFileReader::Create(file)};
        return recording;
    }

    // Runs LibreOffice for `running`, then stops it for `stopped`, over and over for `length`.
    static void stall(const Stall& stall)
    {
        const auto end = std::chrono::steady_clock::now() + stall.Length;
        while (std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(stall.Running);
            StopProcesses("soffice.bin");
            std::this_thread::sleep_for(stall.Stopped);
            ContinueProcesses("soffice.bin");
        }
    }
};

// The video leaves out what the recording waited for LibreOffice, and so is the same as a calm one: as long, with
// every slide and voice at its time, and music that goes on where it stopped.
TEST_P(RecorderStallTest, LeavesNoDeadTimeInTheVideo)
{
    logMode = AutoPresentationCapture::LogMode::CaptureLog;
    const Recording calm = record("calm.mp4", [] {});
    const Recording stalled = record("stalled.mp4", [this] {
        std::this_thread::sleep_for(GetParam().Begin);
        stall(GetParam());
    });

    EXPECT_NEAR(stalled.Length, calm.Length, 1);
    ASSERT_EQ(stalled.Checks.size(), calm.Checks.size());
    for (size_t check = 0; check < calm.Checks.size(); ++check)
        EXPECT_NEAR(stalled.Checks[check], calm.Checks[check], 1) << check;

    // Each voice and the pause after it.
    ASSERT_EQ(stalled.VoiceEnds.size(), 2u * SlideCount);
    for (int slide = 1; slide <= SlideCount; ++slide) {
        const auto shown = stalled.ShowSlide(slide);
        for (int other = 1; other <= SlideCount; ++other) {
            EXPECT_TRUE(other == slide
                || MeasureDifference(*shown, *calm.ShowSlide(slide))
                    < MeasureDifference(*shown, *calm.ShowSlide(other)))
                << slide << " " << other;
        }
    }
    for (size_t voice = 0; voice < SlideCount; ++voice) {
        const double end = stalled.VoiceEnds.at(2 * voice);
        const auto heard = FindTone(stalled.Sound, Speech, 0.125);
        EXPECT_TRUE(std::ranges::any_of(heard, [&](const SoundSpan& span) {
            return std::abs(span.Start - (end - VoiceSeconds)) < 0.1 && std::abs(span.End - end) < 0.1;
        })) << end;
    }
    // The music plays throughout, and neither falls silent nor breaks off at a hold.
    const auto music = FindTone(stalled.Sound, Music, 0.1);
    ASSERT_FALSE(music.empty());
    EXPECT_GT(music.back().End - music.front().Start, stalled.Length - 1);
    for (size_t span = 1; span < music.size(); ++span)
        EXPECT_LT(music[span].Start - music[span - 1].End, 0.05) << music[span].Start;
    // It goes on where it stopped: its marks follow each other as in the calm recording. A join within a mark parts
    // it, and each join may move the music by a mixer's block of 10 ms, so near spans are one mark, and each interval
    // is measured on its own.
    const auto findMarks = [](const Samples& sound) {
        std::vector<double> starts;
        for (const SoundSpan& span : FindTone(sound, Mark, 0.1, 0.05))
            starts.push_back(span.Start);
        return starts;
    };
    const auto marks = findMarks(stalled.Sound), calmMarks = findMarks(calm.Sound);
    const size_t count = std::min(marks.size(), calmMarks.size());
    ASSERT_GE(count, 8u);
    for (size_t mark = 1; mark < count; ++mark)
        EXPECT_NEAR(marks[mark] - marks[mark - 1], calmMarks[mark] - calmMarks[mark - 1], 0.03) << marks[mark];
}

INSTANTIATE_TEST_SUITE_P(Stalls, RecorderStallTest,
    // Stopped during the first voice, so that the click to the second slide waits. Slowed while the second slide is
    // shown, for a slowed LibreOffice also draws a transition too slowly to keep up with the voice after it.
    testing::Values(Stall{"Stopped", std::chrono::milliseconds(500), std::chrono::milliseconds(0),
                        std::chrono::seconds(12), std::chrono::seconds(12)},
        Stall{"Slowed", std::chrono::milliseconds(3500), std::chrono::milliseconds(20), std::chrono::milliseconds(480),
            std::chrono::seconds(6)}),
    [](const auto& info) { return std::string(info.param.Name); });

// Where the hold that a stopped LibreOffice makes falls: between voices, or in the middle of one that plays on; and
// whether the deck has media of its own, for which the mixer works ahead and the end of the hold is laid over the sound
// before it.
struct HeldJoin {
    const char* Name;
    bool IsInVoice;
    bool HasMedia = false;
};

void PrintTo(const HeldJoin& join, std::ostream* stream)
{
    *stream << join.Name;
}

class RecorderJoinTest : public RecorderTest, public testing::WithParamInterface<HeldJoin> {
protected:
    // Not a whole number of cycles in the mixer's block of 10 ms, so that a cut at a block's edge does not always fall
    // where the music passes through zero.
    static constexpr double Music = 330, Speech = 1000;
    static constexpr double BeforeClick = 1.5, StopAfter = 0.5;
    static constexpr auto StopLength = std::chrono::seconds(4);
};

// A hold cuts the sound and joins it again, and the join is as smooth as the music itself: no step from one sample to
// the next is larger than the music's own largest, measured before the hold, by more than what encoding explains.
TEST_P(RecorderJoinTest, JoinsTheSoundOfAHoldWithoutAClick)
{
    using namespace Steps;
    logMode = AutoPresentationCapture::LogMode::CaptureLog;
    hasMedia = GetParam().HasMedia;
    AutoCaptureScript steps{
        Index(1), StartMusic(environment.MakeItem("music.wav", MakeTone(Music, 30, 0.5f))), Check(1, 0)};
    if (GetParam().IsInVoice)
        steps.push_back(Voice(MakeTone(Speech, 2 * BeforeClick, 0.25f), 0));
    std::thread striker;
    steps.insert(steps.end(),
        {Wait(StopAfter), stopLibreOfficeFor(StopLength, striker), Wait(BeforeClick - StopAfter), Click(NextSlide),
            Index(2), Check(2, 0), Wait(2)});
    const LogCapture log;
    start(steps);
    EXPECT_EQ(waitForOutcome(), "finished");
    if (striker.joinable())
        striker.join();
    // The hold begins a moment after the click, which waits for LibreOffice for the rest of the stop, by the
    // recording's own account.
    const double click = readLogTimes(NextSlide).at(0);
    const double held = findHeldSeconds(log, click);
    std::cout << String::Format("the video leaves out {:.3f} s at the click\n", held);
    ASSERT_GT(held, 1.5) << "the recording was not held at the click\n" << testing::PrintToString(log.GetLines());
    const Samples sound = DecodeSound(file);
    const float own = MeasureLargestStep(sound, 0.5, click - 0.1);
    ASSERT_GT(own, 0.005f) << "no music";
    EXPECT_LE(MeasureLargestStep(sound, click, click + 0.6), 1.25f * own);
    if (GetParam().IsInVoice) {
        const auto heard = FindTone(sound, Speech, 0.1);
        ASSERT_FALSE(heard.empty());
        EXPECT_GT(heard.back().End, click + 0.6) << "the voice plays on after the hold";
        // Neither a part of it twice nor a part left out: the voice lasts as long as it does without a hold.
        EXPECT_NEAR(heard.back().End - heard.front().Start, 2 * BeforeClick, 0.03);
    }
}

INSTANTIATE_TEST_SUITE_P(Joins, RecorderJoinTest,
    testing::Values(HeldJoin{"AtAClick", false}, HeldJoin{"InAVoice", true}, HeldJoin{"InAVoiceWithMedia", true, true}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(RecorderTest, AWrongPositionEndsTheScript)
{
    start({Steps::Index(1), Steps::Check(2, 0), Steps::Wait(Hour)});
    EXPECT_THAT(waitForOutcome(),
        testing::AllOf(
            StartsWith("error: スライド1の録画中にスライドショーの位置が想定とずれたため、録画が止まりました。"),
            HasSubstr("\r\nスライドの位置が想定位置とずれています。スライド1\r\n")));
    EXPECT_THAT(recorder->OperationReport, HasSubstr("Index 1"));
}

TEST_F(RecorderTest, AnUnwritableTargetIsReported)
{
    file = environment.Folder / "missing/video.mp4";
    start({Steps::Wait(Hour)});
    EXPECT_THAT(waitForOutcome(), HasSubstr("No such file"));
}

TEST_F(RecorderTest, AnImpossibleSizeIsReported)
{
    start({Steps::Wait(Hour)}, {1'000'000'000, 1'000'000'000});
    EXPECT_THAT(waitForOutcome(), HasSubstr("too large"));
}

TEST_F(RecorderTest, ADeckThatDoesNotOpenIsReported)
{
    deck = environment.Folder.Write("deck.pptx", "text");
    start({Steps::Wait(Hour)});
    EXPECT_THAT(waitForOutcome(), testing::AllOf(StartsWith("error: "), Not("error: ")));
}

}
}

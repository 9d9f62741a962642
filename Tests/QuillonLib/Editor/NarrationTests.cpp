// The editor with every real part: the speech program, the sound server and the slide show.

#include "Tests/QuillonLib/Editor/EditorTest.h"

#include "Ostrel/Sound/MediaTime.h"
#include "Ostrel/Sound/SoundCapture.h"
#include "QuillonLib/Capture/AutoPresentationCapture.h"
#include "QuillonLib/Editor/Export/WaveMixing.h"
#include "QuillonLib/Editor/PresentationFile.h"
#include "QuillonLib/Editor/Preview/PictureDeck.h"
#include "QuillonLib/Editor/ProjectWalk.h"
#include "QuillonLib/Speech/KanteloController.h"
#include "Tests/Support/Basics/TestFiles.h"
#include "Tests/Support/Basics/Wait.h"
#include "Tests/Support/Media/MediaTools.h"
#include "Tests/Support/Media/Pictures.h"
#include "Tests/Support/Media/Sounds.h"
#include "Tests/Support/Presentation/DeckBuilder.h"
#include "Tests/Support/Recording/DesktopProcesses.h"
#include "ZorlinCore/ScopeGuard.h"
#include "ZorlinCore/Threads/Process.h"

#include <cstring>
#include <numeric>
#include <regex>
#include <thread>

namespace Quillon {
namespace {

constexpr double EnvelopeStep = 0.01;
/// How alike a recording's loudness must rise and fall to that of a voice for the voice to be heard in it.
constexpr double VoiceLikeness = 0.9;

std::vector<double> MeasureEnvelope(std::span<const float> samples)
{
    std::vector<double> levels;
    for (const std::size_t step = ToSampleIndex(EnvelopeStep); samples.size() >= step; samples = samples.subspan(step))
        levels.push_back(std::sqrt(std::inner_product(samples.begin(), samples.begin() + step, samples.begin(), 0.0)));
    return levels;
}

struct VoiceMatch {
    double Time = 0;
    /// 1 for a loudness that rises and falls exactly as the voice's.
    double Likeness = 0;
};

// Where the loudness of the recording rises and falls most like that of the voice.
VoiceMatch MatchVoice(const Samples& recording, std::span<const float> voice)
{
    const std::vector<double> heard = MeasureEnvelope(recording);
    const std::vector<double> wanted = MeasureEnvelope(voice);
    const auto product
        = [&](auto first, auto second) { return std::inner_product(first, first + wanted.size(), second, 0.0); };
    VoiceMatch best;
    for (std::size_t start = 0; start + wanted.size() <= heard.size(); ++start) {
        const auto here = heard.begin() + start;
        const double likeness
            = product(here, wanted.begin()) / std::sqrt(product(here, here) * product(wanted.begin(), wanted.begin()));
        if (likeness > best.Likeness)
            best = {start * EnvelopeStep, likeness};
    }
    return best;
}

// The second at which the voice is heard; none when the recording nowhere comes close to it.
std::optional<double> FindVoice(const Samples& recording, std::span<const float> voice)
{
    const VoiceMatch match = MatchVoice(recording, voice);
    return match.Likeness > VoiceLikeness ? std::optional(match.Time) : std::nullopt;
}

// The sound without a tone whose period is a whole number of samples: each sample becomes the mean of one period from
// it on, over which the tone sums to nothing, while the far lower voice passes almost unchanged.
Samples WithoutTone(std::span<const float> samples, double frequency)
{
    const double periodLength = Ostrel::MixerFormat.SampleRate / frequency;
    const auto period = static_cast<std::size_t>(periodLength);
    if (period == 0 || period != periodLength)
        throw std::invalid_argument("the tone's period is not a whole number of samples");
    Samples filtered;
    for (std::size_t at = 0; at + period <= samples.size(); ++at)
        filtered.push_back(std::accumulate(samples.begin() + at, samples.begin() + at + period, 0.0f) / period);
    return filtered;
}

// The recording's last step, as the report of the recording that the driver prints before the predicted length gives
// it: where in the video it was stamped, and its name.
struct ReportedStep {
    double Time = 0;
    std::string Name;
};

std::optional<ReportedStep> FindLastStep(const String& output)
{
    const std::string text = output.std_str();
    const std::string report = text.substr(0, text.find("Predicted length"));
    static const std::regex step(R"((?:^|\n)(\d+):(\d{2}\.\d{3}) - ([^ \n]+))");
    std::optional<ReportedStep> last;
    for (auto match = std::sregex_iterator(report.begin(), report.end(), step); match != std::sregex_iterator();
         ++match)
        last = ReportedStep{std::stoi((*match)[1]) * 60 + std::stod((*match)[2]), (*match)[3]};
    return last;
}

class NarrationTest : public EditorTest {
protected:
    NarrationTest() { env.StartSpeech(); }

    Samples speak(const QlnScript& script)
    {
        return env.Controller->Synthesize(script.CreateTtsRequest())->GetSamples();
    }

    static Process::Result narrate(const std::string& deck, const std::string& folder, List<String> options = {})
    {
        List<String> arguments{GetBuiltPath("Narrate"), deck, folder};
        for (const String& option : options)
            arguments.Add(option);
        return Process::Run({.arguments = arguments});
    }

    // Narrates the deck into the folder, and gives the length that it predicted and that of the video, in seconds.
    static void narrateAndMeasure(const std::string& deck, const std::string& folder, const List<String>& options,
        double& estimate, double& length)
    {
        const Process::Result run = narrate(deck, folder, options);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const std::string output = run.output.std_str();
        const auto predicted = output.find("Predicted length: ");
        ASSERT_NE(predicted, std::string::npos) << output;
        estimate = std::stod(output.substr(predicted + std::strlen("Predicted length: ")));
        length = *ProbeStream(folder + "/Narrated.mp4", "video")["duration"].AsString().ParseDouble();
        std::cout << String::Format("{}: estimated {:.2f} s, recorded {:.2f} s\n", folder, estimate, length);
    }

    // Records what the sound server plays into `sound`: so many seconds more, and with `untilPreviewEnds`, on until the
    // preview has ended.
    bool record(double seconds, bool untilPreviewEnds = false)
    {
        if (!m_capture) {
            m_capture = Ostrel::SoundCapture::Create();
            m_capture->Open();
            m_capture->Start();
        }
        const std::size_t wanted = sound.size() + ToSampleIndex(seconds);
        return gui.RunUntil([&] {
            for (const auto& buffer : m_capture->TakeBuffers()) {
                m_soundStart = buffer.Time - Ostrel::MixerFormat.GetDuration(sound.size() * sizeof(float));
                for (std::size_t at = 0; at < buffer.Bytes.size(); at += m_capture->GetMixFormat().GetBlockSize())
                    sound.push_back(*reinterpret_cast<const float*>(&buffer.Bytes[at]));
            }
            return sound.size() >= wanted && !(untilPreviewEnds && editor->IsPreviewPlaying());
        });
    }

    // The second of `sound` that was heard at `time` on the media clock.
    double toSoundTime(Ostrel::MediaTime time) const { return Ostrel::ToSeconds(time - m_soundStart); }

    Samples sound;

private:
    std::shared_ptr<Ostrel::SoundCapture> m_capture;
    Ostrel::MediaTime m_soundStart{};
};

TEST_F(NarrationTest, TheVideoOfTheSampleHasEachVoiceOnItsBuildAndThePredictedLength)
{
    ASSERT_EQ(narrate(GetSampleDeckPath(), env.Folder.GetPath()).exitCode, 0);
    openFile(env.Folder / "Narrated.qln");
    ASSERT_EQ(editor->GetPreviewVideoSize(), SizeI(854, 480));
    EXPECT_TRUE(ReadParts(env.Folder / "Narrated.pptx").contains("ppt/presentation.xml"));

    const std::string file = env.Folder / "Narrated.mp4";
    const double length = *ProbeStream(file, "video")["duration"].AsString().ParseDouble();
    EXPECT_NEAR(length, project().GetTotalDuration(), project().GetTotalDuration() * 0.05);

    // The preview video shows every build of every slide, hidden ones too, just before its click.
    const auto previewVideo = Ostrel::VideoFileReader::Create(FindPreviewVideo(project()).value());
    std::map<std::pair<int, int>, Ptr<Bitmap32>> builds;
    for (const SlidePtr& each : project().Slides) {
        for (int clicks = 0; const auto& entry : each->VideoLogs) {
            if (entry->IsClick())
                builds[{each->GetIndexInProject(), clicks++}] = ReadFrame(*previewVideo, entry->Time);
        }
    }
    ASSERT_EQ(builds.size(), 8u);

    const auto video = Ostrel::VideoFileReader::Create(file);
    const auto findBuild = [&](double time) {
        const auto frame = ReadFrame(*video, time);
        const auto differenceTo = [&](const auto& build) { return MeasureDifference(*frame, *build.second); };
        return std::ranges::min_element(builds, {}, differenceTo)->first;
    };
    const Samples sound = DecodeSound(file);
    for (const SlidePtr& each : ListShownSlides(editor->GetProject())) {
        for (int clicks = 0; const ScriptPtr& script : each->Scripts) {
            clicks += script->BlockType == QlnScriptBlockType::Click;
            if (script->BlockType != QlnScriptBlockType::Speech)
                continue;
            const std::optional<double> start = FindVoice(sound, speak(*script));
            ASSERT_TRUE(start) << script->Text;
            EXPECT_EQ(findBuild(*start + script->VoiceDuration / 2), std::pair(each->GetIndexInProject(), clicks))
                << script->Text;
        }
    }

    listen(editor->PreviewFrameUpdated, "frame");
    editor->SetProjectPreviewTime(slide(0)->Duration + slide(1)->Duration - 0.5);
    EXPECT_TRUE(gui.RunUntil([&] {
        return !heard.empty() && MeasureDifference(*editor->LastPreviewImage(), *builds[{1, 3}]) < 0.001;
    }));
}

// A deck of clicks and waits, with transition sounds on every other slide or none: what the recording's dialog and
// its progress window estimate (the project's length, which the driver prints) is within 5 % of the video. Each of
// the deck's 24 clicks takes the show's answer and, with sounds of the deck's own, the hold for the mixer's lead.
TEST_F(NarrationTest, TheEstimateOfADeckWithClicksWaitsAndTransitionSoundsIsThatOfTheVideo)
{
    const std::string sound = env.Folder / "tone.wav";
    WriteWav(sound, MakeTone(1000, 0.3, 0.5f));
    for (const bool hasSounds : {false, true}) {
        std::vector<TestSlide> slides;
        for (int index = 0; index < 6; ++index) {
            slides.push_back({.title = "はい", .body = {"[1.5秒]", "[1.5秒]", "[1.5秒]"}, .buildsBody = true});
            if (hasSounds && index % 2 == 1) {
                slides.back().transitionSeconds = 1;
                slides.back().transitionSound = ReadFile(sound);
            }
        }
        const std::string folder = env.Folder / (hasSounds ? "sounds" : "plain");
        double estimate = 0;
        double length = 0;
        ASSERT_NO_FATAL_FAILURE(narrateAndMeasure(WriteDeck(folder + ".pptx", slides), folder, {}, estimate, length));
        EXPECT_NEAR(estimate, length, length * 0.05) << folder;
    }
}

// The music fades out at the end of the show, and a wait of none is still a step of the recording: the estimate
// counts both as the video takes them.
TEST_F(NarrationTest, TheEstimateWithMusicAndWithWaitsOfNoneIsThatOfTheVideo)
{
    const std::string music = env.Folder / "music.wav";
    WriteWav(music, MakeTone(400, 60));
    const struct {
        const char* name;
        std::vector<TestSlide> slides;
        List<String> options;
    } cases[]{
        {"music", std::vector<TestSlide>(4, TestSlide{.title = "はい", .body = {"[3秒]"}}), {"--music", music}},
        {"waits of none",
            std::vector<TestSlide>(2, TestSlide{.title = "はい", .body = std::vector<std::string>(40, "[0.0秒]")}), {}},
    };
    for (const auto& [name, slides, options] : cases) {
        const std::string folder = env.Folder / name;
        double estimate = 0;
        double length = 0;
        ASSERT_NO_FATAL_FAILURE(
            narrateAndMeasure(WriteDeck(folder + ".pptx", slides), folder, options, estimate, length));
        EXPECT_NEAR(estimate, length, length * 0.03) << name;
    }
}

TEST_F(NarrationTest, TheDriverFailsForAMissingDeckOrAnOptionThatItDoesNotKnow)
{
    EXPECT_EQ(narrate(env.Folder / "missing.pptx", env.Folder.GetPath()).exitCode, 1);
    const std::string deck = WriteDeck(env.Folder / "deck.pptx", {{.body = {"甲"}}});
    for (const List<String>& options : {List<String>{"--music"}, List<String>{"--long"}})
        EXPECT_EQ(narrate(deck, env.Folder.GetPath(), options).exitCode, 1) << options[0];
}

// A recording with music, made without a window: the music that the first slide starts plays to the end of the show.
TEST_F(NarrationTest, TheDriverHasTheFirstSlideStartMusicThatPlaysThroughTheShow)
{
    constexpr double Music = 400;
    const std::string music = env.Folder / "music.wav";
    WriteWav(music, MakeTone(Music, 60));
    const std::string deck = WriteDeck(env.Folder / "deck.pptx", {{.body = {"甲"}}, {.body = {"乙"}}});
    ASSERT_EQ(narrate(deck, env.Folder.GetPath(), {"--short", "--music", music}).exitCode, 0);

    const std::string file = env.Folder / "Narrated.mp4";
    const double length = *ProbeStream(file, "video")["duration"].AsString().ParseDouble();
    const auto heard = FindTone(DecodeSound(file), Music, 0.01);
    ASSERT_FALSE(heard.empty());
    openFile(env.Folder / "Narrated.qln");
    std::cout << String::Format("the music starts {:+.4f} s from its time\n", heard.front().Start - slide(0)->BgmDelay);
    // Neither earlier nor later than a viewer would notice of a sound against what it goes with.
    constexpr double NoticedEarly = 0.045, NoticedLate = 0.125;
    EXPECT_GE(heard.front().Start - slide(0)->BgmDelay, -NoticedEarly);
    EXPECT_LE(heard.front().Start - slide(0)->BgmDelay, NoticedLate);
    // The show fades the music out over its last second.
    EXPECT_GT(heard.back().End, length - 1.5);
    for (size_t span = 1; span < heard.size(); ++span)
        EXPECT_LT(heard[span].Start - heard[span - 1].End, 0.05) << heard[span].Start;
}

// A muted output records silence, and one at 1 % of the slider (-120 dB) as good as silence: the driver says so
// before the recording, as the program asks its user, and its report says that the video cannot be heard.
TEST_F(NarrationTest, TheDriverTellsOfAnInaudibleOutputBeforeAndAfterTheRecording)
{
    const auto pactl = [](const char* command, const char* value) {
        return Process::Run({.arguments = {"pactl", command, "@DEFAULT_SINK@", value}}).exitCode;
    };
    const auto restoreLevel = [&] {
        pactl("set-sink-mute", "0");
        pactl("set-sink-volume", "100%");
    };
    const ScopeGuard restore(restoreLevel);
    struct Case {
        const char* Command;
        const char* Value;
        const char* Warning;
    };
    const std::string deck = WriteDeck(env.Folder / "deck.pptx", {{.body = {"甲"}}});
    for (const Case& silencer :
        {Case{"set-sink-mute", "1",
             "Warning: "
             "音声の出力がミュートされているか、音量が0になっています。このまま録画すると、動画に音が入りません。"},
            Case{"set-sink-volume", "1%",
                "Warning: 音声の出力の音量が小さすぎます。このまま録画すると、動画の音がほとんど聞こえません。"}}) {
        ASSERT_EQ(pactl(silencer.Command, silencer.Value), 0);
        const Process::Result run = narrate(deck, env.Folder / silencer.Command);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        restoreLevel();
        const std::string output = run.output.std_str();
        const auto before = output.find(silencer.Warning);
        const auto after
            = output.find("Warning: プレゼンテーションの録画は終わりましたが、音声の出力がミュートされていた"
                          "か音量が小さすぎたため、動画に音が聞こえません。\n");
        ASSERT_NE(before, std::string::npos) << output;
        ASSERT_NE(after, std::string::npos) << output;
        EXPECT_LT(before, after);
        EXPECT_LT(after, output.find("Predicted length")) << "with the report of the recording";
    }
}

// An output muted part way through leaves the rest of the video silent, and the report says from when.
TEST_F(NarrationTest, TheDriversReportTellsOfAnOutputMutedDuringTheRecording)
{
    const ScopeGuard unmute([] { Process::Run({.arguments = {"pactl", "set-sink-mute", "@DEFAULT_SINK@", "0"}}); });
    const std::string deck = WriteDeck(env.Folder / "deck.pptx",
        {{.body = {"こんにちは、今日はいい天気ですね。", "こんにちは、今日はいい天気ですね。",
              "こんにちは、今日はいい天気ですね。", "こんにちは、今日はいい天気ですね。"}}});
    const Path folder = env.Folder / "muted";
    Process narration({.arguments = {GetBuiltPath("Narrate"), deck, folder.ToString()}, .pipedDescriptor = 1});
    // The project is saved once the preview video is made, and the video is written under a hidden name until it is
    // whole.
    const auto isRecording = [&] {
        return FileSystem::Exists(folder / "Narrated.qln")
            && std::ranges::any_of(FileSystem::GetFiles(folder),
                [](const Path& file) { return file.GetFileName().starts_with(".") && file.GetExtension() == "mp4"; });
    };
    ASSERT_TRUE(WaitUntil(isRecording, std::chrono::minutes(2)));
    // Some of the first line, so that the video is heard for a while before the mute.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    ASSERT_EQ(Process::Run({.arguments = {"pactl", "set-sink-mute", "@DEFAULT_SINK@", "1"}}).exitCode, 0);
    std::string output;
    while (const auto line = narration.ReadLine())
        output += line->std_str() + "\n";
    ASSERT_EQ(narration.Wait(), 0) << output;

    std::smatch said;
    ASSERT_TRUE(std::regex_search(output, said,
        std::regex("Warning: プレゼンテーションの録画は終わりましたが、音声の出力がミュートされていたか音量が小さすぎた"
                   "ため、動画の0:(\\d\\d)以降は音が聞こえません。\n")))
        << output;
    EXPECT_EQ(output.find("Warning: 音声の出力"), std::string::npos) << "audible when it began";
    EXPECT_GE(std::stod(said[1]), 1) << output;
    // Nothing is heard after the time said.
    const Samples sound = DecodeSound((folder / "Narrated.mp4").ToString());
    const std::optional<double> heardAfter = FindFirstSound(sound, 0.01, std::stod(said[1]) + 1);
    EXPECT_FALSE(heardAfter) << *heardAfter;
    EXPECT_TRUE(FindFirstSound(sound, 0.01)) << "heard before it";
}

// A click after the last shown slide would end the show, which leaves a black screen at the end of the video.
TEST_F(NarrationTest, TheVideoEndsOnTheLastShownSlide)
{
    const Bitmap32 black;
    for (const int hiddenAtEnd : {1, 2}) {
        std::vector<TestSlide> slides{{.title = "一"}, {.title = "二"}};
        for (int hidden = 0; hidden < hiddenAtEnd; ++hidden)
            slides.push_back({.title = "隠", .isHidden = true});
        const std::string folder = env.Folder / String::Format("{}", hiddenAtEnd);
        const Process::Result run = narrate(WriteDeck(env.Folder / "deck.pptx", slides), folder);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        // The last slide ends on its closing wait, which is stamped where it ends.
        const std::optional<ReportedStep> lastStep = FindLastStep(run.output);
        ASSERT_TRUE(lastStep) << run.output;
        ASSERT_EQ(lastStep->Name, "Wait") << run.output;
        openFile(folder + "/Narrated.qln");

        // The video runs on for the recorder's half second after the last step, so that its picture and sound reach the
        // file, and ends as soon after as the machine stops it: the last slide standing still for up to a second after
        // its last step is nothing that a viewer waits through. That is measured against the recording's own times, for
        // the project's come from the recording of the preview video: on a busy machine the show's start and its clicks
        // take longer in one than in the other.
        const std::string file = folder + "/Narrated.mp4";
        const double length = *ProbeStream(file, "video")["duration"].AsString().ParseDouble();
        const double runOut = Ostrel::ToSeconds(AutoPresentationCapture::RunOutTime);
        EXPECT_GT(length, lastStep->Time + runOut - 1.0 / 30) << hiddenAtEnd;
        EXPECT_LT(length, lastStep->Time + 1) << hiddenAtEnd;
        const auto video = Ostrel::VideoFileReader::Create(file);
        const auto second = ReadFrame(*video, slide(0)->Duration + slide(1)->Duration / 2);
        const double apart = MeasureDifference(*second, *ReadFrame(*video, slide(0)->Duration / 2));
        ASSERT_GT(apart, 0);
        EXPECT_LT(MeasureDifference(*ReadFrame(*video, length), *second), apart / 2) << hiddenAtEnd;
        // Every frame of the last second, which a click after the last slide would have turned black.
        for (double time = length - 1; time < length; time += 1.0 / 30) {
            const auto frame = ReadFrame(*video, time);
            EXPECT_GT(MeasureDifference(*frame, Bitmap32(frame->GetSize())), 0.5) << hiddenAtEnd << " at " << time;
        }
    }
}

TEST_F(NarrationTest, ACancelledPreviewRecordingLeavesNoVideoAndRefusesASecondOneMeanwhile)
{
    open({{{"[1秒]"}}});
    project().PptFile->Absolute = WriteDeck(env.Folder / "deck.pptx", {{.title = "一"}});
    project().EditVideoPptSlideTime = 1;
    // A video that an earlier recording of the deck left, which a cancelled one does not replace.
    const Path earlier = GetPreviewVideoPathOfDeck(project(), DigestPresentationFile(project().GetPptFilePath()));
    FileSystem::WriteAtomically(earlier, "earlier");
    const auto startAndCancel = [&](auto finish, auto fail) {
        editor->CapturePresentationWithoutVoice(finish, fail, progress);
        EXPECT_FAILURE(editor->CapturePresentation("a.mp4", {}, nullptr, {}, finish, fail, progress),
            InvalidOperationException, QM_ERR_Editor_AlreadyCaptureing);
        progress.Cancel();
    };
    EXPECT_FAILURE(RunRecording(gui, startAndCancel), std::runtime_error, "");
    EXPECT_THAT(FileSystem::GetFiles(earlier.GetParent(), /*recursive=*/true), ElementsAre(earlier));
    EXPECT_THAT(FileSystem::GetDirectories(earlier.GetParent()), IsEmpty());
    EXPECT_EQ(FileSystem::ReadAllBytes(earlier), "earlier");
}

// Copies of a project keep its identifier, and so its data folder, each with a deck of its own of one file name.
TEST_F(NarrationTest, APreviewRecordingOrASkippedOneInACopyOfTheProjectLeavesTheOthersVideo)
{
    open({{{"[1秒]"}}});
    const EditorPtr a = editor;
    const EditorPtr b = OpenEditor(a->GetProject(), env.Folder / "B/copy.qln");
    const auto giveDeck = [&](QlnProject& copy, const String& folder, const char* title) {
        FileSystem::CreateDirectories(env.Folder / folder);
        copy.PptFile->Absolute = WriteDeck(env.Folder / (folder + "/deck.pptx"), {{.title = title}});
        copy.PptSlideFileDigest = DigestPresentationFile(copy.GetPptFilePath());
    };
    giveDeck(*a->GetProject(), "A", "一");
    giveDeck(*b->GetProject(), "B", "二");
    ASSERT_EQ(a->GetProject()->ProjectGUID, b->GetProject()->ProjectGUID);

    const auto recordPreview = [&](const EditorPtr& copy, ProgressInfo& progress, bool skips) {
        RunRecording(gui, [&](auto finish, auto fail) {
            copy->CapturePresentationWithoutVoice(finish, fail, progress);
            // Once the show has begun, which drops the video shown until then.
            if (skips) {
                EXPECT_TRUE(gui.RunUntil([&] { return !copy->GetPreviewVideoSize(); }));
                progress.Cancel();
            }
        });
        // As the main window does once a recording has finished.
        copy->OpenPptVideoAndLogFile();
    };
    // A video and its files, as they are.
    using Files = std::map<std::string, String>;
    const auto filesOf = [](const EditorPtr& copy) {
        const auto video = FindPreviewVideo(*copy->GetProject());
        if (!video)
            throw std::runtime_error("no preview video");
        Files files;
        for (const Path& file : FileSystem::GetFiles(video->GetParent(), /*recursive=*/true))
            files[file.ToString()] = FileSystem::ReadAllBytes(file);
        return files;
    };

    ProgressInfo recordingB;
    recordPreview(b, recordingB, false);
    const Files ofB = filesOf(b);
    ASSERT_EQ(ofB.size(), 4u) << "video, log, record and the mark of its use";

    ProgressInfo recordingA;
    recordPreview(a, recordingA, false);
    const Files ofA = filesOf(a);
    EXPECT_EQ(filesOf(b), ofB);
    EXPECT_NE(ofA.begin()->first, ofB.begin()->first);

    ProgressInfo skippingA;
    ProgressInfo skippingB;
    EXPECT_FAILURE(recordPreview(a, skippingA, true), std::runtime_error, "");
    EXPECT_FAILURE(recordPreview(b, skippingB, true), std::runtime_error, "");
    EXPECT_EQ(filesOf(a), ofA);
    EXPECT_EQ(filesOf(b), ofB);
    // Each shows its own still, as it did before it started the recording that it skipped.
    for (const EditorPtr& copy : {a, b})
        EXPECT_TRUE(copy->GetPreviewVideoSize());
}

// A busy virtual machine stops all of its processes for a tenth of a second at a time, the sound server among them,
// which then plays the time it lost from what it was given: a voice in the preview must not have a hole there.
TEST_F(NarrationTest, ThePreviewPlaysOnThroughAStallOfTheMachine)
{
    constexpr double Pitch = 1000, Length = 2;
    constexpr auto Stall = std::chrono::milliseconds(100);
    env.Speaker.reset();
    const auto out = env.CreateSoundOut();
    out->Open();
    out->Start();
    ASSERT_TRUE(record(0.3));
    out->CreatePlayStream()->WriteSamples(MakeTone(Pitch, Length));
    ASSERT_TRUE(record(Length / 2));
    ASSERT_TRUE(PauseProcesses("pulseaudio", Stall));
    ASSERT_TRUE(record(Length));

    const auto heard = FindTone(sound, Pitch, 0.1);
    ASSERT_FALSE(heard.empty());
    for (std::size_t span = 1; span < heard.size(); ++span)
        ADD_FAILURE() << String::Format("a hole of {:.3f} s at {:.3f} s", heard[span].Start - heard[span - 1].End,
            heard[span - 1].End - heard.front().Start);
    EXPECT_NEAR(heard.back().End - heard.front().Start, Length, 0.01);
}

// The preview's output works ahead of the device, and a stop drops what it holds as well: the preview falls silent when
// it is stopped, not that much later.
TEST_F(NarrationTest, AStoppedPreviewFallsSilentAtOnce)
{
    constexpr double effectPitch = 1000;
    const auto bell = env.AddEffect("bell.wav", MakeTone(effectPitch, 3));
    env.Speaker.reset();
    open({{{"[1秒]", "今日は良い天気です"}}});
    editor->SetScriptSe(line(1), bell);
    settle();

    ASSERT_TRUE(record(0.3));
    editor->PlayAll(0);
    ASSERT_TRUE(record(2));
    const Ostrel::MediaTime stopped = Ostrel::MediaNow();
    editor->StopPreview();
    ASSERT_TRUE(record(1, true));

    const auto effect = FindTone(sound, effectPitch, 0.1);
    ASSERT_FALSE(effect.empty());
    const double afterwards = effect.back().End - toSoundTime(stopped);
    std::cout << String::Format("heard {:+.3f} s after the stop\n", afterwards);
    EXPECT_LT(afterwards, 0.1);
}

TEST_F(NarrationTest, ThePreviewIsHeardAtItsTimes)
{
    // The tones lie above the voice, and the music is too soft to change the loudness.
    constexpr double effectPitch = 12'000;
    constexpr double musicPitch = 15'000;
    const auto bell = env.AddEffect("bell.wav", MakeTone(effectPitch, 0.5));
    const auto song = env.AddMusic("song.wav", MakeTone(musicPitch, 1, 0.01f));
    env.Speaker.reset();
    open({{{"[1秒]", "今日は良い天気です"}}, {{"[2秒]"}}});
    editor->SetProjectBgmVolume(1);
    editor->SetScriptSe(line(1), bell);
    editor->ChangeBgmMode(slide(), QlnBgmMode::Start);
    editor->ChangeBgmItem(slide(), song);
    editor->ChangeBgmDelay(slide(), 0.3f);
    settle();

    ASSERT_TRUE(record(0.3));
    editor->PlayAll(0);
    ASSERT_TRUE(record(project().GetTotalDuration() + 1, true));

    constexpr double tolerance = 0.2;
    const auto effect = FindTone(sound, effectPitch, 0.1);
    const auto music = FindTone(sound, musicPitch, 0.005);
    ASSERT_FALSE(effect.empty() || music.empty());
    const double origin = effect.front().Start - line(1)->StartTime;
    // The voice follows the effect at once, and the two are started apart: on a busy machine the effect may still ring
    // as the voice begins. So the effect is taken out of the sound, not the sound cut where the effect ends, which cut
    // the voice's first syllable in such a run and left it unrecognised.
    const VoiceMatch found = MatchVoice(WithoutTone(sound, effectPitch), WithoutTone(speak(*line(1)), effectPitch));
    ASSERT_GT(found.Likeness, VoiceLikeness) << "at best at " << found.Time << " s";
    const double voice = found.Time - origin;
    std::cout << String::Format(
        "music {:+.3f} s, its fade {:+.3f} s, voice {:+.3f} s from their times; the voice starts {:+.3f} s after the "
        "effect ends, as loud and soft as spoken to {:.4f}\n",
        music.front().Start - origin - 0.3, music.back().End - origin - (project().GetTotalDuration() - 0.5),
        voice - (line(1)->StartTime + 0.5), found.Time - effect.back().End, found.Likeness);
    EXPECT_NEAR(music.front().Start - origin, 0.3, tolerance);
    EXPECT_NEAR(music.back().End - origin, project().GetTotalDuration() - 0.5, tolerance) << "halfway through the fade";
    EXPECT_NEAR(voice, line(1)->StartTime + 0.5, tolerance);
}

}
}

#include "Tests/Faults/FaultTest.h"
#include "Tests/Support/Basics/Wait.h"
#include "Tests/Support/Media/MediaTools.h"
#include "Tests/Support/Media/Sounds.h"
#include "Tests/Support/Presentation/DeckBuilder.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/ScopeGuard.h"

#include <filesystem>
#include <regex>

namespace Testing {
namespace {

using namespace Zorlin;
using testing::AllOf;
using testing::ContainsRegex;
using testing::HasSubstr;
using Clock = std::chrono::steady_clock;

// Some forty seconds of narration, so that the recording is still under way when the fault strikes.
constexpr int ManyLines = 12;

constexpr const char* NoDiskReason = "this user cannot mount a disk in a private namespace";

// The sound server's list of what plays through it; nothing when it does not answer.
std::optional<String> listPlayingStreams()
{
    const auto [exitCode, output]
        = Process::Run({.arguments = {"pactl", "list", "short", "sink-inputs"}, .isSilent = true});
    return exitCode == 0 ? std::optional(output) : std::nullopt;
}

std::ptrdiff_t countRunningOffices()
{
    return std::ranges::count(ListDesktopProcesses(), String("soffice.bin"), &DesktopProcess::Name);
}

double toSeconds(Clock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

// When each stretch of narration begins in a video, in seconds: sound after a pause of at least 0.4 s.
std::vector<double> findVoiceStarts(const std::string& file)
{
    constexpr double Window = 0.02, Pause = 0.4;
    constexpr float Loud = 0.02f;
    const Samples sound = DecodeSound(file);
    const auto windowSize = static_cast<size_t>(Window * Ostrel::MixerFormat.SampleRate);
    std::vector<double> starts;
    double quiet = Pause;
    for (size_t begin = 0; begin + windowSize <= sound.size(); begin += windowSize) {
        double energy = 0;
        for (size_t index = begin; index < begin + windowSize; ++index)
            energy += sound[index] * sound[index];
        if (std::sqrt(energy / windowSize) < Loud) {
            quiet += Window;
            continue;
        }
        if (quiet >= Pause)
            starts.push_back(static_cast<double>(begin) / Ostrel::MixerFormat.SampleRate);
        quiet = 0;
    }
    return starts;
}

// A recording that a fault ends keeps what it had recorded, says so, and leaves the earlier video alone.
class RecordingFaultTest : public FaultTest {
protected:
    // A second slide makes the show move on after the fault.
    void startAndStrike(const std::function<void()>& strike)
    {
        start(ManyLines, /*slideCount=*/2);
        startRecording();
        const auto started = Clock::now();
        // Long enough for a part worth keeping.
        std::this_thread::sleep_for(std::chrono::seconds(3));
        struck = toSeconds(Clock::now() - started);
        strike();
        message = readMessage();
        answered = toSeconds(Clock::now() - started);
    }

    // The message names the cause, the slide and the part, whose length is the time recorded. The slide is a pattern,
    // for where the show has got to when the fault strikes depends on the machine's speed.
    void expectPartKept(StringRef cause, StringRef slide = "1") const
    {
        EXPECT_THAT(message,
            AllOf(ContainsRegex(String::Format("スライド{}の録画中に{}", slide, cause)),
                HasSubstr("「" + part + "」に保存しました")));
        const double seconds = ProbeStream(part, "video").GetString("duration", "").ParseDouble().value_or(0);
        EXPECT_GT(seconds, struck - 1);
        EXPECT_LT(seconds, answered + 1);
    }

    // Only the LibreOffice of the cancelled recording was ended, and the next one starts a show of its own.
    void expectTheNextRecordingStartsItsOwnLibreOffice()
    {
        EXPECT_TRUE(WaitUntil([] { return countRunningOffices() == 0; })) << ReadProgramLogs();
        startRecording();
        EXPECT_EQ(countRunningOffices(), 1);
        program->Click("cancelButton");
        EXPECT_THAT(readMessage(), HasSubstr("プレゼンテーションの録画がキャンセルされました。"));
        program->AnswerMessageBox();
        expectNothingLost();
    }

    const String part = (FileSystem::GetCanonicalPath(folder.GetPath()) / "Talk (中断 1).mp4").ToString();
    String message;
    double struck = 0;
    double answered = 0;
};

TEST_F(RecordingFaultTest, LosingLibreOfficeEndsTheRecordingAndKeepsThePart)
{
    startAndStrike([] { KillDesktopProcess("soffice.bin"); });
    expectPartKept("LibreOfficeが終了したため");
    program->AnswerMessageBox();
    expectNothingLost();
}

TEST_F(RecordingFaultTest, ALibreOfficeThatStopsAnsweringIsGivenUpAndThePartKept)
{
    startAndStrike([] { FreezeDesktopProcess("soffice.bin"); });
    // The narration of the first slide goes on, and only the next call finds LibreOffice stopped: the move to the
    // second slide, or on a slow machine the check of the first. The part ends on the first either way, and the
    // script ends at that call, so the message names the first.
    expectPartKept("LibreOfficeが応答しなくなったため");
    program->AnswerMessageBox();
    expectNothingLost();
}

// A call that a stopped LibreOffice never answers would hold the recording until LibreOffice is given up on, some
// 20 s later. Cancel ends it all the same, with the part and the message of any cancel.
TEST_F(RecordingFaultTest, CancelEndsTheRecordingAtOnceWhileLibreOfficeIsStopped)
{
    constexpr double MostSecondsToEnd = 2;
    start(/*lineCount=*/1, /*slideCount=*/2);
    startRecording();
    FreezeDesktopProcess("soffice.bin");
    // The check of the first slide or the click to the second waits for it, and past a late answer the recording
    // is held.
    WaitUntilAsked("soffice.bin");
    std::this_thread::sleep_for(std::chrono::seconds(1));
    program->Click("cancelButton");
    const DateTime pressed = DateTime::Now();
    message = readMessage();
    const double ended = findSecondsToMessage(pressed);

    EXPECT_LT(ended, MostSecondsToEnd) << ReadProgramLogs();
    EXPECT_EQ(message,
        String::Format(
            "プレゼンテーションの録画がキャンセルされました。スライド1までの録画を「{}」に保存しました。", part));
    EXPECT_GT(ProbeStream(part, "video").GetString("duration", "").ParseDouble().value_or(0), 0);
    program->AnswerMessageBox();
    expectTheNextRecordingStartsItsOwnLibreOffice();
}

// While LibreOffice is still starting the show, no call of the show waits for it, yet a stopped one would hold the
// recording until the limit of its start, 90 s to connect and 180 s to load. Cancel ends it all the same, as a cancel
// before the first picture does: with no part, and the message says only that it was cancelled. Only that LibreOffice
// is ended, and the next recording starts its own.
class CancelWhileStartingTest : public RecordingFaultTest {
protected:
    // `reachStage` returns once the new LibreOffice, the only one, is at the stage to be stopped.
    void expectCancelEndsTheStart(const std::function<void()>& reachStage)
    {
        constexpr double MostSecondsToEnd = 2;
        start(/*lineCount=*/1, /*slideCount=*/2);
        requestVideo();
        ASSERT_TRUE(WaitUntil([&] { return countRunningOffices() == 1; }, std::chrono::minutes(1)))
            << ReadProgramLogs();
        reachStage();
        FreezeDesktopProcess("soffice.bin");
        program->Click("cancelButton");
        const DateTime pressed = DateTime::Now();
        message = readMessage();
        const double ended = findSecondsToMessage(pressed);

        EXPECT_LT(ended, MostSecondsToEnd) << ReadProgramLogs();
        EXPECT_EQ(message, "プレゼンテーションの録画がキャンセルされました");
        program->AnswerMessageBox();
        EXPECT_FALSE(FileSystem::Exists(part));
        expectTheNextRecordingStartsItsOwnLibreOffice();
    }
};

// Stopped as soon as it runs, before it takes connections.
TEST_F(CancelWhileStartingTest, CancelEndsTheRecordingAtOnceWhileLibreOfficeConnects)
{
    expectCancelEndsTheStart([] {});
}

// Stopped once it has the deck open: while it reads it, or, where it keeps it open, while it starts the show.
TEST_F(CancelWhileStartingTest, CancelEndsTheRecordingAtOnceWhileLibreOfficeLoads)
{
    expectCancelEndsTheStart([] {
        const auto hasDeckOpen = [] {
            std::error_code error;
            for (const DesktopProcess& process : ListDesktopProcesses()) {
                const auto folder = std::filesystem::path(String::Format("/proc/{}/fd", process.Id).std_str());
                for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
                    if (process.Name == "soffice.bin"
                        && std::filesystem::read_symlink(entry.path(), error).filename() == "show.pptx")
                        return true;
                }
            }
            return false;
        };
        ASSERT_TRUE(WaitUntil(hasDeckOpen)) << "LibreOffice did not open the deck";
    });
}

// LibreOffice stopped for 12 s, and then let go on, is only late: the video is as long as one recorded calmly.
TEST_F(RecordingFaultTest, ALibreOfficeThatIsStoppedAWhileLeavesNoDeadTimeInTheVideo)
{
    start(/*lineCount=*/1, /*slideCount=*/3);
    const auto record = [&](const std::function<void()>& whileRecording) {
        startRecording();
        whileRecording();
        EXPECT_EQ(takeMessage(Zorlin::GUI::MessageBoxResult::No), "プレゼンテーションの録画が完了しました。");
        return std::pair{
            ProbeStream(video, "video").GetString("duration", "").ParseDouble().value_or(0), findVoiceStarts(video)};
    };
    const auto [calm, calmVoices] = record([] {});
    const auto [stalled, stalledVoices] = record([] {
        // Within the first slide's narration, so that the click after it waits.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        FreezeDesktopProcess("soffice.bin");
        std::this_thread::sleep_for(std::chrono::seconds(12));
        ThawDesktopProcess("soffice.bin");
    });
    EXPECT_NEAR(stalled, calm, 1);
    // Each slide's line, the second and third after the stall.
    ASSERT_EQ(stalledVoices.size(), 3u);
    ASSERT_EQ(calmVoices.size(), stalledVoices.size());
    for (size_t voice = 0; voice < calmVoices.size(); ++voice)
        EXPECT_NEAR(stalledVoices[voice], calmVoices[voice], 0.5) << voice;
    EXPECT_THAT(ReadProgramLogs(), ContainsRegex("The recording waited [0-9.]+ s more for LibreOffice's"));
}

TEST_F(RecordingFaultTest, LosingTheSoundServerKeepsThePartAndThePreviewFindsTheNextOne)
{
    std::optional<DesktopProcess> server;
    startAndStrike([&] { server = KillDesktopProcess("pulseaudio"); });
    expectPartKept("サウンドサーバーとの接続が切れたため");
    program->AnswerMessageBox();

    requestVideo();
    EXPECT_THAT(takeMessage(), HasSubstr("サウンドサーバーが応答しません。"));
    chooseFromMenu("preview", "PlaySlide");
    EXPECT_THAT(takeMessage(), HasSubstr("音声を出力できません"));

    const Process nextServer({.arguments = server->Arguments, .isSilent = true});
    ASSERT_TRUE(WaitUntil([] { return listPlayingStreams().has_value(); }));
    chooseFromMenu("preview", "PlaySlide");
    EXPECT_TRUE(WaitUntil([] { return !listPlayingStreams().value_or("").empty(); }));
    chooseFromMenu("preview", "PlayPause");
    expectNothingLost();
}

// A muted output would give a silent video that is reported as finished: the recording asks first.
TEST_F(RecordingFaultTest, AMutedOutputIsToldOfBeforeTheRecordingAndYesUnmutesIt)
{
    const auto pactl = [](List<String> arguments) {
        arguments.Insert(0, "pactl");
        return Process::Run({.arguments = arguments, .isSilent = true});
    };
    const auto isMuted = [&] { return pactl({"get-sink-mute", "@DEFAULT_SINK@"}).output.Contains("yes"); };
    start();
    ASSERT_EQ(pactl({"set-sink-mute", "@DEFAULT_SINK@", "1"}).exitCode, 0);
    const String warning
        = "音声の出力がミュートされているか、音量が0になっています。このまま録画すると、動画に音が入りません。";

    requestVideo();
    EXPECT_EQ(takeMessage(Zorlin::GUI::MessageBoxResult::Cancel), warning);
    EXPECT_TRUE(isMuted());
    EXPECT_EQ(ReadFile(video), EarlierContent) << "cancelled, it recorded nothing";

    requestVideo();
    EXPECT_EQ(takeMessage(Zorlin::GUI::MessageBoxResult::Yes), warning);
    EXPECT_EQ(takeMessage(Zorlin::GUI::MessageBoxResult::No), "プレゼンテーションの録画が完了しました。");
    EXPECT_FALSE(isMuted());
    EXPECT_EQ(findVoiceStarts(video).size(), 1u) << "the narration is heard";
}

// A slide's sound that no decoder knows would be missing from the video without a word: the recording names its slide
// first, and a cancel there records nothing.
TEST_F(RecordingFaultTest, ASoundThatCannotBePlayedIsToldOfBeforeTheRecording)
{
    start(1, 2);
    constexpr size_t FormatTagOffset = 20;
    std::string unknown = MakeWavTone({}, 1000, 0.5);
    unknown.replace(FormatTagOffset, 2, "\x34\x12");
    // The project still takes the deck for the one that it read.
    const auto written = std::filesystem::last_write_time(deck.std_str());
    WriteDeck(deck, {{.title = "あ"}, {.title = "あ", .transitionSound = unknown}});
    std::filesystem::last_write_time(deck.std_str(), written);
    const String warning = "スライド2の効果音は再生できない形式のため、動画には入りません。";

    requestVideo();
    EXPECT_EQ(takeMessage(Zorlin::GUI::MessageBoxResult::Cancel), warning);
    EXPECT_EQ(ReadFile(video), EarlierContent) << "cancelled, it recorded nothing";

    requestVideo();
    EXPECT_EQ(takeMessage(Zorlin::GUI::MessageBoxResult::OK), warning);
    EXPECT_EQ(takeMessage(Zorlin::GUI::MessageBoxResult::No), "プレゼンテーションの録画が完了しました。");
    EXPECT_EQ(findVoiceStarts(video).size(), 2u) << "the narration of both slides is heard";
}

// The sound server's answer to a pactl command.
String pactl(List<String> arguments)
{
    arguments.Insert(0, "pactl");
    const auto [exitCode, output] = Process::Run({.arguments = arguments, .isSilent = true});
    EXPECT_EQ(exitCode, 0) << arguments[1].std_str();
    return output;
}

// At 1 % of the slider the output plays at -120 dB: the video would be as good as silent, so the recording asks first,
// and yes raises the volume to normal. Recorded anyway, its end says that the video cannot be heard.
TEST_F(RecordingFaultTest, AnOutputTooQuietToBeHeardIsToldOfBeforeAndAfterTheRecording)
{
    const auto volume = [] { return pactl({"get-sink-volume", "@DEFAULT_SINK@"}); };
    const ScopeGuard restore([] { pactl({"set-sink-volume", "@DEFAULT_SINK@", "100%"}); });
    start();
    pactl({"set-sink-volume", "@DEFAULT_SINK@", "1%"});
    const String warning = "音声の出力の音量が小さすぎます。このまま録画すると、動画の音がほとんど聞こえません。";

    requestVideo();
    EXPECT_EQ(takeMessage(Zorlin::GUI::MessageBoxResult::Cancel), warning);
    EXPECT_THAT(volume().std_str(), HasSubstr(" 1% "));
    EXPECT_EQ(ReadFile(video), EarlierContent) << "cancelled, it recorded nothing";

    requestVideo();
    EXPECT_EQ(takeMessage(Zorlin::GUI::MessageBoxResult::No), warning);
    EXPECT_EQ(takeMessage(Zorlin::GUI::MessageBoxResult::No),
        "プレゼンテーションの録画は終わりましたが、音声の出力がミュートされていたか音量が小さすぎたため、"
        "動画に音が聞こえません。");
    EXPECT_TRUE(findVoiceStarts(video).empty()) << "nothing is heard";

    requestVideo();
    EXPECT_EQ(takeMessage(Zorlin::GUI::MessageBoxResult::Yes), warning);
    EXPECT_EQ(takeMessage(Zorlin::GUI::MessageBoxResult::No), "プレゼンテーションの録画が完了しました。");
    EXPECT_THAT(volume().std_str(), HasSubstr(" 100% "));
    EXPECT_EQ(findVoiceStarts(video).size(), 1u) << "the narration is heard";
    replacedFiles.Add(video);
    expectNothingLost();
}

// Muted while the recording goes on, the output leaves the rest of the video silent: its end says from when.
TEST_F(RecordingFaultTest, AnOutputMutedDuringTheRecordingIsToldOfAtItsEnd)
{
    const ScopeGuard unmute([] { pactl({"set-sink-mute", "@DEFAULT_SINK@", "0"}); });
    startAndStrike([] { pactl({"set-sink-mute", "@DEFAULT_SINK@", "1"}); });
    const std::string said = message.std_str();
    std::smatch from;
    ASSERT_TRUE(std::regex_search(said, from,
        std::regex("^プレゼンテーションの録画は終わりましたが、音声の出力がミュートされていたか音量が小さすぎたため、"
                   "動画の0:(\\d\\d)以降は音が聞こえません。$")))
        << said;
    program->AnswerMessageBox(Zorlin::GUI::MessageBoxResult::No);

    // The lines heard are those before the mute, and the time said is where the last of them breaks off.
    const double silentFrom = std::stod(from[1]);
    const std::vector<double> voices = findVoiceStarts(video);
    ASSERT_FALSE(voices.empty());
    EXPECT_LT(voices.back(), silentFrom + 1);
    EXPECT_GT(silentFrom, 0);
    EXPECT_LT(silentFrom, struck + 1);
    replacedFiles.Add(video);
    expectNothingLost();
}

TEST_F(RecordingFaultTest, AFullDiskEndsTheRecordingWithAPlayablePart)
{
    SmallDisk disk(folder.GetPath());
    if (!disk.IsMounted())
        GTEST_SKIP() << NoDiskReason;
    startAndStrike([&] { disk.Fill(); });
    expectPartKept("ディスクの空きがなくなったため");
    program->AnswerMessageBox();
    disk.Free();
    expectNothingLost();
}

}
}

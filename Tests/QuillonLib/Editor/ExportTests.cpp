#include "Tests/QuillonLib/Editor/ExportTest.h"

#include "Ostrel/Presentation/PowerPointManager.h"
#include "QuillonLib/Base/Folders.h"
#include "QuillonLib/Editor/Export/WaveMixing.h"
#include "QuillonLib/Editor/PresentationFile.h"
#include "QuillonLib/Editor/WorkingCopy.h"
#include "QuillonLib/Model/PptObjects/PptPresensation.h"
#include "QuillonLib/Speech/KanteloController.h"
#include "Tests/Support/Basics/HugeFiles.h"
#include "Tests/Support/Basics/TestFiles.h"
#include "Tests/Support/Basics/Wait.h"
#include "Tests/Support/Media/MediaTools.h"
#include "Tests/Support/Presentation/DeckBuilder.h"
#include "Tests/Support/Presentation/OfficeProcesses.h"

#include <atomic>
#include <cfloat>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <iostream>
#include <thread>

namespace Quillon {
namespace {

using testing::FloatNear;
using testing::HasSubstr;

TEST_F(ExportTest, EachSlideGetsItsEffectsVoicesClicksAndMusic)
{
    env.StartSpeech();
    const auto bell = env.AddEffect("bell.wav", MakeTone(1000, 1.5));
    const auto song = env.AddMusic("song.wav", MakeTone(400, 1));
    open({{{"[2秒]", "桜が咲きました", "[クリック]", "黙ります", "[1秒]"}, 1},
        {.Lines = {"隠れた声"}, .IsHidden = true}, {{"[0.5秒]"}}});
    project().PptFile->Absolute
        = WriteDeck(env.Folder / "deck.pptx", {{.body = {"甲"}, .buildsBody = true}, {.isHidden = true}, {}});
    editor->SetProjectSeVolume(1);
    editor->SetProjectBgmVolume(1);
    editor->SetScriptSe(line(1), bell);
    editor->SetScriptSe(line(3), bell);
    editor->SetScriptMute(line(3), true);
    editor->ChangeBgmMode(slide(), QlnBgmMode::Start);
    editor->ChangeBgmItem(slide(), song);
    editor->ChangeBgmVolume(slide(), 0.5f);
    settle();
    editor->InsertScriptNewLine(slide(2), 0, {}); // Nothing has asked for a prediction of this one.
    exportCopy();

    const Samples first = readSound("slide_0.wav");
    const double click = line(2)->StartTime;
    EXPECT_EQ(first.size(), ToSampleIndex(slide()->Duration));
    EXPECT_EQ(findPeak(first, 0, 2), 0);
    EXPECT_NEAR(MeasureAmplitude(first, 1000, 2.1, 3.4), 0.25, 0.01);
    EXPECT_GT(findPeak(first, 3.6, click), 0.02) << "the voice follows its effect";
    EXPECT_EQ(findPeak(first, click + 0.1, slide()->Duration), 0) << "the muted block";
    EXPECT_EQ(findPeak(readSound("slide_1.wav"), 0, slide(1)->Duration), 0) << "the hidden slide";
    EXPECT_NEAR(MeasureAmplitude(readSound("bgm_0.wav"), 400, 0.1, 0.9), 0.25 * 0.178, 0.002);
    EXPECT_THAT(readClickDelays(), ElementsAre(DoubleNear(click, 1e-3), DoubleNear(slide()->Duration - click, 1e-3)));
}

TEST_F(ExportTest, ALoudMixIsLimitedAndEndsWithItsBuffer)
{
    Samples buffer(3);
    MixIntoBuffer(Samples{0.75f, -0.75f, 0.1f}, 1, 2, buffer);
    WriteWave(env.Folder / "mix.wav", buffer);
    EXPECT_THAT(DecodeSound(env.Folder / "mix.wav"), ElementsAre(0, FloatNear(1, 1e-4f), -1));
}

TEST_F(ExportTest, AnExportFailsWhenNoPredictionCanComeAndHonoursCancel)
{
    open({{{"桜"}}});
    EXPECT_FAILURE(exportCopy(), InvalidOperationException, QM_ERR_Editor_KanteloLost);

    env.StartSpeech();
    open({{{"桜"}}});
    progress.Cancel();
    EXPECT_FAILURE(RunOnWorker([&] { editor->ExportEmbeddedAudioPresentation(copy, progress); }), UnknownException,
        QM_ERR_Editor_PreparationCanceled);

    progress.Reset();
    env.Controller->EndKantelo();
    editor->InsertScriptText(slide(), {}, "山", {});
    EXPECT_THAT([&] { exportCopy(); }, testing::ThrowsMessage<std::exception>(HasSubstr(QM_Error_KanteloConnection)));
    EXPECT_FALSE(FileSystem::Exists(copy));
}

// An effect or music of a few kilobytes that decodes to hours, as its headers say, is left out of the copy before it is
// decoded, and so is an effect whose headers say a minute once its decoding passes ten; the copy is made without it,
// and each is named with its cause. Music left out leaves the slide as it is without music.
TEST_F(ExportTest, AnEffectOrMusicThatDecodesToHoursIsLeftOutByName)
{
    env.StartSpeech();
    const auto hours = env.AddEffect("hours.wav", MakeTone(1000, 0.1));
    const auto minute = env.AddEffect("minute.wav", MakeTone(1000, 0.1));
    const auto song = env.AddMusic("song.wav", MakeTone(400, 0.1));
    for (const auto& item : {hours, song}) {
        RunFFmpeg("-f lavfi -i anullsrc=r=1000:cl=mono -t 10800 -c:a flac -frame_size 32768 -f wav",
            item->GetExpandedPath().ToString());
    }
    std::string understated = ReadFile(hours->GetExpandedPath().ToString());
    // Its "fact" chunk counts 60,000 samples: a minute.
    understated.replace(understated.find("fact") + 8, 4, std::string{'\x60', '\xea', 0, 0});
    std::ofstream(minute->GetExpandedPath().ToString(), std::ios::binary) << understated;
    open({{{"桜"}}});
    project().PptFile->Absolute = WriteDeck(env.Folder / "deck.pptx", {{}});
    const auto exportsLeavingOut = [&](const std::string& named) {
        FileSystem::RemoveAll(copy);
        EXPECT_THAT(exportCopy().std_str(), HasSubstr(named));
        EXPECT_TRUE(FileSystem::Exists(copy));
    };
    for (const auto& [item, named] :
        {std::pair{hours, "効果音「hours.wav」は長すぎる（10分を超える）ため、使えません。"},
            {minute, "効果音「minute.wav」は長すぎる（10分を超える）ため、使えません。"}}) {
        editor->SetScriptSe(line(0), item);
        settle();
        exportsLeavingOut(named);
    }
    editor->SetScriptSe(line(0), nullptr);
    editor->ChangeBgmMode(slide(), QlnBgmMode::Start);
    editor->ChangeBgmItem(slide(), song);
    settle();
    exportsLeavingOut("BGM「song.wav」は長すぎる（60分を超える）ため、使えません。");
    EXPECT_TRUE(findSound("slide_0.wav", copy));
    EXPECT_FALSE(findSound("bgm_0.wav", copy));
    EXPECT_THAT(readClickDelays(), testing::IsEmpty());
}

// Music of a few kilobytes whose headers say 59 minutes, and which holds three hours, goes into the copy as the
// recording plays it, up to a second past what they say. Each buffer is written as it is decoded: the 340 MB of it
// had waited in memory, thrice over, to a peak of 1.2 GB.
TEST_F(ExportTest, MusicOfAnHourIsWrittenIntoTheCopyAsItIsDecoded)
{
    env.StartSpeech();
    const auto song = env.AddMusic("song.wav", MakeTone(400, 0.1));
    RunFFmpeg("-f lavfi -i anullsrc=r=1000:cl=mono -t 10800 -c:a flac -frame_size 32768 -f wav",
        song->GetExpandedPath().ToString());
    std::string understated = ReadFile(song->GetExpandedPath().ToString());
    // Its "fact" chunk counts 3,540,000 samples.
    understated.replace(understated.find("fact") + 8, 4, std::string{'\x20', '\x04', '\x36', 0});
    std::ofstream(song->GetExpandedPath().ToString(), std::ios::binary) << understated;
    open({{{"桜"}}});
    project().PptFile->Absolute = WriteDeck(env.Folder / "deck.pptx", {{}});
    editor->ChangeBgmMode(slide(), QlnBgmMode::Start);
    editor->ChangeBgmItem(slide(), song);
    settle();

    const double peak = MeasurePeakMegabytes([&] { EXPECT_EQ(exportCopy(), ""); });
    const std::string music = findSoundFile("bgm_0.wav", copy).value_or("");
    EXPECT_NEAR(ProbeStream(music, "audio").GetString("duration", "").ParseDouble().value_or(0), 59 * 60 + 1, 0.01);
    // The sanitizers keep some of what was freed, and a shadow of what is touched.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    constexpr double MostMegabytes = 800;
#else
    constexpr double MostMegabytes = 250;
#endif
    std::cout << String::Format("the copy's peak rose by {:.0f} MB\n", peak);
    EXPECT_LT(peak, MostMegabytes);
}

// An effect of a few hundred bytes that holds nearly ten minutes of a steady level, on a slide that does not wait for
// it: each buffer is mixed into the slide's as it is decoded. Decoded whole, and then copied, it had held 217 MB at
// once.
TEST_F(ExportTest, ALongEffectIsMixedIntoItsSlideAsItIsDecoded)
{
    env.StartSpeech();
    const auto level = env.AddEffect("level.wav", MakeTone(1000, 0.1));
    RunFFmpeg("-f lavfi -i aevalsrc=0.25:s=1000 -t 590 -c:a flac -frame_size 32768 -f wav",
        level->GetExpandedPath().ToString());
    open({{{"[1秒]"}}});
    project().PptFile->Absolute = WriteDeck(env.Folder / "deck.pptx", {{}});
    editor->SetProjectSeVolume(1);
    editor->SetScriptSe(line(0), level);
    editor->SetScriptSeWaitType(line(0), QlnWaitType::NoWait);
    settle();

    const double peak = MeasurePeakMegabytes([&] { EXPECT_EQ(exportCopy(), ""); });
    const Samples mixed = readSound("slide_0.wav");
    ASSERT_EQ(mixed.size(), ToSampleIndex(slide()->Duration));
    ASSERT_GE(mixed.size(), 48'000u);
    EXPECT_THAT(std::span(mixed).first(48'000), testing::Each(FloatNear(0.25f, 0.001f)));
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    constexpr double MostMegabytes = 300;
#else
    constexpr double MostMegabytes = 60;
#endif
    std::cout << String::Format("the copy's peak rose by {:.0f} MB\n", peak);
    EXPECT_LT(peak, MostMegabytes);
}

// An effect waited for to its end holds its line as long as it plays: one whose headers say three hours is not played,
// so neither the slide's estimate nor the preview waits for it, where a short one is waited for whole.
TEST_F(ExportTest, AnEffectTooLongToPlayHoldsNoWait)
{
    env.StartSpeech();
    const auto bell = env.AddEffect("bell.wav", MakeTone(1000, 1.5));
    const auto hours = env.AddEffect("hours.wav", MakeTone(1000, 0.1));
    RunFFmpeg("-f lavfi -i anullsrc=r=1000:cl=mono -t 10800 -c:a flac -frame_size 32768 -f wav",
        hours->GetExpandedPath().ToString());
    open({{{"[1秒]"}}});
    const double before = slide()->Duration;
    for (const auto& [item, waited] : {std::pair{bell, 1.5}, {hours, 0.0}}) {
        editor->SetScriptSe(line(0), item);
        settle();
        ASSERT_EQ(line(0)->SE->WaitType, QlnWaitType::WaitForEnd);
        EXPECT_NEAR(line(0)->SE->GetWaitedDuration(), waited, 0.01) << item->GetName();
        EXPECT_NEAR(slide()->Duration, before + waited, 0.05) << item->GetName();
    }
}

// A slide's sound is written whole into a WAV file, which holds some 12 hours: a longer slide is refused before any of
// it is mixed, with its number.
TEST_F(ExportTest, ASlideLongerThanASoundFileHoldsIsRefused)
{
    env.StartSpeech();
    for (const float blankWait : {50'000.0f, 1e30f, FLT_MAX}) {
        open({{{"[1秒]"}}, {{""}}});
        editor->SetProjectBlankWaitTime(blankWait);
        settle();
        EXPECT_FAILURE(exportCopy(), NarratedCopyTooLongException, NarratedCopyTooLongException(2).what()) << blankWait;
        EXPECT_FALSE(FileSystem::Exists(copy));
    }
    EXPECT_THAT(NarratedCopyTooLongException(2).what(), HasSubstr("2枚目"));
}

TEST_F(ExportTest, TheRecordingScriptHasTheVoicesOfTheShownSlides)
{
    const std::vector<MadeSlide> slides = {{{"一", "二"}}, {.Lines = {"隠"}, .IsHidden = true}, {{"三"}}};
    const auto listVoices = [&] {
        std::vector<std::string> voices;
        for (const auto& step : editor->CreateAutoCaptureScript(progress)) {
            if (const auto voice = std::dynamic_pointer_cast<AutoCaptureOperationPlayVoice>(step))
                voices.push_back(voice->Samples ? voice->Script->Text : "silent");
        }
        return voices;
    };
    editor = OpenEditor(MakeProject(slides), "a.qln", std::make_shared<KanteloController>());
    EXPECT_THAT(listVoices(), ElementsAre("silent", "silent", "silent"));

    env.StartSpeech();
    open(slides);
    EXPECT_THAT(listVoices(), ElementsAre("一", "二", "三"));
    EXPECT_EQ(progress.GetProgress(), 3 * 341);
}

// A project opened from its file has not read its deck: preparing the recording does, and a deck with a transition
// sound that the show plays has each click held for the mixer's lead, which the slides' times then count. A sound of a
// format that nothing decodes is not played, so it holds nothing back, as in the recording itself; and reading the
// deck, as its import or update does before the recording's dialog gives its estimate, judges it so too, as it does a
// sound that holds no samples. So is a sound of a few kilobytes that plays for hours, which neither reading decodes:
// the window's thread reads the deck here.
TEST_F(ExportTest, PreparingARecordingLearnsWhetherTheDeckPlaysSoundsOfItsOwn)
{
    const Path sound = env.Folder / "tone.wav";
    WriteWav(sound.ToString(), MakeTone(1000, 0.3));
    const std::string playable = ReadFile(sound.ToString());
    constexpr size_t FormatTagOffset = 20;
    std::string unplayable = playable;
    unplayable.replace(FormatTagOffset, 2, "\x34\x12");
    const Path empty = env.Folder / "empty.wav";
    WriteWav(empty.ToString(), {});
    const Path hours = env.Folder / "hours.wav";
    RunFFmpeg("-f lavfi -i anullsrc=r=1000:cl=mono -t 10800 -c:a flac -frame_size 32768 -f wav", hours.ToString());
    const struct {
        std::string transitionSound;
        bool playsSounds;
    } cases[] = {{"", false}, {playable, true}, {unplayable, false}, {ReadFile(empty.ToString()), false},
        {ReadFile(hours.ToString()), false}};
    for (const auto& [transitionSound, playsSounds] : cases) {
        editor = OpenEditor(MakeProject({{{"一"}}, {{"二"}}}), "a.qln", std::make_shared<KanteloController>());
        const double before = slide()->Duration;
        project().PptFile->Absolute = WriteDeck(
            env.Folder / "deck.pptx", {{.title = "一"}, {.title = "二", .transitionSound = transitionSound}});
        editor->CreateAutoCaptureScript(progress);
        EXPECT_EQ(project().PlaysSoundsOfItsOwn, playsSounds) << transitionSound.size();
        EXPECT_NEAR(slide()->Duration - before, playsSounds ? 0.35 : 0, 1e-6) << transitionSound.size();
        EXPECT_EQ(ReadSnapshot(project().PptFile->Absolute)->PlaysSoundsOfItsOwn, playsSounds)
            << transitionSound.size();
    }
}

// LibreOffice converts a ".ppt" before the recording's script is made, which takes seconds: the box names it meanwhile.
TEST_F(ExportTest, PreparingARecordingOfAPptNamesLibreOfficeWhileItConverts)
{
    const std::string ppt = env.Folder / "deck.ppt";
    Ostrel::PowerPointManager::Create()->CreateAutoPlayPpt(
        WriteDeck(env.Folder / "deck.pptx", {{.title = "一"}}), ppt, List<Ostrel::EmbeddedSlideAudio>(1));
    editor = OpenEditor(MakeProject({{{"一"}}}), "a.qln", std::make_shared<KanteloController>());
    project().PptFile->Absolute = ppt;
    std::atomic<bool> isDone = false;
    std::atomic<bool> isNamed = false;
    std::jthread user([&] {
        EXPECT_TRUE(Testing::WaitUntil(
            [&] {
                const auto message = progress.GetMessage();
                isNamed = message && *message == "LibreOffice で .ppt ファイルを変換しています"
                    && !Testing::FindOfficeProcesses().empty();
                return isNamed || isDone;
            },
            std::chrono::minutes(2)));
    });
    editor->CreateAutoCaptureScript(progress);
    isDone = true;
    user.join();
    EXPECT_TRUE(isNamed);
}

// A block of minutes takes seconds to voice, which a cancel of the recording's preparation does not wait for.
TEST_F(ExportTest, ACancelWhileALongBlockIsVoicedEndsThePreparationWithinASecond)
{
    env.StartSpeech();
    std::string minutes;
    for (int sentence = 0; sentence < 100; ++sentence)
        minutes += "今日はとても良い天気ですね。";
    open({{{minutes}}});
    std::atomic<std::chrono::steady_clock::time_point> canceledAt;
    std::jthread user([&] {
        EXPECT_TRUE(Testing::WaitUntil(
            [&] {
                const auto message = progress.GetMessage();
                return message && *message == "音声を合成しています";
            },
            std::chrono::minutes(2)));
        canceledAt = std::chrono::steady_clock::now();
        progress.Cancel();
    });
    EXPECT_THROW(editor->CreateAutoCaptureScript(progress), UnknownException);
    user.join();
    const auto ended = std::chrono::steady_clock::now() - canceledAt.load();
    std::cout << fmt::format(
        "ended {} ms after the cancel\n", std::chrono::duration_cast<std::chrono::milliseconds>(ended).count());
    // Under the thread sanitizer beside a busy loop on every core, letting go of the voice's connection took 1.1 to
    // 1.6 s; the voicing itself ran on for 19 s.
#if defined(__SANITIZE_THREAD__)
    EXPECT_LT(ended, std::chrono::seconds(5));
#else
    EXPECT_LT(ended, std::chrono::seconds(1));
#endif
}

TEST_F(ExportTest, APreviewRecordingDoesNotFallBackOnAnOldWorkingCopy)
{
    const Path deck = env.Folder.Write("Made.pptx", "old");
    open({{{"a"}}});
    project().PptFile->Absolute = deck.ToString();
    const WorkingCopy earlier(deck);
    FileSystem::RemoveFile(deck);
    const auto record = [&] {
        RunRecording(
            gui, [&](auto finish, auto fail) { editor->CapturePresentationWithoutVoice(finish, fail, progress); });
    };
    EXPECT_THAT(record, ThrowsMessage<std::runtime_error>(Not(IsEmpty())));
}

// The deck is copied before the show starts, on a worker, while the window's スキップ is there to be pressed.
TEST_F(ExportTest, ASkipDuringThePreviewsCopyOfAHugeDeckStopsItWithinASecondAndLeavesNothing)
{
    open({{{"a"}}});
    const Path huge = env.Folder / "huge.pptx";
    Testing::WriteHugeFile(huge.ToString(), "PK", std::uint64_t{20} << 30);
    project().PptFile->Absolute = huge.ToString();
    const Path working = GetWorkingFolder();
    // Another test of this program may have left its own working copy there.
    const List<Path> before = FileSystem::GetFiles(working, /*recursive=*/true);
    const auto copiedBytes = [&] { return Testing::CountFolderBytes(working.ToString()); };

    constexpr std::uint64_t WellUnderway = 256 << 20;
    std::atomic<std::chrono::steady_clock::time_point> skippedAt;
    std::jthread user([&] {
        EXPECT_TRUE(Testing::WaitUntil([&] { return copiedBytes() > WellUnderway; }, std::chrono::minutes(1)));
        skippedAt = std::chrono::steady_clock::now();
        progress.Cancel();
    });
    EXPECT_FAILURE(
        RunRecording(
            gui, [&](auto finish, auto fail) { editor->CapturePresentationWithoutVoice(finish, fail, progress); }),
        std::runtime_error, "");
    EXPECT_LT(std::chrono::steady_clock::now() - skippedAt.load(), std::chrono::seconds(1));
    EXPECT_EQ(FileSystem::GetFiles(working, /*recursive=*/true), before);
}
}
}

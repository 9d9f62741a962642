#include "Tests/QuillonLib/Editor/EditorTest.h"

#include "QuillonLib/Base/Folders.h"
#include "QuillonLib/Editor/Export/WaveMixing.h"
#include "QuillonLib/Editor/PresentationFile.h"
#include "QuillonLib/Editor/WorkingCopy.h"
#include "QuillonLib/Model/PptObjects/PptPresensation.h"
#include "QuillonLib/Speech/KanteloController.h"
#include "Tests/Support/Basics/HugeFiles.h"
#include "Tests/Support/Basics/KilledChild.h"
#include "Tests/Support/Basics/RenameFault.h"
#include "Tests/Support/Basics/TemporaryFolderHold.h"
#include "Tests/Support/Basics/TestFiles.h"
#include "Tests/Support/Basics/Wait.h"
#include "Tests/Support/Media/MediaTools.h"
#include "Tests/Support/Media/Sounds.h"
#include "Tests/Support/Presentation/DeckBuilder.h"

#include <atomic>
#include <cfloat>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace Quillon {
namespace {

namespace fs = std::filesystem;
using testing::FloatNear;
using testing::HasSubstr;

class ExportTest : public EditorTest {
protected:
    // Answers what the copy left out.
    String exportCopy()
    {
        String leftOut;
        RunTask(gui, [&] { leftOut = editor->ExportEmbeddedAudioPresentation(copy, progress); });
        return leftOut;
    }

    // The sound that the copy embeds from the file of that name, as the name of its shape tells, or nothing.
    std::optional<Samples> findSound(StringRef name, const std::string& file) const
    {
        const DeckParts parts = ReadParts(file);
        for (const auto& [part, content] : parts) {
            const std::size_t shape = content.find(String::Format(R"(name="{}")", name).std_str());
            if (!part.starts_with("ppt/slides/slide") || shape == content.npos)
                continue;
            const std::string_view pictureEnd = "</p:pic>";
            const std::string picture = content.substr(shape, content.find(pictureEnd, shape) - shape);
            const std::string id = findAttribute(picture, "p14:media", "r:embed");
            const fs::path slide(part);
            const std::string& relationships
                = parts.at((slide.parent_path() / "_rels" / (slide.filename().string() + ".rels")).string());
            const std::string target = findAttribute(relationships, R"(Id=")" + id + '"', "Target");
            const std::string sound = env.Folder / "embedded.wav";
            std::ofstream(sound, std::ios::binary) << parts.at((slide.parent_path() / target).lexically_normal().string());
            return DecodeSound(sound);
        }
        return std::nullopt;
    }

    Samples readSound(StringRef name) const
    {
        std::optional<Samples> sound = findSound(name, copy);
        EXPECT_TRUE(sound) << name;
        return sound.value_or(Samples{});
    }

    // The value of the attribute in the first element that begins with `start`.
    static std::string findAttribute(const std::string& xml, const std::string& start, const std::string& attribute)
    {
        const std::size_t element = xml.find(start);
        const std::size_t value = xml.find(' ' + attribute + "=\"", element);
        if (element == xml.npos || value == xml.npos || value > xml.find('>', element))
            return {};
        const std::size_t from = value + attribute.size() + 3;
        return xml.substr(from, xml.find('"', from) - from);
    }

    // With the times of their last change, so that a file written anew does not pass for one that was there.
    static std::vector<std::pair<std::string, fs::file_time_type>> listWorkingFiles()
    {
        std::vector<std::pair<std::string, fs::file_time_type>> files;
        for (const Path& file : FileSystem::GetFiles(GetWorkingFolder(), /*recursive=*/true))
            files.emplace_back(file.ToString(), fs::last_write_time(file.c_str()));
        return files;
    }

    static float findPeak(const Samples& samples, double from, double to)
    {
        return std::ranges::max(std::span(samples).first(ToSampleIndex(to)).subspan(ToSampleIndex(from)));
    }

    // The delays of a slide's "TIMING" tag.
    std::vector<double> readClickDelays() const
    {
        std::vector<double> delays;
        for (const auto& [name, content] : ReadParts(copy)) {
            if (const std::size_t start = content.find("val=\"|"); start != content.npos) {
                const StringRef rest = StringRef(content).substr(content.find('|', start) + 1);
                for (const StringRef delay : StringRef(rest.substr(0, rest.find('"'))).Split("|"))
                    delays.push_back(*delay.ParseDouble());
            }
        }
        return delays;
    }

    const std::string copy = env.Folder / "copy.pptx";
};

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

// Two exports at once, as two programs or two windows make them: one is held once it has written its sounds, until the
// other has made its copy whole. Each copy holds the sounds of its own project, and once both have ended nothing of
// either is left in the working folder.
TEST_F(ExportTest, TwoExportsAtOnceEachEmbedTheirOwnSoundsAndLeaveNothing)
{
    env.StartSpeech();
    const auto before = listWorkingFiles();
    struct Export {
        std::vector<MadeSlide> Slides;
        double Tone; ///< Hz, of the effect with which the first line begins.
        std::string Copy;
        EditorPtr Editor = {};
        ProgressInfo Progress = {};
    };
    Export exports[] = {{{{{"桜が咲きました"}}}, 1000, env.Folder / "first.pptx"},
        {{{{"[2秒]", "山が見えます"}}}, 400, env.Folder / "second.pptx"}};
    for (Export& each : exports) {
        const auto effect = env.AddEffect(fmt::format("{}.wav", each.Tone), MakeTone(each.Tone, 0.5));
        open(each.Slides);
        project().PptFile->Absolute = WriteDeck(env.Folder / fmt::format("{}.pptx", each.Tone), {{}});
        editor->SetProjectSeVolume(1);
        editor->SetScriptSe(line(0), effect);
        settle();
        each.Editor = editor;
    }
    ASSERT_GT(std::abs(exports[1].Editor->GetProject()->Slides[0]->Duration
                  - exports[0].Editor->GetProject()->Slides[0]->Duration),
        1);

    // The copy is made in a temporary folder of its own once every sound is written.
    int ready[2] = {-1, -1};
    int gate[2] = {-1, -1};
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(gate), 0);
    std::optional<TemporaryFolderHold> hold(std::in_place, "sprevik-narrated", ready[1], gate[0]);
    std::atomic<bool> hasEnded = false;
    std::exception_ptr failure;
    std::thread held([&] {
        try {
            exports[0].Editor->ExportEmbeddedAudioPresentation(exports[0].Copy, exports[0].Progress);
        } catch (...) {
            failure = std::current_exception();
        }
        hasEnded = true;
    });
    const auto isHeld = [&] {
        pollfd told{.fd = ready[0], .events = POLLIN, .revents = 0};
        return poll(&told, 1, 0) == 1;
    };
    const bool wasHeld = gui.RunUntil([&] { return isHeld() || hasEnded; }) && !hasEnded;
    if (wasHeld)
        RunTask(gui, [&] { exports[1].Editor->ExportEmbeddedAudioPresentation(exports[1].Copy, exports[1].Progress); });
    close(gate[1]);
    EXPECT_TRUE(gui.RunUntil([&] { return hasEnded.load(); }));
    held.join();
    hold.reset();
    for (const int end : {ready[0], ready[1], gate[0]})
        close(end);
    ASSERT_TRUE(wasHeld);
    if (failure)
        std::rethrow_exception(failure);

    for (const Export& each : exports) {
        SCOPED_TRACE(each.Tone);
        const Samples sound = findSound("slide_0.wav", each.Copy).value_or(Samples{});
        EXPECT_EQ(sound.size(), ToSampleIndex(each.Editor->GetProject()->Slides[0]->Duration));
        for (const Export& other : exports)
            EXPECT_NEAR(MeasureAmplitude(sound, other.Tone, 0.1, 0.4), &other == &each ? 0.25 : 0, 0.01) << other.Tone;
        EXPECT_GT(findPeak(sound, 0.6, each.Editor->GetProject()->Slides[0]->Duration), 0.02) << "its voice";
    }
    EXPECT_EQ(listWorkingFiles(), before);
}

// An export that fails once it has written its sounds leaves none of them, and those of a program killed while it
// exports are removed at the next start.
TEST_F(ExportTest, AFailedExportLeavesNoSoundsAndAKilledOnesGoAtTheNextStart)
{
    env.StartSpeech();
    const auto bell = env.AddEffect("bell.wav", MakeTone(1000, 0.5));
    open({{{"[1秒]"}}});
    project().PptFile->Absolute = WriteDeck(env.Folder / "deck.pptx", {{}});
    editor->SetScriptSe(line(0), bell);
    settle();
    const auto before = listWorkingFiles();
    // The name of the copy is refused only once the sounds are written.
    const Path text = env.Folder / "copy.txt";
    EXPECT_THAT([&] { RunTask(gui, [&] { editor->ExportEmbeddedAudioPresentation(text, progress); }); },
        testing::ThrowsMessage<InvalidArgumentException>(HasSubstr("not the name of a .pptx or .ppt file")));
    EXPECT_EQ(listWorkingFiles(), before);

    const Path killed = env.Folder / "killed/copy.pptx";
    FileSystem::CreateDirectories(killed.GetParent());
    ASSERT_TRUE(RunInKilledChild([&] {
        // The copy takes its place by a rename, once every sound is written.
        const RenameFault fault(killed.GetParent().ToString(), 1, RenameFault::KillsTheProcess);
        RunTask(gui, [&] { editor->ExportEmbeddedAudioPresentation(killed, progress); });
    }));
    EXPECT_FALSE(FileSystem::Exists(killed));
    const auto isNewSound = [&](const auto& file) {
        return Path(file.first).GetFileName() == "slide_0.wav" && std::ranges::find(before, file) == before.end();
    };
    EXPECT_TRUE(std::ranges::any_of(listWorkingFiles(), isNewSound));
    RemoveUnfinishedWorkingCopies();
    EXPECT_EQ(listWorkingFiles(), before);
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

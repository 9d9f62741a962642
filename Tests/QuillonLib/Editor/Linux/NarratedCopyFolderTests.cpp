#include "Tests/QuillonLib/Editor/ExportTest.h"

#include "QuillonLib/Editor/Export/NarratedCopyExport.h"
#include "QuillonLib/Editor/Export/WaveMixing.h"
#include "Tests/Support/Basics/KilledChild.h"
#include "Tests/Support/Basics/RenameFault.h"
#include "Tests/Support/Basics/TemporaryFolderHold.h"

#include <atomic>
#include <cmath>
#include <exception>
#include <filesystem>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace Quillon {
namespace {

using testing::HasSubstr;

// Two exports at once, as two programs make them: one is held once it has written its sounds, until the other has
// made its copy whole. Each copy holds the sounds of its own project, and once both have ended nothing of either is
// left in the working folder.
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

#if defined(__SANITIZE_THREAD__)
    // The copy of this process that is killed exports on threads of its own, which the thread sanitizer refuses to
    // start after a fork of a process that runs threads.
    GTEST_SKIP() << "a killed export is tested outside the thread sanitizer's build";
#endif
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

// Earlier versions wrote every export's sounds into one folder, which stayed: a start removes it once nothing of it
// has changed for a day, and never what a link of that name leads to.
TEST(EarlierSharedSoundFolder, GoesOnceUnchangedForADayAndALinkLeadsNowhere)
{
    const Path working = GetWorkingFolder();
    const Path shared = working / "emb_audio";
    const Path elsewhere = working / "elsewhere";
    const auto hoursAgo
        = [](int hours) { return std::filesystem::file_time_type::clock::now() - std::chrono::hours(hours); };
    struct Case {
        const char* Name;
        int FolderHours;
        int SoundHours;
        bool IsLink;
        bool Stays;
    };
    for (const Case& each : {Case{"a day and more", 30, 25, false, false},
             Case{"a sound of an hour ago", 30, 1, false, true}, Case{"a link", 30, 25, true, true}}) {
        SCOPED_TRACE(each.Name);
        const Path folder = each.IsLink ? elsewhere : shared;
        FileSystem::CreateDirectories(folder);
        FileSystem::WriteAtomically(folder / "slide_0.wav", "RIFF");
        std::filesystem::last_write_time((folder / "slide_0.wav").c_str(), hoursAgo(each.SoundHours));
        std::filesystem::last_write_time(folder.c_str(), hoursAgo(each.FolderHours));
        if (each.IsLink)
            std::filesystem::create_directory_symlink(elsewhere.c_str(), shared.c_str());
        RemoveEarlierSharedSoundFolder(working);
        EXPECT_EQ(FileSystem::IsFile(folder / "slide_0.wav"), each.Stays);
        FileSystem::RemoveAll(shared);
        FileSystem::RemoveAll(elsewhere);
    }
}

}
}

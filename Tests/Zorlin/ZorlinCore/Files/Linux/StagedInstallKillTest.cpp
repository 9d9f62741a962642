#include "Tests/Support/Basics/RenameFault.h"
#include "Tests/Support/Basics/TemporaryFolder.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Files/StagedInstall.h"

#include <csignal>
#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Zorlin;
using namespace testing;

namespace {

std::function<void(Stream&)> content(StringRef text)
{
    return [text](Stream& output) { output.WriteString(text); };
}

}

// A killed install cannot take back its moves, and leaves its staging folder, with the user's file in it when an entry
// had replaced one. Wherever it was killed, the next install puts that file back before it removes the folder; only an
// install that had made every move keeps its new file.
TEST(StagedInstall, TheNextInstallPutsBackWhatAKilledOneHadReplaced)
{
    const Testing::TemporaryFolder folder;
    const Path root = folder / "library";
    // a.wav, old.wav aside, the new old.wav, b.wav, and what was replaced set aside for good.
    constexpr int Moves = 5;
    for (int killed = 1; killed <= Moves + 1; ++killed) {
        FileSystem::RemoveAll(root);
        folder.Write("library/SE/old.wav", "old");
        const pid_t child = fork();
        if (child == 0) {
            StagedInstall staged(root);
            staged.AddFile(root / "BGM/a.wav", content("a"));
            staged.AddFile(root / "SE/old.wav", content("new"));
            staged.AddFile(root / "SE/b.wav", content("b"));
            const Testing::RenameFault fault(root.ToString(), killed, Testing::RenameFault::KillsTheProcess);
            staged.Commit();
            // Killed after the last move, before the staging folder went.
            raise(SIGKILL);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << killed;
        // BGM, SE and the staging folder.
        ASSERT_EQ(FileSystem::GetDirectories(root).Count(), 3) << killed;

        {
            StagedInstall next(root);
            next.AddFile(root / "SE/next.wav", content("next"));
            next.Commit();
        }
        EXPECT_EQ(Testing::ReadFile((root / "SE/old.wav").ToString()), killed <= Moves ? "old" : "new") << killed;
        EXPECT_EQ(Testing::ReadFile((root / "SE/next.wav").ToString()), "next") << killed;
        EXPECT_THAT(FileSystem::GetDirectories(root), ElementsAre(root / "BGM", root / "SE")) << killed;
    }
}

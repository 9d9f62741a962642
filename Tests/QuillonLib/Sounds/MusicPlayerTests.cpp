/*
 * Plays steady-level files through a MusicPlayer into an output that the test reads by hand, so
 * the level heard tells which file plays and at what gain. withLoadsPending fixes the order of
 * calls and loads, which would otherwise race on the thread pool.
 */
#include "QuillonLib/Sounds/MusicPlayer.h"
#include "Tests/Support/Recording/PlaybackEnvironment.h"
#include "ZorlinCore/Threads/ManualResetEvent.h"
#include "ZorlinCore/Threads/ThreadPool.h"

#include <gmock/gmock.h>

namespace Quillon {
namespace {

using namespace Testing;
using testing::Each;

class MusicPlayerTest : public testing::Test {
protected:
    // Makes the calls while no load can begin, then lets the loads end.
    void withLoadsPending(const std::function<void()>& calls)
    {
        Zorlin::ManualResetEvent release;
        // Each task occupies a worker until the release, so loads queued by the calls wait behind
        // them.
        for (unsigned worker = 0; worker < std::thread::hardware_concurrency(); ++worker)
            Zorlin::ThreadPool::Spawn([&] { release.Wait(); });
        calls();
        release.Set();
        // The tasks hold `release` by reference and must end before it leaves scope.
        environment.FinishTasks();
    }

    PlaybackEnvironment environment;
    Zorlin::Path first = environment.MakeItem("first.wav", Samples(1000, 0.5f))->GetPath();
    Zorlin::Path second = environment.MakeItem("second.wav", Samples(1000, 0.125f))->GetPath();
    std::shared_ptr<ManualSoundOut> out = std::make_shared<ManualSoundOut>();
    MusicPlayer player{out};
};

TEST_F(MusicPlayerTest, LoopsFadesAndIsReplaced)
{
    // A gradient set before a start leaves the new music's level steady.
    player.SetGradient(-1);
    withLoadsPending([&] { player.Start(first, 0.5f); });
    EXPECT_THAT(out->Listen(5000), Each(0.25f));
    player.SetGradient(-1);
    // Half a second at 48,000 samples a second takes 0.25 down to 0.125.
    EXPECT_NEAR(out->Listen(24'000).back(), 0.125, 0.001);

    withLoadsPending([&] { player.Start(second, 1); });
    EXPECT_THAT(out->Listen(5000), Each(0.125f));
    withLoadsPending([&] { player.Start(environment.Folder / "missing.wav", 1); });
    EXPECT_THAT(out->Listen(10), Each(0));
}

TEST_F(MusicPlayerTest, ANewerStartOrAStopCancelsAPendingLoad)
{
    withLoadsPending([&] {
        player.Start(first, 1);
        player.Start(second, 1);
    });
    EXPECT_THAT(out->Listen(10), Each(0.125f));

    withLoadsPending([&] {
        player.Start(first, 1);
        player.Stop();
        // This player is destroyed at the end of the statement, with its load still pending.
        MusicPlayer(out).Start(first, 1);
    });
    EXPECT_THAT(out->Listen(10), Each(0));
}

}
}

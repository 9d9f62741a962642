#include "Ostrel/Sound/AudioFileReader.h"
#include "QuillonLib/Sounds/MusicPlayer.h"
#include "QuillonLib/Sounds/SoundTroubles.h"
#include "Tests/Support/Recording/PlaybackEnvironment.h"

#include <gmock/gmock.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sys/resource.h>
#include <thread>

namespace Quillon {
namespace {

using namespace Testing;

// The bytes of address space that the process has taken.
rlim_t ReadAddressSpace()
{
    std::ifstream status("/proc/self/statm");
    rlim_t pages = 0;
    status >> pages;
    return pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
}

// Leaves the process a few hundred kilobytes of address space: less than any sound's first seconds decoded. The
// blocks that it takes stay taken for the rest of the process.
void RunShortOfMemory()
{
    constexpr size_t Block = 64 * 1024, Spare = 4;
    rlimit limit{};
    getrlimit(RLIMIT_AS, &limit);
    limit.rlim_cur = ReadAddressSpace() + 32 * 1024 * 1024;
    setrlimit(RLIMIT_AS, &limit);
    static std::vector<std::unique_ptr<char[]>> taken;
    taken.reserve(1024);
    try {
        while (taken.size() < taken.capacity())
            taken.push_back(std::make_unique<char[]>(Block));
    } catch (const std::bad_alloc&) {
    }
    taken.resize(taken.size() - Spare);
}

// Plays `play`'s sound where memory has run out, and exits with 0 when it is named as without memory and none of it
// is heard. `environment` is there for its thread pool.
void PlayWithoutMemory(const std::function<void(const std::shared_ptr<SoundTroubles>&)>& play,
    PlaybackEnvironment& environment, ManualSoundOut& out, const Zorlin::String& expected)
{
    const auto troubles = std::make_shared<SoundTroubles>();
    // The decoding's libraries are loaded on their first use.
    Ostrel::AudioFileReader::Create(environment.Folder / "effect.wav");
    RunShortOfMemory();
    play(troubles);
    // Starting the pool again would take more memory.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (troubles->Describe().IsEmpty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const Zorlin::String named = troubles->Describe();
    const Samples heard = out.Listen(480);
    std::cerr << named.std_str() << '\n';
    if (named != expected)
        std::exit(1);
    std::exit(std::ranges::all_of(heard, [](float sample) { return sample == 0; }) ? 0 : 2);
}

// Where memory runs out while an effect or the music is decoded, the sound is named as without memory and is heard no
// more. The process is given no more address space than it holds, once it has taken all but a little of it; the
// allocator has one arena, which all threads take from.
TEST(SoundMemoryShortageTest, ASoundWithoutMemoryIsNamedAndNotHeard)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers reserve address space of their own";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    setenv("GLIBC_TUNABLES", "glibc.malloc.arena_max=1", 1);
    PlaybackEnvironment environment;
    const auto out = std::make_shared<ManualSoundOut>();
    const auto effect = environment.MakeItem("effect.wav", Samples(20 * 48'000, 0.25f));
    const auto music = environment.MakeItem("music.wav", Samples(40 * 48'000, 0.25f));

    EXPECT_EXIT(PlayWithoutMemory([&](const auto& troubles) { effect->Play(out, 1, troubles); }, environment, *out,
                    DescribeSoundWithoutMemory("効果音", "effect.wav")),
        testing::ExitedWithCode(0), "");
    MusicPlayer player(out);
    EXPECT_EXIT(PlayWithoutMemory([&](const auto& troubles) { player.Start(music->GetExpandedPath(), 1, troubles); },
                    environment, *out, DescribeSoundWithoutMemory("BGM", "music.wav")),
        testing::ExitedWithCode(0), "");
}

}
}

#include "QuillonLib/Capture/ShowSounds.h"

#include "Ostrel/Presentation/PowerPointManager.h"
#include "Tests/Support/Basics/HugeFiles.h"
#include "Tests/Support/Basics/TemporaryFolder.h"
#include "Tests/Support/Basics/Wait.h"
#include "Tests/Support/GuiThread/TestGuiThread.h"
#include "Tests/Support/Media/MediaTools.h"
#include "Tests/Support/Media/Sounds.h"
#include "Tests/Support/Presentation/DeckBuilder.h"
#include "Tests/Support/Presentation/OfficeProcesses.h"
#include "ZorlinCore/Files/FileSystem.h"

#include <gmock/gmock.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Quillon {
namespace {

using namespace Testing;
using namespace Zorlin;
using testing::IsEmpty;

// Six minutes of 16-bit stereo at 44.1 kHz: just under the largest sound file that the show is given.
constexpr double LargeSoundSeconds = 356;

// A sound of that many bytes of its own, which deflate makes small in the deck: silence but for its first byte.
std::string makeLargeSound(int index)
{
    std::string bytes = MakeWavTone({.Channels = 2}, 1000, LargeSoundSeconds, 0);
    bytes[bytes.find("data") + 8] = static_cast<char>(index);
    return bytes;
}

// The temporary files and folders in which the sounds are decoded for the show.
std::vector<std::string> findDecodingLeftovers()
{
    std::vector<std::string> found;
    for (const auto& entry :
        std::filesystem::directory_iterator(FileSystem::GetTemporaryDirectory().ToString().std_str())) {
        const std::string name = entry.path().filename();
        if (name.starts_with("sprevik-show-sounds") || name.starts_with("sprevik-sound"))
            found.push_back(name);
    }
    return found;
}

class ShowSoundsTest : public testing::Test {
protected:
    void TearDown() override { EXPECT_THAT(findDecodingLeftovers(), IsEmpty()); }

    std::shared_ptr<Ostrel::PowerPointPresentation> open(const std::string& deck) const
    {
        return Ostrel::PowerPointManager::Create()->Open(deck, false, false);
    }

    TemporaryFolder folder;
};

// Twelve sounds of 60 MB each would hold 750 MB at once. They are read one at a time, by the look before a recording,
// by the estimate and by the recording's decoding, so that what the three hold is what two sounds take. The first
// two play nearly as long together as the show is given: the rest are left out, each named with its slide, as the
// user is told beforehand, and what is decoded for the show stays within that length.
TEST_F(ShowSoundsTest, TheDecksSoundsAreReadOneAtATimeAndTheShowIsGivenABoundedLengthOfThemInAll)
{
    constexpr int SlideCount = 12, PlayedCount = 2;
    constexpr double MostSeconds = std::chrono::duration<double>(ShowSounds::LongestSoundsInAll).count();
    static_assert(
        PlayedCount * LargeSoundSeconds <= MostSeconds && (PlayedCount + 1) * LargeSoundSeconds > MostSeconds);
    std::string deck;
    {
        std::vector<TestSlide> slides;
        for (int number = 1; number <= SlideCount; ++number)
            slides.push_back({.title = std::to_string(number), .transitionSound = makeLargeSound(number)});
        ASSERT_LT(slides.back().transitionSound.size(), ShowSounds::LargestSoundFile);
        deck = WriteDeck(folder / "large sounds.pptx", slides);
    }
    // What two sounds take, with room for the rest of the work. The address sanitizer keeps up to 256 MB of what was
    // freed before it is used again, and the thread sanitizer's shadow takes some twice as much again as what is
    // touched.
    constexpr double SoundMegabytes = LargeSoundSeconds * 176'400 / 1e6;
#if defined(__SANITIZE_ADDRESS__)
    constexpr double MostMegabytes = 3 * SoundMegabytes + 256;
#elif defined(__SANITIZE_THREAD__)
    constexpr double MostMegabytes = 3 * SoundMegabytes * 3;
#else
    constexpr double MostMegabytes = 3 * SoundMegabytes;
#endif
    static_assert(MostMegabytes < SlideCount * SoundMegabytes);

    std::string foreseen;
    double peak = MeasurePeakMegabytes([&] { foreseen = ShowSounds::DescribeSilentSlidesOf(deck); });
    std::string expected;
    for (int number = PlayedCount + 1; number <= SlideCount; ++number)
        expected += fmt::format("スライド{0}の効果音「slide{0}.wav」はほかの効果音と合わせて長すぎる（合わせて{1}分を超"
                                "える）ため、動画には入りません。",
            number, ShowSounds::LongestSoundsInAll.count());
    EXPECT_EQ(foreseen, expected);
    RunOnWorker([&] {
        const auto presentation = open(deck);
        peak = std::max(peak, MeasurePeakMegabytes([&] { EXPECT_TRUE(ShowSounds::CanPlayAnyOf(*presentation)); }));
        peak = std::max(peak, MeasurePeakMegabytes([&] {
            const ShowSounds sounds(*presentation);
            EXPECT_EQ(sounds.DescribeSilentSlides().std_str(), expected);
            EXPECT_EQ(sounds.DescribeUnforeseen(), "");
            const std::vector<std::string> decoding = findDecodingLeftovers();
            ASSERT_EQ(decoding.size(), 1u);
            const std::uint64_t decoded
                = CountFolderBytes((FileSystem::GetTemporaryDirectory() / decoding.front()).ToString().std_str());
            EXPECT_LE(decoded, MostSeconds * 176'400 + (PlayedCount + 1) * 44);
            EXPECT_GE(decoded, PlayedCount * LargeSoundSeconds * 176'400);
        }));
        presentation->Close();
    });
    std::cout << fmt::format(
        "peak {:.0f} MB above what was held before, of sounds of {:.0f} MB\n", peak, SoundMegabytes);
    EXPECT_LT(peak, MostMegabytes);
}

// The look before a recording sums what the sounds' headers say; the show sums what they decode to. A first sound
// whose headers say nine and a half minutes and which holds ten seconds leaves room for the next: the look tells it
// as left out, and the end of the recording, which the show's sum decides, tells that it is in the video after all.
TEST_F(ShowSoundsTest, ASoundToldAsLeftOutWhichTheShowPlaysIsToldAtTheEnd)
{
    const std::string overstated = folder / "overstated.mp3";
    RunFFmpeg("-f lavfi -i sine=frequency=440:sample_rate=8000 -t 10 -c:a libmp3lame -b:a 8k", overstated);
    std::string bytes = ReadFile(overstated);
    const size_t frameCount = bytes.find("Info") + 8;
    ASSERT_LT(frameCount + 4, bytes.size());
    uint32_t frames = 0;
    for (size_t index = 0; index < 4; ++index)
        frames = frames << 8 | static_cast<uint8_t>(bytes[frameCount + index]);
    for (size_t index = 0; index < 4; ++index)
        bytes[frameCount + index] = static_cast<char>(frames * 57 >> (24 - 8 * index));
    ASSERT_EQ(ShowSounds::Probe(bytes), ShowSounds::Fate::Played);
    const std::string deck = WriteDeck(folder / "overstated.pptx",
        {{.title = "1"}, {.title = "2", .transitionSound = bytes},
            {.title = "3", .transitionSound = makeLargeSound(3)}});

    EXPECT_EQ(ShowSounds::DescribeSilentSlidesOf(deck),
        fmt::format("スライド3の効果音「slide3.wav」はほかの効果音と合わせて長すぎる（合わせて{}分を超える）ため、"
                    "動画には入りません。",
            ShowSounds::LongestSoundsInAll.count()));
    RunOnWorker([&] {
        const auto presentation = open(deck);
        {
            const ShowSounds sounds(*presentation);
            EXPECT_TRUE(sounds.PlaysAny());
            EXPECT_THAT(sounds.GetSilentSlides(), IsEmpty());
            EXPECT_EQ(sounds.DescribeUnforeseen().std_str(),
                "スライド3の効果音「slide3.wav」は、録画の前のお知らせとは違い、動画に入っています。");
        }
        presentation->Close();
    });
}

// What this process has mapped, in bytes.
std::uint64_t findMappedBytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmSize:"))
            return std::stoull(line.substr(std::strlen("VmSize:"))) * 1024;
    }
    return 0;
}

// Leaves this process no more memory than `room`: it may map no more, and what the allocator has mapped already, also
// in the reserve of each thread's own heap, is taken but for that room. Nothing of it is touched.
bool limitMemory(std::size_t room)
{
    constexpr std::size_t Piece = 1 << 20;
    std::vector<void*> pieces;
    pieces.reserve(1 << 20);
    rlimit limit{};
    getrlimit(RLIMIT_AS, &limit);
    limit.rlim_cur = findMappedBytes();
    if (setrlimit(RLIMIT_AS, &limit) != 0)
        return false;
    while (pieces.size() < pieces.capacity()) {
        void* piece = std::malloc(Piece);
        if (!piece)
            break;
        pieces.push_back(piece);
    }
    for (std::size_t freed = 0; freed < room && !pieces.empty(); freed += Piece) {
        std::free(pieces.back());
        pieces.pop_back();
    }
    // The rest is left taken, for as long as the process lives.
    return pieces.size() < pieces.capacity();
}

// Where memory runs out for a sound, the sound is named with its slide, also among what the end of the recording
// tells, and the show goes on without it. The child
// process that tries it has room for 32 MB more, but not for that sound's 63 MB; the sanitizers reserve terabytes of
// address space for themselves.
TEST_F(ShowSoundsTest, ASoundForWhichMemoryRunsOutIsNamedAndTheShowGoesOnWithoutIt)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers reserve more address space than any limit would leave";
#endif
    const std::string deck = WriteDeck(
        folder / "memory.pptx", {{.title = "1"}, {.title = "2", .transitionSound = makeLargeSound(2)}, {.title = "3"}});
    const std::string result = folder / "result.txt";
    RunOnWorker([&] {
        const auto presentation = open(deck);
        const pid_t child = fork();
        if (child == 0) {
            std::string said = "no limit";
            try {
                constexpr std::size_t Room = 32 << 20;
                if (limitMemory(Room)) {
                    const ShowSounds sounds(*presentation);
                    said = fmt::format("{} {}|{}", sounds.PlaysAny(), sounds.DescribeSilentSlides().std_str(),
                        sounds.DescribeUnforeseen().std_str());
                }
            } catch (const std::exception& exception) {
                said = exception.what();
            }
            std::ofstream(result) << said;
            std::_Exit(0);
        }
        int status = -1;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        presentation->Close();
    });
    // The look before the recording may have read it without trouble: the end of the recording tells it too.
    const std::string told = "スライド2の効果音「slide2.wav」はメモリーが足りないため、動画には入りません。";
    EXPECT_EQ(ReadFile(result), "false " + told + "|" + told);
}

// A Cancel while the sounds are decoded for a recording, and while LibreOffice converts a ".ppt" for the look at its
// sounds before it, which a stopped program would hold until its limit, ends the work within a second: it throws what
// the checkpoint threw, and leaves no decoded sound, no process and no temporary file.
TEST_F(ShowSoundsTest, ACancelEndsTheLookAtTheSoundsAndTheirDecodingWithinASecondAndLeavesNothing)
{
    struct Stopped { };
    // Sounds of a few hundred bytes that take seconds to decode: nearly ten minutes of FLAC at 1,000 Hz.
    std::vector<TestSlide> slides{{.title = "1"}};
    for (const int seconds : {588, 589, 590}) {
        const std::string sound = folder / fmt::format("silence{}.wav", seconds);
        RunFFmpeg(fmt::format("-f lavfi -i anullsrc=r=1000:cl=mono -t {} -c:a flac -frame_size 32768 -f wav", seconds),
            sound);
        slides.push_back({.title = std::to_string(seconds), .transitionSound = ReadFile(sound)});
    }
    const std::string deck = WriteDeck(folder / "sounds.pptx", slides);
    const std::string ppt = folder / "sounds.ppt";
    Ostrel::PowerPointManager::Create()->CreateAutoPlayPpt(
        deck, ppt, Zorlin::List<Ostrel::EmbeddedSlideAudio>(slides.size(), {.duration = 1}));

    std::atomic<std::thread::id> worker;
    // Only the watchdog of a call into LibreOffice asks from another thread, once the call has waited a while.
    std::atomic<bool> isInsideACall = false;
    const auto isDecoding = [] {
        const auto found = findDecodingLeftovers();
        return std::ranges::any_of(found, [](const std::string& name) {
            const std::string path = (FileSystem::GetTemporaryDirectory() / name).ToString().std_str();
            return name.starts_with("sprevik-show-sounds") && CountFolderBytes(path) > 0;
        });
    };
    const std::pair<const char*, std::function<void(const std::function<void()>&)>> steps[] = {
        {"the look at a .ppt's sounds",
            [&](const auto& checkpoint) {
                ShowSounds::DescribeSilentSlidesOf(ppt, [&] {
                    if (std::this_thread::get_id() != worker.load())
                        isInsideACall = true;
                    checkpoint();
                });
            }},
        {"the decoding",
            [&](const auto& checkpoint) {
                const auto presentation = open(deck);
                const ShowSounds sounds(*presentation, checkpoint);
            }},
    };
    const std::function<bool()> readiness[] = {
        [&] { return isInsideACall.load(); },
        isDecoding,
    };
    for (size_t index = 0; index < std::size(steps); ++index) {
        const auto& [step, work] = steps[index];
        SCOPED_TRACE(step);
        std::atomic<bool> isCancelled = false;
        auto done = std::async(std::launch::async, [&] {
            worker = std::this_thread::get_id();
            work([&] {
                if (isCancelled)
                    throw Stopped();
            });
        });
        ASSERT_TRUE(WaitUntil(readiness[index], std::chrono::seconds(60)));
        for (const int office : FindOfficeProcesses())
            kill(office, SIGSTOP);
        isCancelled = true;
        const auto cancelled = std::chrono::steady_clock::now();

        ASSERT_EQ(done.wait_for(std::chrono::seconds(10)), std::future_status::ready);
        const auto ended
            = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - cancelled);
        std::cout << fmt::format("{} ended {} ms after the cancel\n", step, ended.count());
        EXPECT_LT(ended, std::chrono::seconds(1));
        EXPECT_THROW(done.get(), Stopped);
        EXPECT_TRUE(WaitUntil([] { return FindOfficeProcesses().empty(); }, std::chrono::seconds(10)));
        EXPECT_THAT(findDecodingLeftovers(), IsEmpty());
    }
}

// A look before a recording that cannot be made says so, rather than that every sound will be heard.
TEST_F(ShowSoundsTest, ALookAtTheSoundsThatFailsSaysSo)
{
    EXPECT_EQ(ShowSounds::DescribeSilentSlidesOf(folder.Write("not a deck.pptx", "text")),
        "スライドの効果音を調べられなかったため、動画に入るかどうかは分かりません。");
}

}
}

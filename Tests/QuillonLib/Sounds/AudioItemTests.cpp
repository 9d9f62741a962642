#include "Ostrel/Utility/HrException.h"
#include "QuillonLib/Base/Folders.h"
#include "QuillonLib/Sounds/AudioItemFolder.h"
#include "QuillonLib/Sounds/MusicPlayer.h"
#include "QuillonLib/Sounds/SoundTroubles.h"
#include "Tests/Support/Basics/HugeFiles.h"
#include "Tests/Support/Media/MediaTools.h"
#include "Tests/Support/Recording/PlaybackEnvironment.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Files/MemoryStream.h"
#include "ZorlinCore/Threads/ManualResetEvent.h"
#include "ZorlinCore/Threads/ThreadPool.h"

#include <gmock/gmock.h>

#include <limits>
#include <span>

namespace Quillon {
namespace {

using namespace Testing;
using testing::Each;
using testing::ElementsAre;
using LoadState = AudioItem::LoadState;

// What the sound library's test of a sound that decodes to hours may hold: it holds 270 MB, where three hours would
// take 2 GB, and the thread sanitizer's shadow of what it touches some twice as much again. The address sanitizer
// keeps up to 256 MB of what was freed before it is used again, and a shadow of an eighth.
#if defined(__SANITIZE_THREAD__)
constexpr double MostMegabytes = 1200;
#elif defined(__SANITIZE_ADDRESS__)
constexpr double MostMegabytes = 800;
#else
constexpr double MostMegabytes = 400;
#endif

// All that Decode hands over.
Samples DecodeWhole(const AudioItem& item)
{
    Samples decoded;
    item.Decode(std::numeric_limits<std::size_t>::max(),
        [&](std::span<const float> samples) { decoded.insert(decoded.end(), samples.begin(), samples.end()); });
    return decoded;
}

class AudioItemTest : public testing::Test {
protected:
    void requestInfo(AudioItem& item, int number)
    {
        item.LoadAudioInfo([this, number](std::shared_ptr<AudioItem> loaded) {
            EXPECT_TRUE(Zorlin::GuiThread::IsCurrent());
            EXPECT_EQ(loaded->GetInfoState(), LoadState::Loaded);
            answers.push_back(number);
        });
    }

    void settle()
    {
        environment.FinishTasks();
        environment.RunPostedCalls();
    }

    // A second at a time, with what the pool has decoded meanwhile, as a device would take it.
    Samples listenAsFed(int seconds)
    {
        Samples heard;
        for (int second = 0; second < seconds; ++second) {
            environment.FinishTasks();
            std::ranges::copy(out->Listen(48'000), std::back_inserter(heard));
        }
        return heard;
    }

    PlaybackEnvironment environment;
    std::vector<int> answers;
    std::shared_ptr<ManualSoundOut> out = std::make_shared<ManualSoundOut>();
};

TEST_F(AudioItemTest, InfoRequestsWaitForTheFileAndAreAnsweredOnceInOrder)
{
    const auto item = std::make_shared<AudioItem>("%SE_LIB%/late.wav", "late.wav");
    requestInfo(*item, 1);
    settle();
    EXPECT_EQ(item->GetInfoState(), LoadState::NotLoaded);
    EXPECT_EQ(item->GetDuration(), -1);
    EXPECT_TRUE(item->HasPendingInfoRequest());

    Zorlin::FileSystem::CreateDirectories(GetSeLibraryFolder());
    WriteWav((GetSeLibraryFolder() / "late.wav").ToString(), MakeTone(1000, 1.5));
    requestInfo(*item, 2);
    requestInfo(*item, 3);
    EXPECT_EQ(item->GetInfoState(), LoadState::Loading);
    settle();
    EXPECT_DOUBLE_EQ(item->GetDuration(), 1.5);

    requestInfo(*item, 4);
    EXPECT_THAT(answers, ElementsAre(1, 2, 3));
    settle();
    EXPECT_THAT(answers, ElementsAre(1, 2, 3, 4));
    EXPECT_EQ(AudioItemFolder("%SE_LIB%").GetName(), "SE");
}

TEST_F(AudioItemTest, DecodesAllSamplesFromTheirStart)
{
    const Samples tone = MakeTone(1000, 1);
    const auto item = environment.MakeItem("tone.wav", tone);
    RunOnWorker([&] { EXPECT_EQ(DecodeWhole(*item), tone); });
}

TEST_F(AudioItemTest, AFileThatIsNoSoundFailsEachOperationInItsOwnWay)
{
    const auto item = std::make_shared<AudioItem>(environment.Folder.Write("text.wav", "text"), "text.wav");
    requestInfo(*item, 1);
    item->Play(out, 1);
    settle();

    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(item->GetInfoState(), LoadState::Loading);
    EXPECT_THAT(out->Listen(10), Each(0));
    RunOnWorker([&] { EXPECT_THROW(DecodeWhole(*item), Ostrel::HrException); });
}

// Sounds of a few kilobytes that decode to three hours of half a second of silence and then a steady level: one that
// says so in its headers and one whose headers say a minute. As effects, the first is neither played nor mixed, and the
// second is decoded no further than the longest effect, and then, named as too long, is not heard any more; as music,
// the first is not played and the second loops what follows the minute. The library still lists the first with its
// length, from the headers alone, and no sound takes memory for hours.
TEST_F(AudioItemTest, ASoundThatDecodesToHoursIsPlayedAndMixedNoFurtherThanItsBound)
{
    const Zorlin::Path hours = GetSeLibraryFolder() / "hours.wav";
    Zorlin::FileSystem::CreateDirectories(GetSeLibraryFolder());
    RunFFmpeg("-f lavfi -i aevalsrc=if(lt(t\\,0.5)\\,0\\,0.25):s=1000 -t 10800 -c:a flac -frame_size 32768 -f wav",
        hours.ToString());
    std::string understated = ReadFile(hours.ToString());
    ASSERT_LT(understated.size(), 10'000u);
    // Its length comes from the count of samples in its "fact" chunk: 60,000 says a minute.
    const size_t fact = understated.find("fact");
    ASSERT_NE(fact, std::string::npos);
    understated.replace(fact + 8, 4, std::string{'\x60', '\xea', 0, 0});
    const Zorlin::Path minute = environment.Folder.Write("minute.wav", understated);

    // As far as the process held more than before: three hours would take 2 GB.
    const double peak = MeasurePeakMegabytes([&] {
        const auto announced = std::make_shared<AudioItem>("%SE_LIB%/hours.wav", "hours.wav");
        requestInfo(*announced, 1);
        settle();
        EXPECT_DOUBLE_EQ(announced->GetDuration(), 10'800);
        const auto played = std::make_shared<AudioItem>(minute.ToString(), "minute.wav");
        const auto troubles = std::make_shared<SoundTroubles>();
        for (const auto& item : {announced, played})
            item->Play(out, 1, troubles);
        settle();
        // Nothing was taken from the output while the effect whose headers say a minute was decoded for ten.
        EXPECT_THAT(out->Listen(48'000), Each(0));
        RunOnWorker([&] {
            for (const auto& item : {announced, played}) {
                EXPECT_THAT([&] { DecodeWhole(*item); },
                    testing::ThrowsMessage<SoundTooLongException>(testing::HasSubstr(
                        Zorlin::String::Format("「{}」は長すぎる（10分を超える）", item->GetName()))));
            }
        });
        EXPECT_THROW(DecodeWhole(*played), std::logic_error);

        MusicPlayer music(out);
        music.Start(hours, 1, troubles);
        environment.FinishTasks();
        EXPECT_THAT(out->Listen(1000), Each(0));
        music.Start(minute, 1, troubles);
        environment.FinishTasks();
        // Each is named, the music that only loops a part of what it holds not.
        const Zorlin::String named = troubles->Describe();
        EXPECT_THAT(
            named.std_str(), testing::HasSubstr("効果音「hours.wav」は長すぎる（10分を超える）ため、使えません。"));
        EXPECT_THAT(
            named.std_str(), testing::HasSubstr("効果音「minute.wav」は長すぎる（10分を超える）ため、使えません。"));
        EXPECT_THAT(
            named.std_str(), testing::HasSubstr("BGM「hours.wav」は長すぎる（60分を超える）ため、使えません。"));
        size_t sentences = 0;
        for (size_t at = named.std_str().find("。"); at != std::string::npos; at = named.std_str().find("。", at + 1))
            ++sentences;
        EXPECT_EQ(sentences, 3u);
        EXPECT_NEAR(out->Listen(48'000).back(), 0.25, 0.01);
        // The loop holds the minute and the second that a declared length may be short by, then starts again.
        const Samples loop = listenAsFed(62);
        const auto restart = std::ranges::find_if(loop, [](float sample) { return sample < 0.2f; });
        EXPECT_NEAR(static_cast<double>(restart - loop.begin() + 48'000) / 48'000, 61, 0.01);
    });
    std::cout << Zorlin::String::Format("peak memory {:.0f} MB\n", peak);
    EXPECT_LT(peak, MostMegabytes);
}

// A second of a steady level whose headers say three hours: the headers alone refuse it, before any of it is decoded,
// so that it is neither heard nor mixed though all it holds would fit.
TEST_F(AudioItemTest, AnEffectWhoseHeadersSayTooLongIsRefusedBeforeItIsDecoded)
{
    const std::string second = environment.Folder.GetPath() + "/second.wav";
    RunFFmpeg("-f lavfi -i aevalsrc=0.25:s=1000 -t 1 -c:a flac -f wav", second);
    std::string overstated = ReadFile(second);
    // The count of samples in its "fact" chunk: 10,800,000 says three hours.
    const size_t fact = overstated.find("fact");
    ASSERT_NE(fact, std::string::npos);
    overstated.replace(fact + 8, 4, std::string{'\x80', '\xcb', '\xa4', 0});
    const Zorlin::Path hours = environment.Folder.Write("hours.wav", overstated);
    const auto item = std::make_shared<AudioItem>(hours.ToString(), "hours.wav");

    const auto troubles = std::make_shared<SoundTroubles>();
    item->Play(out, 1, troubles);
    EXPECT_THAT(listenAsFed(2), Each(0));
    EXPECT_THAT(troubles->Describe().std_str(),
        testing::HasSubstr("効果音「hours.wav」は長すぎる（10分を超える）ため、使えません。"));
    RunOnWorker([&] {
        EXPECT_THAT([&] { DecodeWhole(*item); },
            testing::ThrowsMessage<SoundTooLongException>(
                testing::HasSubstr("「hours.wav」は長すぎる（10分を超える）")));
    });
}

// What twenty effects of nearly ten minutes and an hour of music, all playing at once, may hold: their windows take
// 36 MB, where decoded whole they would take 2.9 GB, and the allocator keeps what the pool's threads freed in arenas of
// their own, which took the process to 93 to 153 MB. The sanitizers' allowances are those above.
#if defined(__SANITIZE_THREAD__)
constexpr double MostMegabytesPlaying = 800;
#elif defined(__SANITIZE_ADDRESS__)
constexpr double MostMegabytesPlaying = 700;
#else
constexpr double MostMegabytesPlaying = 300;
#endif

// Twenty effects of a few hundred bytes that decode to 9 min 51 s, and music that holds three hours where its headers
// say 59 minutes, are all heard together without a gap, though the output takes their sound far more slowly than
// they are decoded, and none takes the memory of its length.
TEST_F(AudioItemTest, ManyLongEffectsAndLongMusicPlayTogetherInTheMemoryOfAFewSeconds)
{
    constexpr size_t Effects = 20;
    constexpr size_t Second = 48'000;
    const Zorlin::Path effect = environment.Folder / "effect.wav";
    RunFFmpeg("-f lavfi -i aevalsrc=if(lt(t\\,0.5)\\,0\\,0.01):s=1000 -t 591 -c:a flac -frame_size 32768 -f wav",
        effect.ToString());
    const Zorlin::Path music = environment.Folder / "music.wav";
    RunFFmpeg("-f lavfi -i aevalsrc=0.25:s=1000 -t 10800 -c:a flac -frame_size 32768 -f wav", music.ToString());
    std::string understated = ReadFile(music.ToString());
    ASSERT_LT(understated.size(), 10'000u);
    // 3,540,000 samples in its "fact" chunk say 59 minutes.
    const size_t fact = understated.find("fact");
    ASSERT_NE(fact, std::string::npos);
    understated.replace(fact + 8, 4, std::string{'\x20', '\x04', '\x36', 0});
    environment.Folder.Write("music.wav", understated);

    Samples heard;
    const double peak = MeasurePeakMegabytes([&] {
        const auto item = std::make_shared<AudioItem>(effect.ToString(), "effect.wav");
        for (size_t number = 0; number < Effects; ++number)
            item->Play(out, 1);
        MusicPlayer player(out);
        player.Start(music, 1);
        heard = listenAsFed(75);
    });
    std::cout << Zorlin::String::Format("peak memory {:.0f} MB\n", peak);
    EXPECT_LT(peak, MostMegabytesPlaying);
    // The resampler's filter blurs the step of the effects by a few milliseconds.
    EXPECT_THAT(std::span(heard).first(Second / 2 - Second / 50), Each(testing::FloatNear(0.25f, 1e-3f)));
    EXPECT_THAT(
        std::span(heard).subspan(Second / 2 + Second / 50), Each(testing::FloatNear(0.25f + 0.01f * Effects, 1e-3f)));
}

TEST_F(AudioItemTest, PlaysOnceAtAnyGainThoughNobodyHoldsTheItem)
{
    for (const auto& [volume, expected] : {std::pair{2.0f, 0.5f}, {0.5f, 0.125f}, {-0.5f, 0.0f}}) {
        environment.MakeItem("flat.wav", Samples(5000, 0.25f))->Play(out, volume);
        settle();
        EXPECT_THAT(out->Listen(5000), Each(expected));
        EXPECT_THAT(out->Listen(10), Each(0));
    }
    // The output lets go of a stream that nobody else holds once it has run dry, and one that it takes from before
    // the pool has begun to decode for it has not been written yet.
    const auto late = environment.MakeItem("flat.wav", Samples(5000, 0.25f));
    Zorlin::ManualResetEvent release;
    for (unsigned worker = 0; worker < std::thread::hardware_concurrency(); ++worker)
        Zorlin::ThreadPool::Spawn([&] { release.Wait(); });
    late->Play(out, 1);
    EXPECT_THAT(out->Listen(10), Each(0));
    release.Set();
    settle();
    EXPECT_THAT(out->Listen(5000), Each(0.25f));
    environment.MakeItem("flat.wav", Samples(10))->Play(nullptr, 1);
    std::make_shared<AudioItem>(environment.Folder / "missing.wav", "missing.wav")->Play(out, 1);
}

}
}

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

#include <gmock/gmock.h>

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
    const std::string_view expected(reinterpret_cast<const char*>(tone.data()), tone.size() * sizeof(float));
    const auto item = environment.MakeItem("tone.wav", tone);
    RunOnWorker([&] { EXPECT_TRUE(item->DecodeToMemoryStream()->ReadToEnd().std_str() == expected); });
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
    RunOnWorker([&] { EXPECT_THROW(item->DecodeToMemoryStream(), Ostrel::HrException); });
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
                EXPECT_THAT([&] { item->DecodeToMemoryStream(); },
                    testing::ThrowsMessage<SoundTooLongException>(testing::HasSubstr(
                        Zorlin::String::Format("「{}」は長すぎる（10分を超える）", item->GetName()))));
            }
        });
        EXPECT_THROW(played->DecodeToMemoryStream(), std::logic_error);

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
        const Samples loop = out->Listen(62 * 48'000);
        const auto restart = std::ranges::find_if(loop, [](float sample) { return sample < 0.2f; });
        EXPECT_NEAR(static_cast<double>(restart - loop.begin() + 48'000) / 48'000, 61, 0.01);
    });
    std::cout << Zorlin::String::Format("peak memory {:.0f} MB\n", peak);
    EXPECT_LT(peak, MostMegabytes);
}

TEST_F(AudioItemTest, PlaysOnceAtAnyGainThoughNobodyHoldsTheItem)
{
    for (const auto& [volume, expected] : {std::pair{2.0f, 0.5f}, {0.5f, 0.125f}, {-0.5f, 0.0f}}) {
        environment.MakeItem("flat.wav", Samples(5000, 0.25f))->Play(out, volume);
        settle();
        EXPECT_THAT(out->Listen(5000), Each(expected));
        EXPECT_THAT(out->Listen(10), Each(0));
    }
    environment.MakeItem("flat.wav", Samples(10))->Play(nullptr, 1);
    std::make_shared<AudioItem>(environment.Folder / "missing.wav", "missing.wav")->Play(out, 1);
}

}
}

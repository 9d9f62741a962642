#include "Ostrel/Utility/HrException.h"
#include "QuillonLib/Base/Folders.h"
#include "QuillonLib/Sounds/AudioItemFolder.h"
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

TEST_F(AudioItemTest, LoadsAndDecodesAllSamplesFromTheirStart)
{
    const Samples tone = MakeTone(1000, 1);
    const std::string_view expected(reinterpret_cast<const char*>(tone.data()), tone.size() * sizeof(float));
    const auto item = environment.MakeItem("tone.wav", tone);
    item->LoadAudioData([&](auto) { answers.push_back(1); }, [](auto error) { ADD_FAILURE() << error; });
    EXPECT_EQ(item->GetDataState(), LoadState::Loading);
    settle();

    ASSERT_THAT(answers, ElementsAre(1));
    EXPECT_EQ(item->GetDataState(), LoadState::Loaded);
    EXPECT_TRUE(item->GetData()->ReadToEnd().std_str() == expected);
    EXPECT_TRUE(item->DecodeToMemoryStream()->ReadToEnd().std_str() == expected);
}

TEST_F(AudioItemTest, AFileThatIsNoSoundFailsEachOperationInItsOwnWay)
{
    const auto item = std::make_shared<AudioItem>(environment.Folder.Write("text.wav", "text"), "text.wav");
    std::string error;
    requestInfo(*item, 1);
    item->LoadAudioData([](auto) { ADD_FAILURE(); }, [&](auto message) { error = message; });
    item->Play(out, 1);
    settle();

    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(item->GetInfoState(), LoadState::Loading);
    EXPECT_THAT(error, testing::HasSubstr("Invalid data"));
    EXPECT_EQ(item->GetDataState(), LoadState::NotLoaded);
    EXPECT_THAT(out->Listen(10), Each(0));
    EXPECT_THROW(item->DecodeToMemoryStream(), Ostrel::HrException);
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

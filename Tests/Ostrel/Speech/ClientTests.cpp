#include "Ostrel/Speech/KanteloProcess.h"
#include "Ostrel/Speech/Link/Listener.h"
#include "Ostrel/Speech/WaveStream.h"
#include "Tests/Support/Basics/HugeFiles.h"
#include "Tests/Support/Basics/Wait.h"
#include "Tests/Support/Media/Sounds.h"
#include "Tests/Support/Speech/SpeechTest.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Files/MemoryStream.h"
#include "ZorlinCore/Threads/ThreadPool.h"

#include <algorithm>
#include <future>
#include <thread>

namespace {

using namespace Ostrel::Kantelo;
using namespace Zorlin;

using Client = Testing::SpeechTest;

// A record far longer than any is damage: it is passed over without being read, and the program beside ours is found.
TEST_F(Client, AHugeInstallRecordIsPassedOverInLittleMemory)
{
    const Path record = FileSystem::GetLocalAppDataDirectory() / "uninstall/Kantelo_is1.toml";
    Testing::WriteHugeFile(record.ToString(), "InstallLocation = '/usr/bin'\n");
    Path found;
    EXPECT_LT(Testing::MeasurePeakMegabytes([&] { found = KanteloProcess::FindProgram(); }), 32);
    EXPECT_EQ(found, FileSystem::GetExecutableDirectory() / "kantelo");
    FileSystem::RemoveFile(record);
}

TEST_F(Client, OnlyTheOneThatStartedTheProgramEndsIt)
{
    KanteloAPI other;
    auto connecting = std::async(std::launch::async, [&] { other.Connect(); });
    m_client.Connect();
    connecting.get();
    ASSERT_NE(m_client.HasStartedKantelo(), other.HasStartedKantelo());
    EXPECT_THAT(other.GetVersion().std_str(), testing::MatchesRegex("[0-9.]+"));

    KanteloAPI& starter = other.HasStartedKantelo() ? other : m_client;
    KanteloAPI& guest = other.HasStartedKantelo() ? m_client : other;
    EXPECT_EQ(starter.CountClients(), 2);
    EXPECT_TRUE(guest.EndKantelo());
    // The guest has hung up, and the program goes on for the starter.
    EXPECT_TRUE(Testing::WaitUntil([&] { return starter.CountClients() == 1; }));
}

// The program decides, as it accepts clients, whether another uses it: then it goes on, and a voice that the other is
// reading ends whole. Alone, it ends at once, and the client that ended it starts no other.
TEST_F(Client, TheProgramEndsWhenItsStarterAsksOnlyIfNoOtherClientUsesIt)
{
    const auto hasEnded = [] { return !FileSystem::Exists(GetControlSocketPath()); };
    m_client.Connect();
    ASSERT_TRUE(m_client.HasStartedKantelo());
    {
        KanteloAPI other;
        const Value request = Testing::RequestForVoiceInFlight();
        const auto voice = other.SynthesizeAsync(request);
        EXPECT_FALSE(m_client.EndKantelo());
        EXPECT_FALSE(m_client.HasStartedKantelo());
        EXPECT_EQ(voice->GetState(), StreamResult::State::Running) << "the voice came too soon to tell";
        Testing::ExpectWholeVoice(*voice, other, request);
    }
    ASSERT_TRUE(Testing::WaitUntil(hasEnded));

    KanteloAPI starter;
    starter.Connect();
    ASSERT_TRUE(starter.HasStartedKantelo());
    EXPECT_TRUE(starter.EndKantelo());
    EXPECT_TRUE(hasEnded());
    EXPECT_FALSE(starter.HasStartedKantelo());
    EXPECT_ANY_THROW(starter.Predict(requestFor("はい")));
}

// Once the socket is another program's, that one's answer says nothing of ours, which may still serve clients that came
// as it left: the starter leaves it to end by itself.
TEST_F(Client, AStarterWhoseProgramHasLostTheSocketToAnotherEndsNoneOfThem)
{
    using namespace std::chrono_literals;
    m_client.Connect();
    ASSERT_TRUE(m_client.HasStartedKantelo());
    // The one that listened, before the workers that it forks.
    const int ours = std::ranges::min(Testing::ListProcessesOfThisTest());
    Listener other(GetControlSocketPath());
    std::thread answering([&other] {
        auto connection = other.Accept(30s);
        while (connection && connection->WaitForMessage()) {
            const Message request = connection->Receive(30s);
            const auto answer = request.command == Command::Hello
                ? Property::Value::CreateObject({{"protocol", ProtocolVersion}, {"version", "0"}, {"clients", 1}})
                : Property::Value::CreateObject({{"left", true}});
            connection->Send({request.command, Status::Ok, answer}, 30s);
        }
    });
    // As after a lost connection.
    m_client.Connect();
    EXPECT_FALSE(m_client.EndKantelo());
    answering.join();
    EXPECT_THAT(Testing::ListProcessesOfThisTest(), testing::Contains(ours)) << "ours goes on";
    // Ours ends without its socket.
    FileSystem::RemoveAll(GetControlSocketPath());
}

TEST_F(Client, TheProgramEndsAfterItsLastClientUnlessItIsKept)
{
    const auto hasEnded = [] { return !FileSystem::Exists(GetControlSocketPath()); };
    constexpr std::chrono::seconds LongEnoughToEnd(4);

    std::optional<KanteloAPI> starter(std::in_place), guest(std::in_place);
    starter->Connect();
    guest->Connect();
    EXPECT_EQ(guest->CountClients(), 2);
    starter.reset();
    EXPECT_FALSE(Testing::WaitUntil(hasEnded, LongEnoughToEnd));
    EXPECT_TRUE(Testing::WaitUntil([&] { return guest->CountClients() == 1; }));
    guest.reset();
    ASSERT_TRUE(Testing::WaitUntil(hasEnded));

    starter.emplace().Connect();
    starter->KeepKantelo();
    starter.reset();
    EXPECT_FALSE(Testing::WaitUntil(hasEnded, LongEnoughToEnd));
    FileSystem::RemoveAll(GetControlSocketPath());
}

TEST_F(Client, ALongVoiceDelaysNoOtherRequestAndCanBeDropped)
{
    auto voice = m_client.SynthesizeAsync(requestForLongVoice());
    EXPECT_GT(m_client.Synthesize(requestFor("はい"))->GetSampleCount(), 0);
    EXPECT_EQ(voice->GetState(), StreamResult::State::Running);
    voice.reset();
    EXPECT_NO_THROW(m_client.Predict(requestFor("はい")));
    // Hanging up a stream tells nothing of the program, and the connection that the client had still serves it.
    EXPECT_EQ(m_client.CountClients(), 1);
}

TEST_F(Client, PlayStreamVoicePlaysEverySampleAtTheGain)
{
    const Value request = requestFor("はい。そうです。");
    const auto out = std::make_shared<Testing::ManualSoundOut>();
    ThreadPool::StartGlobal();
    m_client.SynthesizeAsync(request)->PlayStreamVoice(out, 0.5f);
    ThreadPool::StopGlobal();

    List<float> expected = m_client.Synthesize(request)->GetSamples();
    for (float& sample : expected)
        sample /= 2;
    std::vector<float> heard(expected.size());
    out->Mix(heard);
    EXPECT_THAT(heard, testing::Pointwise(testing::FloatNear(1e-5f), expected));
}

TEST_F(Client, AVoiceThatIsClearedFromTheOutputFreesItsWorker)
{
    const auto out = std::make_shared<Testing::ManualSoundOut>();
    const auto voice = m_client.SynthesizeAsync(requestForLongVoice());
    ThreadPool::StartGlobal();
    voice->PlayStreamVoice(out, 1);
    out->ClearPlayStreams();
    ThreadPool::StopGlobal();
    EXPECT_EQ(voice->GetState(), StreamResult::State::Running);
}

// However long the program says that a voice is, the client takes no more than half an hour of it.
TEST(MaxVoiceSamples, FollowTheAnnouncedLengthUpToHalfAnHour)
{
    using Property::Value;
    constexpr double HalfAnHour = 30 * 60;
    const struct {
        Value announced;
        double seconds;
    } cases[] = {
        {Value(), HalfAnHour},
        {"1", HalfAnHour},
        {1e9f, HalfAnHour},
        {1439.0f, HalfAnHour},
        {1000.0f, 1252},
    };
    for (const auto& [announced, seconds] : cases) {
        Value prediction = Value::CreateObject();
        if (!announced.IsNull())
            prediction["adur"] = announced;
        EXPECT_EQ(GetMaxVoiceSamples(prediction, Value::CreateObject()), static_cast<std::size_t>(seconds * SampleRate))
            << prediction.ToJsonString();
    }
}

TEST(WaveStream, WritesTheHeaderAndTheSamples)
{
    using namespace std::string_view_literals;
    MemoryStream stream;
    WriteWaveStream(stream, {}, "abcd", 4);
    EXPECT_EQ(std::string_view(stream.GetView()),
        "RIFF\x28\0\0\0WAVEfmt \x10\0\0\0\1\0\1\0\x80\xBB\0\0\0\x77\1\0\2\0\x10\0data\4\0\0\0abcd"sv);
}

}

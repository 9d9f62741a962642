#include "Ostrel/Speech/KanteloExceptions.h"
#include "Ostrel/Speech/StreamResult.h"
#include "Tests/Support/Basics/ExpectFailure.h"
#include "Tests/Support/Basics/TestFiles.h"
#include "Tests/Support/Basics/Wait.h"
#include "Tests/Support/Speech/SpeechTest.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Threads/Process.h"

#include <cmath>
#include <optional>

namespace {

using namespace Ostrel::Kantelo;
using namespace Zorlin;
using Zorlin::Property::Value;

// Against a speech program that misbehaves; each of its predictions announces one second.
class StandInSpeech : public Testing::SpeechTest {
protected:
    void install(StringRef misbehaviour)
    {
        Testing::InstallSpeechProgram(
            String::Format("exec '{}' {}", Testing::GetBuiltPath("StandInSpeech"), misbehaviour));
    }
};

TEST_F(StandInSpeech, AVoiceWithoutEndFailsOnceItOutrunsItsPrediction)
{
    install("endless");
    // The announced second from where the request starts, a quarter more and two seconds besides; it comes in tenths.
    const struct {
        std::optional<float> start;
        double seconds;
    } cases[] = {{std::nullopt, 3.25}, {-3, 3.25}, {0.8f, 2.25}, {5, 2}};
    for (const auto& [start, seconds] : cases) {
        Value request = requestFor("はい");
        if (start)
            request["start-time"] = *start;
        const auto voice = m_client.SynthesizeAsync(request);
        try {
            voice->WaitUntilFinished();
            ADD_FAILURE() << "finished";
        } catch (const KanteloRequestException& exception) {
            EXPECT_STREQ(exception.what(), "the speech program sent a longer voice than it announced");
        }
        EXPECT_GT(voice->GetSampleCount(), static_cast<std::size_t>(SampleRate * (seconds - 0.1))) << seconds;
        EXPECT_LE(voice->GetSampleCount(), static_cast<std::size_t>(SampleRate * seconds)) << seconds;
    }
    EXPECT_NO_THROW(m_client.Predict(requestFor("はい")));
}

// It could only fail once half an hour of it had come, and the reason would blame the program.
TEST_F(StandInSpeech, AVoiceAnnouncedAsLongerThanHalfAnHourIsNotAskedFor)
{
    install("long");
    EXPECT_FAILURE(m_client.SynthesizeAsync(requestFor("はい")), KanteloRequestException,
        "このブロックの音声は30分を超えるため、作れません。ブロックを分けてください。");

    Value rest = requestFor("はい");
    rest["start-time"] = 60;
    EXPECT_GT(m_client.Synthesize(rest)->GetSampleCount(), 0);
}

// Samples that are no numbers become silence, and the others are clipped to full scale before the volume, of 0 to 2.
TEST_F(StandInSpeech, SpoiltSamplesAreSilencedOrClippedBeforeTheVolume)
{
    install("spoilt");
    // The first samples are no number, infinite twice, 2, -3 and 0.5.
    const struct {
        std::optional<float> volume;
        std::vector<float> heard;
    } cases[] = {
        {std::nullopt, {0, 0, 0, 1, -1, 0.5f}},
        {0.5f, {0, 0, 0, 0.5f, -0.5f, 0.25f}},
        {5, {0, 0, 0, 2, -2, 1}},
        {-1, {0, 0, 0, 0, 0, 0}},
    };
    for (const auto& [volume, heard] : cases) {
        SCOPED_TRACE(volume.value_or(1));
        Value request = requestFor("はい");
        if (volume)
            request["params"]["volume"] = *volume;
        const List<float> samples = m_client.Synthesize(request)->GetSamples();
        ASSERT_GT(samples.size(), heard.size());
        EXPECT_TRUE(std::ranges::all_of(samples, [](float sample) { return std::isfinite(sample); }));
        EXPECT_THAT(
            std::vector(samples.begin(), samples.begin() + std::ssize(heard)), testing::ElementsAreArray(heard));
    }
}

TEST_F(StandInSpeech, AnAnswerLargerThanItsCommandCanNeedIsRefused)
{
    install("chatty");
    EXPECT_FAILURE(m_client.Connect(), StartKanteloFailedException, "message is too large");
    EXPECT_THAT(Testing::ListProcessesOfThisTest(), testing::IsEmpty());
}

// A program that the client started and then gives up on is ended before the start fails, however it went wrong, also
// when it left a process in the background that its starter never names.
TEST_F(StandInSpeech, AStartThatIsGivenUpEndsTheProgram)
{
    const struct {
        const char* misbehaviour;
        const char* error;
    } cases[] = {
        {"foreign", "unsupported kantelo version 0"},
        {"stubborn", "unsupported kantelo version 0"},
        {"failing", "kantelo did not start: broken on purpose"},
        {"speechless", "kantelo does not answer: "},
        {"lingering", "kantelo does not answer: it did not start in time"},
    };
    for (const auto& [misbehaviour, error] : cases) {
        SCOPED_TRACE(misbehaviour);
        install(misbehaviour);
        try {
            m_client.Connect();
            ADD_FAILURE() << "connected";
        } catch (const std::exception& exception) {
            EXPECT_THAT(exception.what(), testing::StartsWith(error));
        }
        EXPECT_FALSE(m_client.HasStartedKantelo());
        EXPECT_THAT(Testing::ListProcessesOfThisTest(), testing::IsEmpty());
    }
}

// The client knows the program that it started from the start itself, so a greeting that names another process, which
// is not ours to signal, changes nothing.
TEST_F(StandInSpeech, TheProgramThatWasStartedIsEndedWhateverItsGreetingSays)
{
    Process bystander({.arguments = {"sleep", "600"}, .environment = {{"XDG_RUNTIME_DIR", std::nullopt}}});
    install(String::Format("impostor {}", bystander.GetId()));
    m_client.Connect();
    ASSERT_TRUE(m_client.HasStartedKantelo());
    ASSERT_THAT(Testing::ListProcessesOfThisTest(), testing::SizeIs(1));

    // Keeping it ends the stand-in, but not the bystander.
    m_client.KeepKantelo();
    m_client.EndKantelo();
    EXPECT_TRUE(bystander.IsRunning());
    EXPECT_THAT(Testing::ListProcessesOfThisTest(), testing::IsEmpty());
}

// A program of an earlier version refuses the request to leave. Then its starter ends it only when its greeting says
// that no other client uses it; otherwise the other is served on, and the program is left to end after its last.
TEST_F(StandInSpeech, AProgramThatRefusesTheRequestToLeaveIsEndedOnlyWhenNoOtherClientUsesIt)
{
    install("burst");
    m_client.Connect();
    ASSERT_TRUE(m_client.HasStartedKantelo());
    {
        KanteloAPI other;
        other.Connect();
        EXPECT_FALSE(m_client.EndKantelo());
        EXPECT_FALSE(m_client.HasStartedKantelo());
        EXPECT_EQ(other.Synthesize(requestFor("0.5"))->GetSampleCount(), SampleRate / 2);
        // From the same program.
        EXPECT_FALSE(other.HasStartedKantelo());
    }
    // This one does not end after its last client by itself.
    FileSystem::RemoveAll(GetControlSocketPath());
    ASSERT_TRUE(Testing::WaitUntil([] { return Testing::ListProcessesOfThisTest().empty(); }));

    KanteloAPI starter;
    starter.Connect();
    ASSERT_TRUE(starter.HasStartedKantelo());
    EXPECT_TRUE(starter.EndKantelo());
    EXPECT_THAT(Testing::ListProcessesOfThisTest(), testing::IsEmpty());
}

// The answer to a synthesis names its stream, and is bounded as the greeting is.
TEST_F(StandInSpeech, ASynthesisAnsweredWithMoreThan64KiBIsRefused)
{
    install("wordy");
    EXPECT_FAILURE(m_client.SynthesizeAsync(requestFor("はい")), InvalidFormatException, "message is too large");
}

// A stream's message is read only while its samples fit into what is left of the voice's bound, and a second more.
TEST_F(StandInSpeech, AStreamMessageMayHoldOneSecondMoreThanIsLeft)
{
    install("burst");
    // The lengths of the messages, in seconds, of a voice whose bound is 3.25 seconds.
    const struct {
        const char* seconds;
        const char* error;
    } cases[] = {
        {"4.2", "the speech program sent a longer voice than it announced"},
        {"4.3", "message is too large"},
        {"3 1.2", "the speech program sent a longer voice than it announced"},
        {"3 1.3", "message is too large"},
    };
    for (const auto& [seconds, error] : cases) {
        SCOPED_TRACE(seconds);
        const auto voice = m_client.SynthesizeAsync(requestFor(seconds));
        EXPECT_FAILURE(voice->WaitUntilFinished(), KanteloRequestException, error);
    }
}

// The answer to a synthesis names the stream's socket, which must lie beside the control socket.
TEST_F(StandInSpeech, AStreamInAnotherFolderIsRefused)
{
    install("astray");
    EXPECT_FAILURE(m_client.SynthesizeAsync(requestFor("はい")), KanteloRequestException,
        "cannot open the stream elsewhere/stand-in-stream-1");
}

// A program that dies with a voice under way ends its stream at once, but a worker of it may hold the connection that
// asked for the voice a moment longer. The next request goes to a program that answers.
TEST_F(StandInSpeech, AStreamThatIsHungUpSendsTheNextRequestToAProgramThatAnswers)
{
    install("vanishing");
    m_client.Connect();
    EXPECT_FAILURE(m_client.SynthesizeAsync(requestFor("はい"))->WaitUntilFinished(), KanteloRequestException,
        "the speech connection was closed");
    EXPECT_NO_THROW(m_client.Predict(requestFor("はい")));
}

TEST_F(StandInSpeech, AProgramThatStopsSendingFailsTheVoice)
{
    install("mute");
    const auto voice = m_client.SynthesizeAsync(requestFor("はい"));
    EXPECT_THROW(voice->WaitUntilFinished(), KanteloRequestException);
    EXPECT_EQ(voice->GetState(), StreamResult::State::Failed);
    EXPECT_NE(voice->GetError(), "");
}

}

#include "Ostrel/Speech/KanteloExceptions.h"
#include "Ostrel/Speech/StreamResult.h"
#include "Tests/Support/Basics/ExpectFailure.h"
#include "Tests/Support/Basics/TestFiles.h"
#include "Tests/Support/Speech/SpeechTest.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/ScopeGuard.h"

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

TEST_F(StandInSpeech, SamplesThatAreNoNumbersBecomeSilence)
{
    install("nan");
    const List<float> samples = m_client.Synthesize(requestFor("はい"))->GetSamples();
    ASSERT_GT(samples.size(), 3u);
    EXPECT_TRUE(std::ranges::all_of(samples, [](float sample) { return std::isfinite(sample); }));
    EXPECT_THAT(std::vector(samples.begin(), samples.begin() + 4), testing::ElementsAre(0, 0, 0, 0.5f));
}

TEST_F(StandInSpeech, AnAnswerLargerThanItsCommandCanNeedIsRefused)
{
    install("chatty");
    EXPECT_FAILURE(m_client.Connect(), StartKanteloFailedException, "message is too large");
}

// The answer to a synthesis names its stream, and is bounded as the greeting is.
TEST_F(StandInSpeech, ASynthesisAnsweredWithAMegabyteIsRefused)
{
    install("wordy");
    EXPECT_FAILURE(m_client.SynthesizeAsync(requestFor("はい")), InvalidFormatException, "message is too large");
}

// A connection that was open before the request may have outlived its program, and is stale. One made for the request
// is not, and its failure is the request's.
TEST_F(StandInSpeech, ARequestThatAStaleConnectionDropsIsSentAgainOnAFreshOne)
{
    install("forgetful");
    const struct {
        bool isConnectedBefore;
        bool isAnswered;
    } cases[] = {{true, true}, {false, false}};
    for (const auto& [isConnectedBefore, isAnswered] : cases) {
        // Each case starts a program of its own, whose first connection is the one that it drops.
        KanteloAPI client;
        const ScopeGuard end([&] { client.TerminateKantelo(); });
        if (isConnectedBefore)
            client.Connect();
        try {
            client.Predict(requestFor("はい"));
            EXPECT_TRUE(isAnswered) << isConnectedBefore;
        } catch (const IOException& exception) {
            EXPECT_FALSE(isAnswered) << isConnectedBefore;
            EXPECT_EQ(exception.GetCode(), ECONNRESET);
        }
    }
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

/*
 * Checks what a client gets back from the speech server: the form and timing of tokens, the limits
 * of a request, how refusals are reported, and which narrators the voice files yield. Most tests
 * send a request through the fixture's client and look into the JSON answer or count the samples
 * of the sound. One speaks over the control socket directly, to see the answer before the client
 * turns it into an exception.
 */
#include "Tests/Support/Basics/ExpectFailure.h"
#include "Tests/Support/Basics/TestFiles.h"
#include "Tests/Support/Speech/SpeechTest.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Graphics/DrawableBitmap.h"

namespace {

using namespace Ostrel::Kantelo;
using namespace Zorlin;
using testing::AnyOf;
using testing::ElementsAre;

using Answers = Testing::SpeechTest;

TEST_F(Answers, EveryTextGetsWellFormedTokens)
{
    // Besides a sentence, these include texts with little or nothing to speak: an empty one,
    // commands in brackets, punctuation alone and a lone small kana.
    for (const char* text : {"", "[クリック]", "[1.5秒]", "。、 ", "ッ", "ン？", "そうです、AIが😀きっと2つ。はい"}) {
        SCOPED_TRACE(text);
        const Value answer = m_client.Predict(requestFor(text));
        EXPECT_EQ(answer["tokens"], answer["itokens"]);

        // Carried on over all tokens of a text, so that no phoneme may start before the one ahead
        // of it has ended, across token borders too. The margin of 0.0001 s allows for rounding.
        double time = 0;
        for (const Value& token : answer["tokens"].AsArray()) {
            // r8 holds the first byte and the one past the last, while substr wants a length: a
            // token from 3 to 9 is substr(3, 6).
            const auto begin = token["r8"][0].ToUInt64();
            EXPECT_EQ(token["s"].AsString(), std::string(text).substr(begin, token["r8"][1].ToUInt64() - begin));
            for (const Value& syllable : token["syl"].AsArray()) {
                EXPECT_THAT(syllable["a"].ToInt64(), AnyOf(8192, 8193));
                EXPECT_LE(std::abs(syllable["i"].ToFloat()), 3);
                // A syllable has to end in a vowel, N, cl or pau, never in another consonant.
                EXPECT_THAT(syllable["p"].AsArray().back()["s"].AsString().std_str(),
                    AnyOf("a", "i", "u", "e", "o", "N", "cl", "pau"));
                for (const Value& phoneme : syllable["p"].AsArray()) {
                    EXPECT_GE(phoneme["t"].ToFloat(), time - 1e-4);
                    time = phoneme["t"].ToFloat() + phoneme["d"].ToFloat();
                }
            }
        }
        const double length = answer["adur"].ToFloat();
        EXPECT_LE(time, length + 1e-4);
        // Synthesis has to last as long as the prediction said, to within one sample.
        EXPECT_NEAR(m_client.Synthesize(requestFor(text))->GetSampleCount(), length * SampleRate, 1);
    }
}

TEST_F(Answers, TenThousandCharactersWithoutAPauseAreSpokenInPieces)
{
    // The fill constructor takes a single char, and the kana has three bytes, so it is put in
    // afterwards. The text then has 30,000 bytes, within the limit of 65,536.
    const Value request = requestFor(String(10'000, 'a').Replace("a", "あ"));
    const Value answer = m_client.Predict(request);
    std::size_t moras = 0;
    for (const Value& token : answer["tokens"].AsArray())
        moras += token["syl"].Size();
    EXPECT_EQ(moras, 10'000);

    Value ending = request;
    // Starts one second before the end, so about one second of samples has to come back; a
    // hundredth of a second is allowed either way.
    ending["start-time"] = answer["adur"].ToFloat() - 1;
    EXPECT_NEAR(m_client.Synthesize(ending)->GetSampleCount(), SampleRate, SampleRate / 100.0);
}

TEST_F(Answers, ABadRequestIsRefusedAndTheNextOneServed)
{
    // The first text breaks off after two bytes of a three-byte character. The 100,000 spaces
    // exceed the 65,536 bytes that a text may have, while the 20,000 letters do not and have to be
    // refused all the same. The others have a wrong type in the text, a parameter or an edit.
    for (const Value& request :
        {requestFor("\xE3\x81"), requestFor(String(100'000, ' ')), requestFor(String(20'000, 'w')),
            Value::CreateObject({{"text", 5}}), Value::ParseJson(R"({"text": "a", "params": {"speed": "fast"}})"),
            Value::ParseJson(R"({"text": "a", "edit": [7]})")}) {
        EXPECT_THROW(m_client.Predict(request), KanteloRequestException);
        // The call itself has to throw, not the result that it would return.
        EXPECT_THROW(m_client.SynthesizeAsync(request), KanteloRequestException);
    }
    // The same client is used again, so a refusal must not have cost it its connection for good.
    EXPECT_EQ(m_client.Predict(requestFor("はい"))["tokens"].Size(), 1);
}

// At the bounds of a request: its text in bytes, and its reading in moras, also where an edit retypes it.
TEST_F(Answers, ARequestMayHave64KiBOfTextAnd50000Moras)
{
    // Full stops, which are read quickly, and a space or two to make up the length.
    const auto textOf = [](std::size_t bytes) {
        // sizeof counts the closing null, hence 3. For 65,536 bytes that makes 21,845 full stops
        // and one space; one byte more makes two spaces.
        constexpr std::size_t StopBytes = sizeof "。" - 1;
        return requestFor(String(bytes / StopBytes, '.').Replace(".", "。") + String(bytes % StopBytes, ' '));
    };
    // The text stays one character long and only the edit's syllables grow, so the limit on moras
    // is met without touching the one on bytes.
    const auto retyped = [](std::size_t moras) {
        Value syllables = Value::CreateArray();
        for (std::size_t mora = 0; mora < moras; ++mora)
            syllables.Append(Value::CreateObject({{"s", "ア"}}));
        Value request = requestFor("あ");
        request["edit"] = Value::CreateArray({Value::CreateObject({{"s", "あ"}, {"pe", true}, {"syl", syllables}})});
        return request;
    };
    const struct {
        Value request;
        const char* error;
    } cases[] = {
        {textOf(64 << 10), nullptr},
        {textOf((64 << 10) + 1), "the text has 65537 bytes, more than 65536"},
        {retyped(50'000), nullptr},
        {retyped(50'001), "the reading has 50001 moras, more than 50000"},
    };
    // A null `error` marks a request that is exactly at a limit and has to be accepted.
    for (const auto& [request, error] : cases) {
        SCOPED_TRACE(error ? error : "within");
        if (!error) {
            EXPECT_NO_THROW(m_client.Predict(request));
            continue;
        }
        // The user mends it by splitting the block, so it is told in the user's words and blames no program.
        EXPECT_FAILURE(m_client.Predict(request), KanteloTooLongException, KanteloTooLongException::TextTooLong);
        EXPECT_FAILURE(
            m_client.SynthesizeAsync(request), KanteloTooLongException, KanteloTooLongException::TextTooLong);
        // Asked without a prediction first, as another client may.
        Connection connection = Connection::Open(GetControlSocketPath()).value();
        // The server's own answer carries the exact count and limit, which the exception above
        // does not show. The extra member sets a text that is too long apart from other bad
        // requests.
        connection.Send({Command::Synthesize, Status::Ok, request}, std::chrono::seconds(30));
        const Message answer = connection.Receive(std::chrono::seconds(30));
        EXPECT_EQ(answer.status, Status::BadRequest);
        EXPECT_EQ(answer.payload["error"].AsString(), error);
        EXPECT_TRUE(answer.payload.GetBool(TooLongMember, false));
    }
}

TEST_F(Answers, AnEmptyOrUnknownNarratorIsTheFirst)
{
    // The voices have to be in place before the narrators are first asked for below.
    if (!Testing::GetTestDataPath("voices").empty())
        Testing::InstallJapaneseVoices();
    // Whole answers are compared, so timing and tokens have to agree as well, not just the
    // narrator.
    const Value first = m_client.Predict(requestFor("はい", m_client.GetNarrators().front().Name));
    EXPECT_EQ(m_client.Predict(requestFor("はい", "")), first);
    EXPECT_EQ(m_client.Predict(requestFor("はい", "nobody")), first);
}

using Narrators = Testing::SpeechTest;

TEST_F(Narrators, DamagedFilesAreLeftOutAndTheFallbackComesLast)
{
    const String voice = Testing::MakeJapaneseVoice();
    const Path folder = Testing::GetVoicesFolder();
    for (const char* name : {"mine_calm.htsvoice", "mine_normal.htsvoice", "lone-a1.htsvoice"})
        FileSystem::WriteAtomically(folder / name, voice);
    FileSystem::WriteAtomically(folder / "mine_cut.htsvoice", voice.substr(0, voice.size() / 2));
    // The replacement is as long as the original, so only the stated number of states is wrong and
    // the file's size gives nothing away.
    FileSystem::WriteAtomically(folder / "mine_odd.htsvoice", voice.Replace("NUM_STATES:5", "NUM_STATES:9"));
    FileSystem::WriteAtomically(folder / "empty.htsvoice", "");

    // Voices that are installed for all users come before these.
    const auto all = m_client.GetNarrators();
    // An assertion, because last(3) needs at least three entries.
    ASSERT_GE(all.size(), 3);
    const auto narrators = std::span(all).last(3);
    EXPECT_EQ(narrators[0].Name, "lone-a1");
    // mine_calm and mine_normal become one narrator named by what precedes the underscore. The
    // normal voice is not listed as an emotion, and the damaged mine_cut and mine_odd add none.
    EXPECT_EQ(narrators[1].Name, "mine");
    EXPECT_THAT(narrators[1].Emotions, ElementsAre(EmotionInfo{"calm", "calm"}));
    EXPECT_EQ(narrators[2].Name, Testing::FallbackNarrator);
    for (const NarratorInfo& narrator : narrators) {
        ASSERT_TRUE(narrator.Icon);
        EXPECT_EQ(narrator.Icon->GetSize(), (SizeI{64, 64}));
        // A default NarratorInfo holds the colour of a narrator that was given none.
        EXPECT_NE(narrator.Color, NarratorInfo().Color);
    }
}

TEST_F(Narrators, ALaterClientFindsTheVoicesThatWereAddedMeanwhile)
{
    // Counted before the file is written, so that the new voice is the only difference.
    const std::size_t count = m_client.GetNarrators().size();
    FileSystem::WriteAtomically(Testing::GetVoicesFolder() / "late.htsvoice", Testing::MakeJapaneseVoice());

    KanteloAPI laterClient;
    EXPECT_EQ(laterClient.GetNarrators().size(), count + 1);
    // The later client did not start Kantelo itself, so it has to see the new voice without a
    // start of its own.
    EXPECT_FALSE(laterClient.HasStartedKantelo());
}

}

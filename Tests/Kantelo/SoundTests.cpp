// Every control is measured in the samples that the real program sends.

#include "Tests/Support/Basics/TestFiles.h"
#include "Tests/Support/Speech/SpeechTest.h"

#include <functional>
#include <numeric>

namespace {

using Ostrel::Kantelo::SampleRate;
using Zorlin::Property::Value;
using Samples = std::span<const float>;

constexpr int Low = 8192;
constexpr int High = 8193;

// Nearly all voiced, so that every mora has a pitch to measure.
constexpr const char* Text = "山の名前は、誰も読めない。";
// Indexes into the answer's tokens, in the order in which Text is split, so a change to Text must
// keep them in step.
enum Word { Yama, No, Namae, Wa, Comma, Dare };

double Dot(Samples left, Samples right)
{
    return std::inner_product(left.begin(), left.end(), right.begin(), 0.0);
}

// The root mean square, which grows in proportion to the volume; samples must not be empty.
double Loudness(Samples samples)
{
    return std::sqrt(Dot(samples, samples) / static_cast<double>(samples.size()));
}

// In semitones, from the shortest period at which the sound nearly repeats itself.
double Pitch(Samples samples)
{
    constexpr std::size_t Shortest = SampleRate / 700;
    constexpr std::size_t Longest = SampleRate / 100;
    // Shortened by the longest lag, so that a copy shifted by up to that much still lies within
    // the samples. They must span more than a hundredth of a second.
    const Samples window = samples.first(samples.size() - Longest);
    std::vector<double> likeness(Longest);
    for (std::size_t lag = Shortest; lag < Longest; ++lag) {
        const Samples later = samples.subspan(lag, window.size());
        // Dividing by both energies makes this 1 for an exact repeat, whatever the loudness.
        likeness[lag] = Dot(window, later) / std::sqrt(Dot(window, window) * Dot(later, later));
    }
    const double best = std::ranges::max(likeness);
    // A sound that repeats after one period also does after two, so the overall best may lie an
    // octave or more too low. The first lag within a tenth of the best is taken instead, then
    // followed up to the top of its peak.
    std::size_t lag = Shortest;
    while (lag + 1 < Longest && (likeness[lag] < 0.9 * best || likeness[lag + 1] > likeness[lag]))
        ++lag;
    return 12 * std::log2(static_cast<double>(SampleRate) / static_cast<double>(lag));
}

// A synthesised voice with the prediction that says where its moras are.
struct Take {
    Value answer;
    std::vector<float> samples;

    double Seconds() const { return static_cast<double>(samples.size()) / SampleRate; }
    const Value& Syllable(Word word, int mora) const { return answer["tokens"][+word]["syl"][mora]; }
    // Times are in seconds and are those of the mora's last phoneme, so that a leading consonant
    // is left out of what is measured.
    double Start(Word word, int mora = 0) const { return Syllable(word, mora)["p"].AsArray().back()["t"].ToFloat(); }
    double Length(Word word, int mora = 0) const { return Syllable(word, mora)["p"].AsArray().back()["d"].ToFloat(); }

    // A view into samples, valid only while they live. at() throws if either end lies outside,
    // also if the second is the very end of the samples.
    Samples Between(double from, double to) const
    {
        return {&samples.at(std::lround(from * SampleRate)), &samples.at(std::lround(to * SampleRate))};
    }

    double PitchAt(Word word, int mora = 0) const
    {
        const double middle = Start(word, mora) + Length(word, mora) / 2;
        // Pitch holds back 10 ms for its lags, so of these 40 ms it compares the first 30, which
        // are centred on the middle of the phoneme.
        return Pitch(Between(middle - 0.015, middle + 0.025));
    }

    // The silence around the middle of the comma, found by listening.
    double Gap() const
    {
        constexpr double Step = 0.01;
        const auto isSilent = [&](double time) { return Loudness(Between(time, time + Step)) < 0.005; };
        // Starts inside the comma and widens to both sides in steps of 10 ms until it meets sound,
        // so the result is exact to about a step at each end. If the start itself is not silent,
        // end does not move.
        double begin = Start(Comma) + Length(Comma) * 0.6;
        double end = begin;
        while (isSilent(begin - Step))
            begin -= Step;
        while (isSilent(end))
            end += Step;
        return end - begin;
    }
};

// Runs each test once per narrator. SetUp first records Text without edits as m_plain, then makes
// idle edits from that answer and puts them into m_request. A test changes the request, records
// again and compares the two takes.
class Sound : public Testing::SpeechTest, public testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        if (isJapanese()) {
            SKIP_WITHOUT_TEST_DATA();
            Testing::InstallJapaneseVoices();
        }
        m_request = requestFor(Text, GetParam());
        m_plain = record();
        m_request["edit"] = withoutEdits(m_plain.answer["itokens"]);
    }

    // The view makes this compare characters; two plain pointers would compare addresses.
    static bool isJapanese() { return GetParam() == std::string_view(Testing::JapaneseNarrator); }

    // What the application sends for words that the user has not touched.
    static Value withoutEdits(Value tokens)
    {
        for (Value& token : tokens.AsArray()) {
            for (Value& syllable : token["syl"].AsArray()) {
                // The answer has predicted values here, but a request takes an offset and a
                // factor, for which 0 and 1 change nothing. The accents stay as predicted.
                syllable["i"] = 0;
                for (Value& phoneme : syllable["p"].AsArray())
                    phoneme["d"] = 1;
            }
        }
        return tokens;
    }

    // Refers into m_request, so it has to be fetched anew after the request is replaced.
    Value& edit(Word word, int mora) { return m_request["edit"][+word]["syl"][mora]; }

    Take record()
    {
        // Both calls get the same request, and the lengths must agree within a millisecond: the
        // tests find their moras in the samples by the predicted times.
        Take take{m_client.Predict(m_request), m_client.Synthesize(m_request)->GetSamples()};
        EXPECT_NEAR(take.Seconds(), take.answer["adur"].ToFloat(), 0.001);
        EXPECT_EQ(take.answer["tokens"].Size(), take.answer["itokens"].Size());
        return take;
    }

    Value m_request;
    Take m_plain;
};

TEST_P(Sound, IsVoicedWithItsAccentsAndUntouchedByIdleEdits)
{
    EXPECT_GT(Loudness(m_plain.Between(m_plain.Start(Yama), m_plain.Start(Wa))), 0.03);
    EXPECT_LT(std::ranges::max(m_plain.samples), 1);
    EXPECT_GT(m_plain.PitchAt(Namae, 2), m_plain.PitchAt(Yama) + 1);
    EXPECT_NEAR(m_plain.PitchAt(Namae, 2) - m_plain.PitchAt(Yama),
        2 * (m_plain.Syllable(Namae, 2)["i"].ToFloat() - m_plain.Syllable(Yama, 0)["i"].ToFloat()), 1.5);
    EXPECT_TRUE(record().samples == m_plain.samples);
}

TEST_P(Sound, SpeedDividesEveryLengthAndKeepsThePitch)
{
    // The first number is asked for and the second is what must be heard: -7 is held at 0.5 and
    // 1e9 at 2.
    for (const auto& [asked, speed] : {std::pair(2.0, 2.0), {0.5, 0.5}, {-7, 0.5}, {1e9, 2.0}}) {
        m_request["params"]["speed"] = asked;
        const Take take = record();
        EXPECT_NEAR(take.Seconds(), m_plain.Seconds() / speed, 0.01);
        EXPECT_NEAR(take.Gap(), m_plain.Gap() / speed, 0.1);
        EXPECT_NEAR(take.PitchAt(Namae, 1), m_plain.PitchAt(Namae, 1), 1);
    }
}

TEST_P(Sound, PitchMovesFourSemitonesAStep)
{
    // A pitch of 1 must raise the voice by 4 semitones and -0.5 lower it by 2, with the length
    // unchanged.
    for (const double pitch : {1.0, -0.5}) {
        m_request["params"]["pitch"] = pitch;
        const Take take = record();
        EXPECT_EQ(take.Seconds(), m_plain.Seconds());
        for (const Word word : {Yama, No, Dare})
            EXPECT_NEAR(take.PitchAt(word) - m_plain.PitchAt(word), 4 * pitch, 0.5) << word;
    }
}

TEST_P(Sound, PauseLengthensOnlyTheSilences)
{
    m_request["params"]["pause"] = 2;
    const Take take = record();
    // At 2 the comma lasts twice as long, so the silence grows by one more comma.
    EXPECT_NEAR(take.Gap() - m_plain.Gap(), m_plain.Length(Comma), 0.08);
    EXPECT_EQ(take.Start(Comma), m_plain.Start(Comma));
}

TEST_P(Sound, VolumeScalesTheSamples)
{
    m_request["params"]["volume"] = 0.25;
    EXPECT_NEAR(Loudness(record().samples) / Loudness(m_plain.samples), 0.25, 0.001);
}

TEST_P(Sound, AShortWordIsNotClipped)
{
    m_request = requestFor("青", GetParam());
    EXPECT_LT(std::ranges::max(record().samples), 0.95);
}

TEST_P(Sound, AnAccentFlipMovesItsMora)
{
    const Value untouched = m_request;
    for (const auto& [word, mora] : {std::pair(Yama, 0), {No, 0}, {Namae, 0}, {Namae, 1}, {Namae, 2}, {Yama, 1}}) {
        m_request = untouched;
        // The predicted accent decides the direction, so each of these moras is flipped to its
        // opposite.
        const bool raises = edit(word, mora)["a"].ToInt64() == Low;
        edit(word, mora)["a"] = raises ? High : Low;
        edit(word, mora)["u"] = true;

        const Take take = record();
        const double change = take.PitchAt(word, mora) - m_plain.PitchAt(word, mora);
        // A lowered mora has a negative change; turning its sign lets one bound serve both
        // directions.
        EXPECT_GT(raises ? change : -change, 1) << word << ", " << mora;
        EXPECT_NEAR(take.PitchAt(Dare), m_plain.PitchAt(Dare), 1);
        EXPECT_EQ(take.Syllable(word, mora)["a"], edit(word, mora)["a"]);
        EXPECT_EQ(take.answer["itokens"], m_plain.answer["itokens"]);
    }
}

TEST_P(Sound, AnIntonationOffsetMovesItsMoraTwoSemitonesAStep)
{
    edit(Namae, 1)["i"] = -1.5;
    const Take take = record();
    EXPECT_NEAR(take.PitchAt(Namae, 1) - m_plain.PitchAt(Namae, 1), -3, 0.6);
    EXPECT_NEAR(take.Syllable(Namae, 1)["i"].ToFloat() - m_plain.Syllable(Namae, 1)["i"].ToFloat(), -1.5, 0.01);
    for (const Word word : {No, Dare})
        EXPECT_NEAR(take.PitchAt(word), m_plain.PitchAt(word), 0.4) << word;
}

TEST_P(Sound, AQuestionRisesAtItsEnd)
{
    m_request["text"] = "山の？";
    const Take question = record();
    m_request["text"] = "山の。";
    EXPECT_GT(question.PitchAt(No), record().PitchAt(No) + 2);
}

TEST_P(Sound, ADurationFactorDrawsOutItsVowel)
{
    // Phoneme 1 is the vowel after the consonant. Doubling it adds its own plain length once, and
    // since the consonant is left alone, the vowel must still begin where it did.
    edit(Wa, 0)["p"][1]["d"] = 2;
    const Take take = record();
    const double added = m_plain.Length(Wa);
    EXPECT_NEAR(take.Seconds() - m_plain.Seconds(), added, 0.006);
    EXPECT_EQ(take.Start(Wa), m_plain.Start(Wa));

    // The vowel now sounds where the pause began.
    const double from = m_plain.Start(Comma);
    EXPECT_GT(Loudness(take.Between(from, from + added)), 2 * Loudness(m_plain.Between(from, from + added)));
}

TEST_P(Sound, ARetypedReadingIsSpokenInItsPlace)
{
    Value& word = m_request["edit"][+Namae];
    word["pe"] = true;
    word["syl"] = Value::CreateArray();
    for (const char* mora : {"ア", "ア", "サ", "ア", "ア", "ア"})
        word["syl"].Append(Value::CreateObject({{"s", mora}, {"a", High}}));
    const Take take = record();
    EXPECT_GT(take.Seconds(), m_plain.Seconds() + 0.1);
    EXPECT_EQ(take.answer["itokens"], m_plain.answer["itokens"]);

    // The hiss of the new "s" crosses zero far more often than anything in 名前.
    const auto crossings = [&](const Take& source) {
        // Start gives the vowel of サ, so the 30 ms that end 25 ms before it fall in the consonant.
        // The same times are used for both takes.
        const double end = take.Start(Namae, 2) - 0.025;
        const Samples hiss = source.Between(end - 0.03, end);
        return std::inner_product(hiss.begin() + 1, hiss.end(), hiss.begin(), 0, std::plus(),
            [](float left, float right) { return left * right < 0; });
    };
    EXPECT_GT(crossings(take), 3 * crossings(m_plain));
}

TEST_P(Sound, StartTimeSkipsIntoTheVoice)
{
    m_request["text"] = "はい。そうです。終わります。";
    const auto whole = m_client.Synthesize(m_request)->GetSamples();
    for (const double start : {0.25, 1.5, 100.0}) {
        m_request["start-time"] = start;
        // Limited to the length of the voice: a start at 100 seconds, far past the end, must give
        // no samples at all.
        const auto skipped = std::min<std::size_t>(std::lround(start * SampleRate), whole.size());
        const auto rest = m_client.Synthesize(m_request)->GetSamples();
        EXPECT_TRUE(std::ranges::equal(rest, Samples(whole).subspan(skipped))) << start;
    }
}

TEST_P(Sound, AnEmotionColoursTheVoiceByItsWeight)
{
    m_request["emotions"]["happy"] = 1;
    const Take full = record();
    if (!isJapanese()) {
        EXPECT_TRUE(full.samples == m_plain.samples) << "this narrator has no emotions";
        return;
    }

    m_request["emotions"]["happy"] = 0.5;
    const auto meanPitch = [](const Take& take) {
        return (take.PitchAt(No) + take.PitchAt(Namae, 1) + take.PitchAt(Namae, 2) + take.PitchAt(Dare)) / 4;
    };
    const double rise = meanPitch(full) - meanPitch(m_plain);
    EXPECT_GT(rise, 1);
    // Half the weight must give half the rise, within a quarter of it: a full rise of 2 semitones
    // allows 0.5 to 1.5.
    EXPECT_NEAR(meanPitch(record()) - meanPitch(m_plain), rise / 2, rise / 4);
}

// Each is clamped to its range, so a value far beyond it sounds as the range's end does.
TEST_P(Sound, AValueBeyondItsRangeIsSpokenAsItsEnd)
{
    // Functions rather than stored references, because m_request is replaced before each case;
    // returning Value& lets the assignment reach the request itself.
    const auto pitch = [this]() -> Value& { return m_request["params"]["pitch"]; };
    const auto pause = [this]() -> Value& { return m_request["params"]["pause"]; };
    const auto length = [this]() -> Value& { return edit(Wa, 0)["p"][1]["d"]; };
    const auto happiness = [this]() -> Value& { return m_request["emotions"]["happy"]; };
    const struct {
        const char* name;
        std::function<Value&()> value;
        double beyond;
        double end;
    } cases[] = {
        {"pitch", pitch, 9, 1.5},
        {"pitch", pitch, -9, -1.5},
        {"pause", pause, 9, 2},
        {"pause", pause, 0.01, 0.5},
        {"length", length, 9, 2},
        {"length", length, 0.01, 0.5},
        {"happiness", happiness, 9, 1},
        {"happiness", happiness, -9, 0},
    };
    const Value plain = m_request;
    for (const auto& [name, value, beyond, end] : cases) {
        SCOPED_TRACE(testing::Message() << name << " " << beyond);
        m_request = plain;
        value() = end;
        const auto atTheEnd = m_client.Synthesize(m_request)->GetSamples();
        value() = beyond;
        EXPECT_TRUE(m_client.Synthesize(m_request)->GetSamples() == atTheEnd);
    }
}

// The index follows the order in Values, so a narrator added or moved there has to be given its
// name here too.
INSTANTIATE_TEST_SUITE_P(Narrators, Sound, testing::Values(Testing::FallbackNarrator, Testing::JapaneseNarrator),
    [](const auto& info) { return info.index == 0 ? "Fallback" : "Japanese"; });

}

// A block's prediction held flat gives back each word as the list of tokens that it was made from holds it.
#include "QuillonLib/Model/KanteloModel/TokenPrediction.h"
#include "Tests/QuillonLib/Model/ModelTest.h"

#include <limits>

namespace Quillon {

using namespace KanteloModel;

namespace {

// Time differs from the duration, so a mix-up of the two fields would show.
Phoneme createPhoneme(const char* symbol, float seconds)
{
    return {.Symbol = symbol, .Duration = seconds, .Time = seconds * 2};
}

// Words that end and start where the flat arrays join: without moras, with moras without phonemes, with the flags
// and numbers at the ends of their ranges.
List<TokenInfo> createEdgeTokens()
{
    constexpr int Most = std::numeric_limits<int>::max();
    constexpr int Least = std::numeric_limits<int>::min();
    // The three moras carry the two accent flags in different combinations: here just the
    // provisional one, in the next just the user's, in the last both. A flag lost or swapped in
    // the flat form therefore shows.
    const Syllable bare{.Text = "ン", .Accent = Least, .IsAccentProvisional = true};
    const Syllable full{
        .Text = "キャ",
        .Accent = Most,
        .Intonation = -1.5f,
        .IsUserAccent = true,
        .Phonemes = {createPhoneme("ky", 0.05f), createPhoneme("a", 0.1f)},
    };
    const Syllable both{.Text = "ア",
        .Accent = Syllable::HighAccent,
        .IsAccentProvisional = true,
        .IsUserAccent = true,
        .Phonemes = {createPhoneme("a", 0.2f)}};
    // Words without moras stand first, last and in between, where a wrong offset would take a
    // neighbour's moras. The word with the full stop has its two ranges at opposite extremes, so
    // that swapped ends or swapped ranges are noticed.
    return {
        {.Text = "", .PartOfSpeech = Least, .Language = Most},
        {.Text = "きゃん", .PartOfSpeech = 3, .IsReadingEdited = true, .ByteRange = {0, 9}, .Syllables = {full, bare}},
        {.Text = "", .Syllables = {bare, bare}},
        {.Text = "。", .Language = 1, .ByteRange = {Least, Most}, .CodePointRange = {Most, Least}},
        {.Text = "ああ", .CodePointRange = {4, 6}, .Syllables = {bare, both, full}},
        {.Text = "x", .Syllables = {both}},
        {.Text = "", .IsReadingEdited = true},
    };
}

}

TEST(TokenPrediction, GivesEachWordAsItsTokenHoldsIt)
{
    const List<TokenInfo> tokens = createEdgeTokens();
    // The prediction is built from the stored form of the tokens, so what is compared below has
    // passed through both conversions.
    const TokenPrediction prediction = TokenPrediction::FromValue(TokenInfo::ListToValue(tokens));
    ASSERT_EQ(prediction.size(), tokens.size());
    EXPECT_EQ(prediction.ToList(), tokens);
    float seconds = 0;
    for (std::size_t word = 0; word < tokens.size(); ++word) {
        SCOPED_TRACE(word);
        const TokenInfo& token = tokens[word];
        EXPECT_EQ(prediction.GetToken(word), token);
        EXPECT_EQ(prediction.GetText(word), token.Text);
        EXPECT_EQ(prediction.GetByteRange(word), token.ByteRange);
        const auto moras = prediction.GetMoras(word);
        ASSERT_EQ(moras.size(), token.Syllables.size());
        // Gathers the phonemes of all moras of the word, as the flat form returns them in one run.
        List<Phoneme> phonemes;
        for (std::size_t mora = 0; mora < moras.size(); ++mora) {
            const Syllable& syllable = token.Syllables[mora];
            EXPECT_EQ(moras[mora].Text, syllable.Text);
            EXPECT_EQ(moras[mora].Accent, syllable.Accent);
            EXPECT_EQ(moras[mora].Intonation, syllable.Intonation);
            EXPECT_EQ(moras[mora].IsAccentProvisional, syllable.IsAccentProvisional);
            EXPECT_EQ(moras[mora].IsUserAccent, syllable.IsUserAccent);
            phonemes.insert(phonemes.end(), syllable.Phonemes.begin(), syllable.Phonemes.end());
        }
        EXPECT_THAT(prediction.GetPhonemes(word), ElementsAreArray(phonemes));
        // The fifth word starts with a mora without phonemes: its first mora must give none,
        // although the word has three, and must not borrow those of the second mora.
        const List<Phoneme> first = token.Syllables.empty() ? List<Phoneme>() : token.Syllables.front().Phonemes;
        EXPECT_THAT(prediction.GetFirstMoraPhonemes(word), ElementsAreArray(first));
        for (const Phoneme& phoneme : phonemes)
            seconds += phoneme.Duration;
    }
    // The sum over all words is 0.15 + 0.35 + 0.2 = 0.7, of which the moras without phonemes add
    // nothing.
    EXPECT_FLOAT_EQ(prediction.GetTotalDuration(), seconds);
    // The index just past the last word must throw, not read on in the flat arrays.
    EXPECT_THROW(prediction.GetToken(tokens.size()), std::out_of_range);

    // Equal predictions made apart are equal, and one word's change is seen.
    EXPECT_EQ(TokenPrediction::FromValue(TokenInfo::ListToValue(tokens)), prediction);
    List<TokenInfo> changed = tokens;
    // This mora has both flags set, and clearing one leaves the other, so the comparison must look
    // at each flag by itself.
    changed[4].Syllables[1].IsUserAccent = false;
    EXPECT_NE(TokenPrediction::FromValue(TokenInfo::ListToValue(changed)), prediction);
    EXPECT_TRUE(TokenPrediction::FromValue(Value::CreateArray()).IsEmpty());
}

}

/*
 * Packs a prediction's words into flat arrays and builds tokens or views from them on request.
 * FromValue first counts the elements, then checks the counts against the widths of the index
 * fields, and then appends word by word. Words keep where their text and moras end, and moras keep
 * where their phonemes start, so the missing bound is always taken from a neighbour and the order
 * of the arrays must not change. Once filled, the arrays are shared as constant data, and the
 * views point into them, so they are valid only while some copy of the prediction holds that data.
 */
#include "QuillonLib/Model/KanteloModel/TokenPrediction.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace Quillon::KanteloModel {

using namespace Zorlin;
using Property::Value;

// Text, Accent and Intonation take 4 bytes each, and 30 + 1 + 1 bits fill the last 4.
static_assert(sizeof(TokenPrediction::Mora) == 16, "a mora's flags share the word of its first phoneme's index");

namespace {

// The arrays are made to size, since growing them by doubling could leave half of each unused.
struct Counts {
    std::size_t text = 0;
    std::size_t moras = 0;
    std::size_t phonemes = 0;
};

// Passes over members that are absent or of another kind without complaint; reading the tokens
// afterwards is what throws for them. The value must be an array, which FromValue checks first.
Counts countElements(const Value& tokens)
{
    Counts counts;
    for (const Value& token : tokens.AsArray()) {
        const Value* text = token.IsObject() ? token.FindMember("s") : nullptr;
        const Value* syllables = token.IsObject() ? token.FindMember("syl") : nullptr;
        counts.text += text && text->IsString() ? text->AsString().size() : 0;
        if (!syllables || !syllables->IsArray())
            continue;
        counts.moras += syllables->Size();
        for (const Value& syllable : syllables->AsArray()) {
            const Value* phonemes = syllable.IsObject() ? syllable.FindMember("p") : nullptr;
            counts.phonemes += phonemes && phonemes->IsArray() ? phonemes->Size() : 0;
        }
    }
    return counts;
}

}

TokenPrediction TokenPrediction::FromValue(const Value& value)
{
    TokenPrediction prediction;
    // Leaves m_data null, so that a prediction without words has a single form, on which size()
    // and the comparison rely.
    if (!value.IsArray() || value.Size() == 0)
        return prediction;
    const Counts counts = countElements(value);
    // Checked before anything is reserved, as the casts in add would silently cut off larger
    // numbers. The total itself must fit, not just the last index: MoraEnd of the last word equals
    // the count of moras, and a last mora without phonemes has the count of phonemes as its
    // FirstPhoneme.
    if (counts.text > std::numeric_limits<std::uint32_t>::max() || counts.moras >= Word::MoraLimit
        || counts.phonemes >= Mora::PhonemeLimit)
        throw std::length_error("A prediction too long to hold");
    auto data = std::make_shared<Data>();
    data->text.reserve(counts.text);
    data->words.reserve(value.Size());
    data->moras.reserve(counts.moras);
    data->phonemes.reserve(counts.phonemes);
    for (const Value& token : value.AsArray())
        prediction.add(TokenInfo::FromValue(token), *data);
    // Handed over only now: if a token throws while being read, the half-filled arrays are dropped
    // with it. From here on they can be reached only as const.
    prediction.m_data = std::move(data);
    return prediction;
}

void TokenPrediction::add(const TokenInfo& token, Data& data)
{
    for (const Syllable& syllable : token.Syllables) {
        // Must come before the phonemes are appended, since the size of their array is at this
        // point the index of the mora's first one.
        data.moras.Add({
            .Text = syllable.Text,
            .Accent = syllable.Accent,
            .Intonation = syllable.Intonation,
            .FirstPhoneme = static_cast<std::uint32_t>(data.phonemes.size()),
            .IsAccentProvisional = syllable.IsAccentProvisional,
            .IsUserAccent = syllable.IsUserAccent,
        });
        data.phonemes.insert(data.phonemes.end(), syllable.Phonemes.begin(), syllable.Phonemes.end());
    }
    data.text += token.Text;
    // Added after the word's text and moras, so that the sizes are its ends. Words with texts of
    // size 3 and 6 and with 1 and 2 moras get TextEnd 3 and 9, and MoraEnd 1 and 3.
    data.words.Add({
        .TextEnd = static_cast<std::uint32_t>(data.text.size()),
        .PartOfSpeech = token.PartOfSpeech,
        .Language = token.Language,
        .ByteRange = token.ByteRange,
        .CodePointRange = token.CodePointRange,
        .MoraEnd = static_cast<std::uint32_t>(data.moras.size()),
        .IsReadingEdited = token.IsReadingEdited,
    });
}

std::size_t TokenPrediction::getTextStart(std::size_t word) const
{
    return word > 0 ? m_data->words[word - 1].TextEnd : 0;
}

std::size_t TokenPrediction::getMoraStart(std::size_t word) const
{
    return word > 0 ? m_data->words[word - 1].MoraEnd : 0;
}

std::size_t TokenPrediction::getPhonemeEnd(std::size_t mora) const
{
    // A mora's phonemes end where the next mora's start, even if that one belongs to the next
    // word; the last mora has no next and ends with the array. With starts 0, 2, 3 and 5 phonemes,
    // the ends are 2, 3, 5. A mora without phonemes has the same start as the next, which gives an
    // empty range.
    return mora + 1 < m_data->moras.size() ? m_data->moras[mora + 1].FirstPhoneme : m_data->phonemes.size();
}

TokenInfo TokenPrediction::GetToken(std::size_t word) const
{
    const Word& found = m_data->words.at(word);
    TokenInfo token{
        .Text = GetText(word),
        .PartOfSpeech = found.PartOfSpeech,
        .Language = found.Language,
        .IsReadingEdited = found.IsReadingEdited,
        .ByteRange = found.ByteRange,
        .CodePointRange = found.CodePointRange,
    };
    token.Syllables.reserve(found.MoraEnd - getMoraStart(word));
    // The index counts through the moras of all the words, as getPhonemeEnd expects, and not from
    // the start of this word.
    for (std::size_t mora = getMoraStart(word); mora < found.MoraEnd; ++mora) {
        const Mora& source = m_data->moras[mora];
        const auto phonemes = m_data->phonemes.begin();
        token.Syllables.Add({
            .Text = source.Text,
            .Accent = source.Accent,
            .Intonation = source.Intonation,
            .IsAccentProvisional = source.IsAccentProvisional,
            .IsUserAccent = source.IsUserAccent,
            .Phonemes = List<Phoneme>(phonemes + source.FirstPhoneme, phonemes + getPhonemeEnd(mora)),
        });
    }
    return token;
}

List<TokenInfo> TokenPrediction::ToList() const
{
    List<TokenInfo> tokens;
    tokens.reserve(size());
    for (std::size_t word = 0; word < size(); ++word)
        tokens.Add(GetToken(word));
    return tokens;
}

StringRef TokenPrediction::GetText(std::size_t word) const
{
    const std::size_t end = m_data->words.at(word).TextEnd;
    // A view into the shared text, with nothing copied: with ends 3 and 9, word 1 is the 6 units
    // from 3.
    return StringRef(m_data->text).substr(getTextStart(word), end - getTextStart(word));
}

TokenInfo::Range TokenPrediction::GetByteRange(std::size_t word) const
{
    return m_data->words.at(word).ByteRange;
}

std::span<const TokenPrediction::Mora> TokenPrediction::GetMoras(std::size_t word) const
{
    const std::size_t end = m_data->words.at(word).MoraEnd;
    return std::span(m_data->moras).subspan(getMoraStart(word), end - getMoraStart(word));
}

std::span<const Phoneme> TokenPrediction::GetPhonemes(std::size_t word) const
{
    const std::span<const Mora> moras = GetMoras(word);
    // A word without moras has no first mora to take a start from, and for the first word MoraEnd
    // - 1 would fall below 0.
    if (moras.empty())
        return {};
    const std::size_t start = moras.front().FirstPhoneme;
    // MoraEnd - 1 is the word's last mora, so one span covers the phonemes of all its moras, which
    // lie side by side.
    return std::span(m_data->phonemes).subspan(start, getPhonemeEnd(m_data->words[word].MoraEnd - 1) - start);
}

std::span<const Phoneme> TokenPrediction::GetFirstMoraPhonemes(std::size_t word) const
{
    const std::span<const Mora> moras = GetMoras(word);
    if (moras.empty())
        return {};
    const std::size_t start = moras.front().FirstPhoneme;
    // Ends with the word's first mora, where GetPhonemes goes on to its last.
    return std::span(m_data->phonemes).subspan(start, getPhonemeEnd(getMoraStart(word)) - start);
}

float TokenPrediction::GetTotalDuration() const
{
    float seconds = 0;
    if (m_data) {
        for (const Phoneme& phoneme : m_data->phonemes)
            seconds += phoneme.Duration;
    }
    return seconds;
}

bool TokenPrediction::operator==(const TokenPrediction& other) const
{
    // Copies share their arrays and are equal without a look at the content; two predictions
    // without words are equal here too, both pointers being null.
    if (m_data == other.m_data)
        return true;
    // If just one pointer is null, the two differ, since arrays are only ever made for at least
    // one word.
    return m_data && other.m_data && *m_data == *other.m_data;
}

}

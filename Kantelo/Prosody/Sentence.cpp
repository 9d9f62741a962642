/*
 * Arranges moras into phrases, breath groups and sentences, and then settles devoicing.
 * SentenceBuilder keeps one open part of each size and moves it into the next larger one when it
 * ends, so Finish must be called last to close what is open. Devoice follows on the finished
 * groups, because it looks ahead across phrases and needs the question mark of the last one. The
 * phrases point at the moras of the tokens, so those vectors must not be resized while the
 * sentences are in use.
 */
#include "Kantelo/Prosody/Sentence.h"

#include "Kantelo/Reading/Split.h"

#include <numeric>
#include <utility>

namespace Kantelo {

namespace {

// In moras. A long sentence is cut at a pause if one comes in time, else between phrases.
constexpr int LongSentence = 60;
// Checked where a new phrase begins, so a sentence can exceed it: 110 moras and a phrase of 20 are
// cut at 130.
constexpr int LongestSentence = 120;
constexpr int LongestPhrase = 30;

template <typename Parts>
int SumLengths(const Parts& parts)
{
    return std::accumulate(
        parts.begin(), parts.end(), 0, [](int sum, const auto& part) { return sum + part.Length(); });
}

class SentenceBuilder {
public:
    void Add(Mora& mora)
    {
        if (mora.IsPause())
            return endGroup(mora.pause, &mora);

        if (mora.startsPhrase || m_phrase.Length() >= LongestPhrase) {
            // The phrase is closed first so that its moras count in the sum. The brief pause need
            // not end the sentence by itself: the length is past LongSentence by then, which makes
            // endGroup cut it.
            endPhrase();
            if (m_sentence.Length() + m_group.Length() >= LongestSentence)
                endGroup(Pause::Brief, nullptr);
        } else if (mora.high && m_phrase.Length() > 1 && !m_phrase.moras.back()->high) {
            // Only an edit makes the pitch rise this late. Heard, it is a new phrase that began a mora ago.
            Mora* low = m_phrase.moras.back();
            // Low high high low low high becomes low high high low, and low high. The phrase had
            // at least two moras, so what remains is not empty.
            m_phrase.moras.pop_back();
            endPhrase();
            m_phrase.moras.push_back(low);
        }
        m_phrase.moras.push_back(&mora);
    }

    std::vector<Sentence> Finish()
    {
        endGroup(Pause::Sentence, nullptr);
        // After a pause that ended a group but not the sentence, endGroup finds nothing to close
        // and the sentence is still open here. A text without moras yields one empty sentence.
        if (!m_sentence.groups.empty() || m_sentences.empty())
            m_sentences.push_back(std::move(m_sentence));
        return std::move(m_sentences);
    }

private:
    void endPhrase()
    {
        if (!m_phrase.moras.empty())
            m_group.phrases.push_back(std::exchange(m_phrase, {}));
    }

    void endGroup(Pause pause, Mora* mora)
    {
        endPhrase();
        // A pause with no phrase before it, at the start of the text or right after another pause,
        // is dropped.
        if (m_group.phrases.empty())
            return;
        m_group.phrases.back().isQuestion = pause == Pause::Question;
        m_group.pause = pause;
        m_group.pauseMora = mora;
        m_sentence.groups.push_back(std::exchange(m_group, {}));
        if (pause >= Pause::Sentence || m_sentence.Length() >= LongSentence)
            m_sentences.push_back(std::exchange(m_sentence, {}));
    }

    Phrase m_phrase;
    BreathGroup m_group;
    Sentence m_sentence;
    std::vector<Sentence> m_sentences;
};

bool IsVoiceless(const Mora& mora)
{
    return IsAmong(mora.consonant.symbol, "k ky s sh t ty ch ts h hy f p py");
}

bool IsFricative(const Mora& mora)
{
    return IsAmong(mora.consonant.symbol, "s sh h hy f");
}

/// "i" and "u" lose their voice between voiceless consonants, and where the dictionary says so before a pause.
/// They keep it where it must carry an accent, a question or the user's own pitch, and never lose it twice in a row.
void Devoice(BreathGroup& group)
{
    // Carried from phrase to phrase, but starts afresh in each group, as a pause lies between.
    bool previousIsDevoiced = false;
    for (Phrase& phrase : group.phrases) {
        // The phrases lie side by side in a vector and are never empty, since endPhrase drops
        // empty ones.
        const Mora* afterPhrase = &phrase == &group.phrases.back() ? nullptr : (&phrase + 1)->moras.front();
        for (std::size_t index = 0; index < phrase.moras.size(); ++index) {
            Mora& mora = *phrase.moras[index];
            const bool isLast = index + 1 == phrase.moras.size();
            const Mora* next = isLast ? afterPhrase : phrase.moras[index + 1];

            const bool carriesPitch = (!isLast && mora.high && !next->high) || (isLast && phrase.isQuestion)
                || mora.accentEdited || mora.intonationOffset != 0;
            // A fricative before another fricative does not count as enclosed.
            const bool isEnclosed = next && IsVoiceless(*next) && !(IsFricative(mora) && IsFricative(*next));
            // On the right, mora.devoiced is still the dictionary's mark. It decides at the end of
            // the group and between two fricatives, where isEnclosed is false.
            mora.devoiced = IsVoiceless(mora) && IsAmong(mora.vowel.symbol, "i u") && !carriesPitch
                && !previousIsDevoiced && (isEnclosed || (mora.devoiced && (!next || IsVoiceless(*next))));
            previousIsDevoiced = mora.devoiced;
        }
    }
}

}

int Phrase::Nucleus() const
{
    const auto lastHigh = std::find_if(moras.rbegin(), moras.rend(), [](const Mora* mora) { return mora->high; });
    // The distance from the reverse end is the position counted from 1: low high high low gives 3.
    // A phrase without a high mora gives its length.
    return lastHigh == moras.rend() ? Length() : static_cast<int>(moras.rend() - lastHigh);
}

int BreathGroup::Length() const
{
    return SumLengths(phrases);
}

int Sentence::Length() const
{
    return SumLengths(groups);
}

std::vector<Sentence> BuildSentences(std::vector<Token>& tokens)
{
    SentenceBuilder builder;
    for (Token& token : tokens) {
        for (Mora& mora : token.moras)
            builder.Add(mora);
    }

    std::vector<Sentence> sentences = builder.Finish();
    for (Sentence& sentence : sentences)
        std::ranges::for_each(sentence.groups, Devoice);
    return sentences;
}

}

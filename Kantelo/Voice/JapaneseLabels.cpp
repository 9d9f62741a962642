/*
 * Writes the labels of a sentence's phones in two passes. The first settles the symbols and pitch
 * of all phones; the second joins the five symbols around each phone with what ContextWriter says
 * of its surroundings. ContextWriter keeps a cursor on the current word and phrase that only moves
 * forward, so Next must be called once for each phone, from first to last. It points into the
 * sentence, which has to outlive it unchanged.
 */
#include "Kantelo/Voice/JapaneseLabels.h"

#include "Kantelo/Reading/AccentRules.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

namespace Kantelo {

namespace {

/// Semitones by which a mora is moved when the user wants a pitch that no Tokyo accent has there.
constexpr double ForcedAccentStep = 3.5;
/// The same where the labels can say it: voices render some accents so faintly that a flip would go unheard.
constexpr double FlippedAccentStep = 1.5;

/// The format's codes, in the order of PartOfSpeech.
constexpr std::array<std::string_view, 16> PartOfSpeechCodes
    = {"xx", "02", "18", "04", "05", "20", "01", "19", "06", "07", "08", "09", "13", "10", "16", "15"};

// Lets callers ask for the neighbour before the first or after the last element without a check of
// their own.
template <typename T>
const T* ElementOrNull(const std::vector<T>& elements, std::ptrdiff_t index)
{
    return index >= 0 && index < std::ssize(elements) ? &elements[static_cast<std::size_t>(index)] : nullptr;
}

std::string_view DevoicedSymbol(std::string_view vowel)
{
    // Every vowel but "i" becomes "U".
    return vowel == "i" ? "I" : "U";
}

double AccentCorrection(const Phone& phone)
{
    const Mora& mora = *phone.mora;
    // Forced means that the wanted height differs from what the phrase's nucleus gives at this
    // position. That wins over a flip: a forced high mora gets +3.5, a flipped low one that fits
    // its nucleus -1.5, and all others 0.
    const bool isForced = mora.high != IsHigh(phone.position, phone.phrase->Nucleus());
    const double step = isForced ? ForcedAccentStep : mora.accentFlipped ? FlippedAccentStep : 0;
    return mora.high ? step : -step;
}

/// Knows where a phone stands among the words, phrases and breath groups, as the phones are taken in order.
class ContextWriter {
public:
    explicit ContextWriter(const Sentence& sentence)
        : m_sentence(sentence)
    {
        int morasBefore = 0;
        for (const BreathGroup& group : sentence.groups) {
            for (const Phrase& phrase : group.phrases) {
                // Phrases of 3, 4 and 2 moras are stored with 0, 3 and 7 moras before them,
                // counted through the whole sentence.
                m_phrases.push_back({&phrase, &group, morasBefore});
                morasBefore += phrase.Length();
                for (const Mora* mora : phrase.moras) {
                    // The first mora opens a word even when it is not marked so, which leaves no
                    // sound before the first word.
                    if (mora->startsWord || m_words.empty())
                        m_words.push_back(mora);
                }
            }
        }
    }

    /// All of the label after the five phonemes.
    std::string Next(const Phone& phone)
    {
        // Both cursors start at -1 and move at most one step a call, on reaching the first phone
        // of the next word or phrase. The fields below count on their having moved already.
        if (const auto* word = ElementOrNull(m_words, m_word + 1); word && *word == phone.mora)
            ++m_word;
        if (const auto* next = ElementOrNull(m_phrases, m_phrase + 1); next && next->phrase == phone.phrase)
            ++m_phrase;

        // What a silence calls "previous" is what was current until then.
        const std::ptrdiff_t back = phone.IsSilence() ? 0 : 1;
        // Without a group the index is -1, so the group after it is the first and the one at it
        // gives "xx_xx".
        const std::ptrdiff_t group = phone.group ? phone.group - m_sentence.groups.data() : -1;
        return fmt::format("/A:{}/B:{}-xx_xx/C:{}_xx+xx/D:{}+xx_xx/E:{}/F:{}/G:{}/H:{}/I:{}/J:{}/K:{}+{}-{}",
            moraContext(phone), wordCode(m_word - back), phone.IsSilence() ? "xx" : wordCode(m_word),
            wordCode(m_word + 1), neighbourPhrase(phone, m_phrase - back, '!', '-'), currentPhrase(phone),
            neighbourPhrase(phone, m_phrase + 1, '%', '_'), neighbourGroup(group - back), currentGroup(phone, group),
            neighbourGroup(group + 1), m_sentence.groups.size(), m_phrases.size(), m_sentence.Length());
    }

private:
    struct PlacedPhrase {
        const Phrase* phrase;
        const BreathGroup* group;
        int morasBefore;
    };

    static std::string moraContext(const Phone& phone)
    {
        if (phone.IsSilence())
            return "xx+xx+xx";
        // Positions count from 1. The second of 4 moras with the nucleus at 3 gives "-1+2+3": one
        // before the nucleus, second from the start, third from the end.
        return fmt::format("{}+{}+{}", phone.position - phone.phrase->Nucleus(), phone.position,
            phone.phrase->Length() - phone.position + 1);
    }

    std::string_view wordCode(std::ptrdiff_t index) const
    {
        const auto* word = ElementOrNull(m_words, index);
        // The table is indexed unchecked, so a new PartOfSpeech needs its code at the same place.
        return word ? PartOfSpeechCodes[static_cast<std::size_t>((*word)->partOfSpeech)] : "xx";
    }

    // The separators are all that differs between /E and /G. A statement of 5 moras with nucleus 0
    // in the phone's own group gives "5_0!0_xx-1" in /E.
    std::string neighbourPhrase(const Phone& phone, std::ptrdiff_t index, char first, char second) const
    {
        const PlacedPhrase* placed = ElementOrNull(m_phrases, index);
        if (!placed)
            return fmt::format("xx_xx{}xx_xx{}xx", first, second);
        const char* sharesGroup = phone.IsSilence() ? "xx" : placed->group == phone.group ? "1" : "0";
        return fmt::format("{}_{}{}{:d}_xx{}{}", placed->phrase->Length(), placed->phrase->Nucleus(), first,
            placed->phrase->isQuestion, second, sharesGroup);
    }

    std::string currentPhrase(const Phone& phone) const
    {
        if (phone.IsSilence())
            return "xx_xx#xx_xx@xx_xx|xx_xx";
        const std::ptrdiff_t index = phone.phrase - phone.group->phrases.data();
        // Going back by the phrase's index in its group reaches the group's first phrase, so the
        // difference is the moras of the group before this phrase. In a group of 3 and 4 moras,
        // the second phrase ends in "@2_1|4_4".
        const int moras = morasBefore(m_phrase) - morasBefore(m_phrase - index);
        return fmt::format("{}_{}#{:d}_xx@{}_{}|{}_{}", phone.phrase->Length(), phone.phrase->Nucleus(),
            phone.phrase->isQuestion, index + 1, std::ssize(phone.group->phrases) - index, moras + 1,
            phone.group->Length() - moras);
    }

    std::string neighbourGroup(std::ptrdiff_t index) const
    {
        const BreathGroup* group = ElementOrNull(m_sentence.groups, index);
        return group ? fmt::format("{}_{}", group->phrases.size(), group->Length()) : "xx_xx";
    }

    std::string currentGroup(const Phone& phone, std::ptrdiff_t index) const
    {
        if (phone.IsSilence())
            return "xx-xx@xx+xx&xx-xx|xx+xx";
        // The number of phrases before this group. After a group of 2 phrases and 7 moras, a last
        // one of 1 phrase and 5 moras gives "1-5@2+1&3-1|8+5".
        const std::ptrdiff_t phrases = m_phrase - (phone.phrase - phone.group->phrases.data());
        const int moras = morasBefore(phrases);
        return fmt::format("{}-{}@{}+{}&{}-{}|{}+{}", phone.group->phrases.size(), phone.group->Length(), index + 1,
            std::ssize(m_sentence.groups) - index, phrases + 1, std::ssize(m_phrases) - phrases, moras + 1,
            m_sentence.Length() - moras);
    }

    // The index must be that of a phrase, as the result is not checked for null. Silences return
    // before they get here.
    int morasBefore(std::ptrdiff_t phrase) const { return ElementOrNull(m_phrases, phrase)->morasBefore; }

    const Sentence& m_sentence;
    std::vector<PlacedPhrase> m_phrases;
    std::vector<const Mora*> m_words;
    std::ptrdiff_t m_word = -1;
    std::ptrdiff_t m_phrase = -1;
};

}

std::vector<Phone> WriteJapaneseLabels(const Sentence& sentence)
{
    std::vector<Phone> phones = ListPhones(sentence);
    // Only the outer silences are renamed; those between groups keep their symbol.
    phones.front().symbol = phones.back().symbol = "sil";
    // Runs to its end before any label is written, because a label also names the two phones that
    // follow, whose devoiced symbols must be in place by then.
    for (Phone& phone : phones) {
        if (phone.IsVowel() && phone.mora->devoiced)
            phone.symbol = DevoicedSymbol(phone.symbol);
        if (!phone.IsSilence())
            phone.pitch += AccentCorrection(phone);
    }

    ContextWriter context(sentence);
    for (std::size_t index = 0; index < phones.size(); ++index) {
        const auto near = [&](int distance) { return SymbolNear(phones, index, distance, "xx"); };
        phones[index].label = fmt::format(
            "{}^{}-{}+{}={}{}", near(-2), near(-1), near(0), near(1), near(2), context.Next(phones[index]));
    }
    return phones;
}

}

/*
 * Flattens a sentence into a row of phones whose pointers lead back into its moras, so that later
 * steps can write times and intonation there.
 */
#include "Kantelo/Voice/Phone.h"

namespace Kantelo {

namespace {

/// Semitones. Voices are trained on statements, and do not rise for a question by themselves.
constexpr double QuestionRise = 5;

}

std::vector<Phone> ListPhones(const Sentence& sentence)
{
    std::vector<Phone> phones = {{"pau"}};
    for (const BreathGroup& group : sentence.groups) {
        for (const Phrase& phrase : group.phrases) {
            int position = 0;
            for (Mora* mora : phrase.moras) {
                ++position;
                if (mora->HasConsonant())
                    phones.push_back({mora->consonant.symbol, mora, &mora->consonant, &phrase, &group, position});
                phones.push_back({mora->vowel.symbol, mora, &mora->vowel, &phrase, &group, position});
            }
            // The last phone so far is the phrase's final vowel, so only that one rises.
            if (phrase.isQuestion)
                phones.back().pitch = QuestionRise;
        }
        phones.push_back(
            {"pau", group.pauseMora, group.pauseMora ? &group.pauseMora->vowel : nullptr, nullptr, &group});
    }
    return phones;
}

std::string_view SymbolNear(const std::vector<Phone>& phones, std::size_t index, int distance, std::string_view outside)
{
    // A negative distance wraps around: index 0 with -1 becomes the largest unsigned value, fails
    // the bounds test and gives `outside`, as a step past the end does.
    const std::size_t other = index + static_cast<std::size_t>(distance);
    return other < phones.size() ? phones[other].symbol : outside;
}

}

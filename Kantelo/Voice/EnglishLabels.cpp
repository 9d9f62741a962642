/*
 * Turns the Japanese phones of a sentence into English ones and labels them. Translate puts one or
 * more English phones in the place of each sound and settles their lengths and pitch. Only then
 * does WriteEnglishLabels write the labels, because each names neighbours on both sides and the
 * phone's place in its mora, which the translation changes. Both steps count on a silence at each
 * end of the list.
 */
#include "Kantelo/Voice/EnglishLabels.h"

#include "Kantelo/Reading/Split.h"

#include <fmt/format.h>

#include <map>

namespace Kantelo {

namespace {

struct Likeness {
    std::string_view phones; ///< Set apart by spaces.
    double seconds;
};

// Needs an entry for every sound that ListPhones gives, since `at` throws std::out_of_range for a
// missing one. The seconds belong to the Japanese sound as a whole: "ky" has 0.1, so "k" and "y"
// get 0.05 each.
const std::map<std::string_view, Likeness> Likenesses = {
    {"a", {"aa", 0.085}},
    {"i", {"iy", 0.075}},
    {"u", {"uw", 0.07}},
    {"e", {"eh", 0.085}},
    {"o", {"ao", 0.085}},
    {"N", {"n", 0.075}},
    {"cl", {"pau", 0.06}},
    {"k", {"k", 0.075}},
    {"g", {"g", 0.055}},
    {"s", {"s", 0.085}},
    {"z", {"z", 0.065}},
    {"sh", {"sh", 0.09}},
    {"j", {"jh", 0.07}},
    {"t", {"t", 0.065}},
    {"d", {"d", 0.05}},
    {"ch", {"ch", 0.09}},
    {"ts", {"t s", 0.1}},
    {"n", {"n", 0.055}},
    {"h", {"hh", 0.065}},
    {"f", {"f", 0.07}},
    {"b", {"b", 0.06}},
    {"p", {"p", 0.07}},
    {"m", {"m", 0.06}},
    {"y", {"y", 0.06}},
    {"r", {"l", 0.04}},
    {"w", {"w", 0.06}},
    {"v", {"v", 0.06}},
    {"ky", {"k y", 0.1}},
    {"gy", {"g y", 0.09}},
    {"ty", {"t y", 0.09}},
    {"dy", {"d y", 0.08}},
    {"ny", {"n y", 0.09}},
    {"hy", {"hh y", 0.1}},
    {"by", {"b y", 0.09}},
    {"py", {"p y", 0.1}},
    {"my", {"m y", 0.09}},
    {"ry", {"l y", 0.08}},
    {"kw", {"k w", 0.1}},
    {"gw", {"g w", 0.09}},
};

// Factors on a vowel's length.
constexpr double WithoutConsonant = 1.25;
constexpr double BeforePause = 1.5;
constexpr double Devoiced = 0.4;

// Semitones.
constexpr double HighPitch = 3.5;
constexpr double LowPitch = -0.5;
constexpr double FallPerMora = 0.12;
constexpr double GreatestFall = 3;

/// "ン" and "ッ" take their sound from what follows.
std::string_view EnglishPhonesOf(const Phone& phone, std::string_view next)
{
    if (phone.symbol == "N" && IsAmong(next, "m my b by p py"))
        return "m";
    if (phone.symbol == "N" && IsAmong(next, "k ky g gy"))
        return "ng";
    // These three are written alike in English, so the symbol can be passed on as it is. The
    // length remains that of "cl".
    if (phone.symbol == "cl" && IsAmong(next, "s sh f"))
        return next;
    return Likenesses.at(phone.symbol).phones;
}

bool EndsGroup(const Phone& phone)
{
    // Compares addresses, not contents, so the phone must point into the sentence's own moras. A
    // silence must not come here, as the group is used unchecked.
    return phone.mora == phone.group->phrases.back().moras.back();
}

double LengthOf(const Phone& phone)
{
    // Looks the symbol up among the Japanese ones, so it has to run before Translate overwrites
    // it.
    const double seconds = Likenesses.at(phone.symbol).seconds;
    if (!phone.IsVowel())
        return seconds;
    if (phone.mora->devoiced)
        return seconds * Devoiced;
    // The factors exclude each other, and the pause wins: "a" lasts 0.085 * 1.5 = 0.1275 s at the
    // end of a group, even without a consonant. A devoiced vowel has already left with 0.034 s.
    return seconds * (EndsGroup(phone) ? BeforePause : phone.mora->HasConsonant() ? 1 : WithoutConsonant);
}

double PitchOf(const Phone& phone, int morasSincePause)
{
    // After 10 moras a high one stands at 3.5 - 1.2 = 2.3. From 25 moras on the fall stays at 3,
    // which leaves 0.5 for high and -3.5 for low.
    return (phone.mora->high ? HighPitch : LowPitch) - std::min(morasSincePause * FallPerMora, GreatestFall);
}

std::vector<Phone> Translate(const std::vector<Phone>& japanese)
{
    std::vector<Phone> english;
    int morasSincePause = 0;
    for (std::size_t index = 0; index < japanese.size(); ++index) {
        Phone phone = japanese[index];
        if (phone.IsSilence()) {
            english.push_back(phone);
            morasSincePause = 0;
            continue;
        }
        // The next element exists because a silence follows the last sound.
        const auto symbols = Split(EnglishPhonesOf(phone, japanese[index + 1].symbol), ' ');
        phone.seconds = LengthOf(phone) / static_cast<double>(symbols.size());
        phone.pitch += PitchOf(phone, morasSincePause);
        // Counts the mora only after the pitch is taken, so a consonant and its vowel get the same
        // fall.
        morasSincePause += phone.IsVowel();
        for (const std::string_view symbol : symbols) {
            phone.symbol = symbol;
            english.push_back(phone);
        }
    }
    return english;
}

/// Each mora poses as a stressed syllable in the middle of a sentence, where English vowels are at their fullest.
std::string ContextOf(const std::vector<Phone>& phones, std::size_t index)
{
    const Phone& phone = phones[index];
    constexpr std::string_view Tail = "/J:16+8-2";
    if (phone.IsSilence()) {
        return fmt::format("x_x/A:1_0_2/B:x-x-x@x-x&x-x#x-x$x-x!x-x;x-x|x/C:1+0+2/D:content_2/E:x+x@x+x&x+x#x+x"
                           "/F:content_2/G:8_4/H:x=x@1=2|0/I:8=4{}",
            Tail);
    }

    // The silences at both ends stop these searches, as they share no mora with a sound. For the
    // "y" in "k y aa" the label begins with 2_2, has 3 as the count of phones and names "aa" as
    // the vowel.
    std::size_t first = index;
    while (phones[first - 1].mora == phone.mora)
        --first;
    std::size_t last = index;
    while (phones[last + 1].mora == phone.mora)
        ++last;
    return fmt::format("{}_{}/A:1_0_2/B:1-0-{}@1-1&4-4#3-3$1-1!1-1;2-2|{}/C:1+0+2/D:content_1/E:content+1@4+4&3+3#1+1"
                       "/F:content_1/G:0_0/H:8=8@1=2|L-H%/I:8=4{}",
        index - first + 1, last - index + 1, last - first + 1, phones[last].symbol, Tail);
}

}

std::vector<Phone> WriteEnglishLabels(const Sentence& sentence)
{
    std::vector<Phone> phones = Translate(ListPhones(sentence));
    for (std::size_t index = 0; index < phones.size(); ++index) {
        const auto near = [&](int distance) { return SymbolNear(phones, index, distance, "x"); };
        phones[index].label
            = fmt::format("{}^{}-{}+{}={}@{}", near(-2), near(-1), near(0), near(1), near(2), ContextOf(phones, index));
    }
    return phones;
}

}

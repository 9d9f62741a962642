/*
 * Fills in moras for the morphemes that have none, in one walk over the list. A surface is first
 * spelled out as kana and split into moras; if nothing comes of that, it counts as punctuation and
 * may become a pause. A pointer to the last word with moras links the steps: it gives the next
 * word its preceding vowel and lets neighbouring signs merge into one pause.
 */
#include "Kantelo/Reading/UnknownWords.h"

#include "Kantelo/Reading/Kana.h"
#include "Kantelo/Reading/Unicode.h"

#include <algorithm>
#include <array>
#include <map>

namespace Kantelo {

namespace {

constexpr std::array<std::string_view, 26> LetterNames = {"エー", "ビー", "シー", "ディー", "イー", "エフ", "ジー",
    "エイチ", "アイ", "ジェー", "ケー", "エル", "エム", "エヌ", "オー", "ピー", "キュー", "アール", "エス", "ティー",
    "ユー", "ブイ", "ダブリュー", "エックス", "ワイ", "ゼット"};
constexpr std::array<std::string_view, 10> DigitNames
    = {"ゼロ", "イチ", "ニー", "サン", "ヨン", "ゴー", "ロク", "ナナ", "ハチ", "キュー"};
const std::map<char32_t, std::string_view> SignNames
    = {{U'＆', "アンド"}, {U'％', "パーセント"}, {U'＝', "イコール"}, {U'〇', "ゼロ"}};

/// Empty for a character that has no name.
std::string_view NameOf(char32_t character)
{
    // Only full-width forms are matched. A half-width letter or digit gets no name.
    if (character >= U'Ａ' && character <= U'Ｚ')
        return LetterNames[character - U'Ａ'];
    if (character >= U'ａ' && character <= U'ｚ')
        return LetterNames[character - U'ａ'];
    if (character >= U'０' && character <= U'９')
        return DigitNames[character - U'０'];
    const auto sign = SignNames.find(character);
    return sign == SignNames.end() ? "" : sign->second;
}

void SoundOut(Morpheme& word, std::string_view vowelBefore)
{
    std::string reading;
    std::string_view lastName;
    for (const char32_t character : DecodeUtf8(word.surface)) {
        lastName = NameOf(character);
        // An apostrophe would pass for the dictionary's devoicing mark.
        if (character != U'’')
            reading += lastName.empty() ? EncodeUtf8(character) : lastName;
    }
    word.moras = SplitMoras(reading, vowelBefore);
    if (word.moras.empty())
        return;

    // Initials fall within their last letter, loan words on the third mora from the end.
    const int fromEnd = lastName.empty() ? 3 : static_cast<int>(SplitMoras(lastName).size());
    // Accents count from 1. Five moras with no name at the end give 5 - 3 + 1 = 3; two would give
    // 0, which is raised to 1.
    word.accent = std::max(1, word.MoraCount() - fromEnd + 1);
    word.category = "名詞,一般,";
    word.joiningRules = "C1";
}

Pause PauseFor(std::string_view signs)
{
    const std::u32string characters = DecodeUtf8(signs);
    const auto hasAny = [&](std::u32string_view set) { return characters.find_first_of(set) != characters.npos; };
    // The strongest sign is tested first, so "、？" is a question.
    if (hasAny(U"？"))
        return Pause::Question;
    if (hasAny(U"。．！"))
        return Pause::Sentence;
    return hasAny(U"、，：；…") ? Pause::Comma : Pause::Brief;
}

}

void ReadUnknownWords(std::vector<Morpheme>& morphemes)
{
    Morpheme* lastSounding = nullptr;
    for (Morpheme& word : morphemes) {
        if (word.moras.empty())
            SoundOut(word, lastSounding ? lastSounding->moras.back().vowel.symbol : "");

        if (word.moras.empty()) {
            word.category = "記号,";
            const Pause pause = PauseFor(word.surface);
            // Signs before the first sounding word, or no stronger than the pause already there,
            // stay without moras. In "、。" the comma's pause is cleared and the full stop takes
            // over.
            if (!lastSounding || lastSounding->moras.back().pause >= pause)
                continue;
            if (!lastSounding->IsSpoken())
                lastSounding->moras.clear();
            word.moras = {MakePause(pause)};
        }
        lastSounding = &word;
    }
}

}

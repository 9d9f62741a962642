/*
 * Spells a number as a row of numeral morphemes and decides which numerals share an accent phrase.
 * SpellNumber deals with the currency and the sign, then says the integer either by its named
 * places or digit by digit, and decimals always digit by digit. Digits said one by one get their
 * phrases at once, while the numerals of a named number leave `joinsPrevious` unset.
 * PhraseNumerals fills that in later, and does the same for numerals that came from the
 * dictionary.
 */
#include "Kantelo/Reading/Numbers.h"

#include "Kantelo/Reading/Kana.h"
#include "Kantelo/Reading/Split.h"

#include <array>

namespace Kantelo {

namespace {

struct Numeral {
    std::string_view surface;
    std::string_view reading;
    int accent;
};

constexpr std::array<Numeral, 10> Digits = {{{"〇", "ゼロ", 1}, {"一", "イチ", 2}, {"二", "ニ", 1}, {"三", "サン", 0},
    {"四", "ヨン", 1}, {"五", "ゴ", 1}, {"六", "ロク", 2}, {"七", "ナナ", 1}, {"八", "ハチ", 2}, {"九", "キュー", 1}}};
// Indexed by the power of ten less one, as `Myriads` is by the group of four digits less one.
constexpr std::array<Numeral, 3> Places = {{{"十", "ジュー", 1}, {"百", "ヒャク", 2}, {"千", "セン", 1}}};
constexpr std::array<Numeral, 3> Myriads = {{{"万", "マン", 1}, {"億", "オク", 1}, {"兆", "チョー", 1}}};
constexpr Numeral ZeroBeforePoint = {"零", "レー", 1};
constexpr Numeral Point = {"点", "テン", 0};
constexpr Numeral Minus = {"−", "マイナス", 0};

/// Written before a number, but said after it.
constexpr std::pair<std::string_view, Numeral> Currencies[] = {{"¥", {"円", "エン", 1}}, {"$", {"ドル", "ドル", 1}}};
constexpr std::string_view CounterCategory = "名詞,接尾,助数詞,";

constexpr std::size_t MyriadLength = Places.size() + 1;
// Four groups of four digits: 16 digits still have a name, 17 are said one by one.
constexpr std::size_t LongestNamedNumber = MyriadLength * (Myriads.size() + 1);

// The reference holds only until the next morpheme is added. The ranges stay empty here and are
// filled in by Dictionary::Analyse.
Morpheme& Append(std::vector<Morpheme>& morphemes, const Numeral& numeral, std::string_view category = "名詞,数,")
{
    Morpheme& morpheme = morphemes.emplace_back();
    morpheme.surface = numeral.surface;
    morpheme.category = category;
    morpheme.moras = SplitMoras(numeral.reading);
    morpheme.accent = numeral.accent;
    morpheme.joiningRules = "C3";
    return morpheme;
}

const Numeral& DigitNumeral(char digit)
{
    // The digit must be '0' to '9', as it is the index itself.
    return Digits[static_cast<std::size_t>(digit - '0')];
}

/// Digits said one by one are two moras each: 二 and 五 are drawn out.
void DrawOut(Morpheme& digit)
{
    // ニ becomes ニ and イ. Numerals of two or more moras stay as they are.
    if (digit.MoraCount() == 1)
        digit.moras = SplitMoras(ReadingOf(digit.moras) + "ー");
}

/// In pairs, with the accent on the second of each: ゼロサ'ン, イチニ'ー.
void AppendOneByOne(std::vector<Morpheme>& morphemes, std::string_view digits, bool drawOutLast)
{
    for (std::size_t index = 0; index < digits.size(); ++index) {
        Morpheme& digit = Append(morphemes, DigitNumeral(digits[index]));
        // Set to true or false for each digit, so that PhraseNumerals leaves the pairs alone.
        digit.joinsPrevious = index % 2 == 1;
        digit.joiningRules = "C2";
        if (drawOutLast || index + 1 < digits.size())
            DrawOut(digit);
    }
}

// "1200" gives 千, 二 and 百: the 1 is silent before 千, and the zeros add nothing. The first digit
// must not be zero, and there may be at most `LongestNamedNumber` digits, or the index into
// `Myriads` would run past its end.
void AppendInteger(std::vector<Morpheme>& morphemes, std::string_view digits)
{
    bool myriadIsEmpty = true;
    for (std::size_t index = 0; index < digits.size(); ++index) {
        const std::size_t power = digits.size() - 1 - index;
        const std::size_t place = power % MyriadLength;
        if (digits[index] != '0') {
            myriadIsEmpty = false;
            // 十, 百 and 千 need no 一, except in 一千万 and above.
            if (digits[index] != '1' || place == 0 || (place == Places.size() && power > MyriadLength))
                Append(morphemes, DigitNumeral(digits[index]));
            if (place > 0)
                Append(morphemes, Places[place - 1]);
        }
        // A group of zeros gets no unit: "100000000" is 一 and 億, without 万. Power 8 picks 億, as 8
        // / 4 - 1 is 1.
        if (place == 0 && power > 0 && !myriadIsEmpty) {
            Append(morphemes, Myriads[power / MyriadLength - 1]);
            myriadIsEmpty = true;
        }
    }
}

template <std::size_t Size>
bool IsOneOf(const Morpheme& morpheme, const std::array<Numeral, Size>& numerals)
{
    // Compares the surface, so a 千 from the dictionary counts just like one spelled here.
    return std::ranges::count(numerals, morpheme.surface, &Numeral::surface) > 0;
}

/// The joining rule of 十, 百, 千, 万, 億 or 兆 after its multiplier.
std::string_view RuleOfUnit(std::string_view multiplier, std::string_view unit)
{
    if (unit == "十")
        return IsAmong(multiplier, "五 六 八") ? "C2" : multiplier == "七" ? "C3" : "F4@-1";
    if (unit == "百")
        return IsAmong(multiplier, "三 四 九 何") ? "F4@-1" : multiplier == "七" ? "C3" : "C1";
    return IsAmong(unit, "千 万") ? "C2" : "C3";
}

void JoinNumerals(Morpheme& previous, Morpheme& current)
{
    const bool previousIsUnit = IsOneOf(previous, Places) || IsOneOf(previous, Myriads);
    // 万, 億 and 兆 join whatever numeral precedes them, even a unit as in 十万. 十, 百 and 千 join only a
    // digit, so the 百 of 千百 begins a phrase.
    if (IsOneOf(current, Myriads) || (IsOneOf(current, Places) && !previousIsUnit)) {
        current.joinsPrevious = true;
        current.joiningRules = previous.surface == "二" && current.surface == "十"
            ? "C3"
            : RuleOfUnit(previous.surface, current.surface);
    } else if (previous.surface == "十" && IsOneOf(current, Digits)) {
        // 十一 and 五十一 are one phrase, but the accent of 二十 and 三十 stays.
        current.joinsPrevious = !previous.joinsPrevious.value_or(false) || previous.joiningRules == "C2";
        // For "51", 十 has joined 五 with "C2", so 一 joins as well. For "21", 十 has joined 二 with
        // "C3", so 一 begins a phrase.
        current.joiningRules = "C1";
    } else {
        current.joinsPrevious = false;
    }
}

}

bool IsNumeral(const Morpheme& morpheme)
{
    // 点 and the currencies carry a counter's category, so they end a run of numerals.
    return morpheme.Is("名詞,数") && morpheme.IsSpoken();
}

std::vector<Morpheme> SpellNumber(std::string_view number)
{
    for (const auto& [sign, unit] : Currencies) {
        if (number.starts_with(sign)) {
            // The sign is cut off and the rest spelled first, so "$5" gives 五 and then ドル.
            std::vector<Morpheme> price = SpellNumber(number.substr(sign.size()));
            Append(price, unit, CounterCategory);
            return price;
        }
    }

    std::vector<Morpheme> morphemes;
    if (number.starts_with('-')) {
        Append(morphemes, Minus, "名詞,一般,");
        number.remove_prefix(1);
    }

    const auto parts = Split(number, '.');
    const std::string_view integer = parts.front();
    const bool hasDecimals = parts.size() > 1;
    // "0.5" begins with 零, whereas a plain "0" falls to the next branch and is ゼロ.
    if (integer == "0" && hasDecimals)
        Append(morphemes, ZeroBeforePoint);
    else if (integer.starts_with('0') || integer.size() > LongestNamedNumber)
        AppendOneByOne(morphemes, integer, true);
    else
        AppendInteger(morphemes, integer);

    if (hasDecimals) {
        // The numeral before the point is drawn out too: "2.5" begins with ニイ. The last decimal is
        // not, so it ends in ゴ.
        DrawOut(morphemes.back());
        Append(morphemes, Point, CounterCategory).joiningRules = "F4@-1";
        AppendOneByOne(morphemes, parts.back(), false);
    }
    return morphemes;
}

void PhraseNumerals(std::vector<Morpheme>& morphemes)
{
    // Has to run from left to right, because JoinNumerals looks at what was decided for the
    // numeral before.
    for (std::size_t index = 1; index < morphemes.size(); ++index) {
        Morpheme& previous = morphemes[index - 1];
        Morpheme& current = morphemes[index];
        // `joinsPrevious` is optional, so this asks whether it is set, not whether it is true: a
        // digit marked false is skipped as well.
        if (!IsNumeral(current) || current.joinsPrevious)
            continue;
        if (IsNumeral(previous))
            JoinNumerals(previous, current);
        else
            current.joinsPrevious = false;
    }
}

}

/*
 * Fits the readings of numbers and the counters after them to each other. ApplyCounterReadings
 * looks at each word that follows a numeral: it sets a fixed reading if there is one, then tries a
 * native name for the whole number, and failing that changes the sounds where the last numeral
 * meets the counter. Everything is written into the morphemes, including joining rules and accents
 * that AssignAccents reads, so this has to run before it.
 */
#include "Kantelo/Reading/Counters.h"

#include "Kantelo/Reading/Kana.h"
#include "Kantelo/Reading/Numbers.h"
#include "Kantelo/Reading/Split.h"
#include "Kantelo/Reading/Unicode.h"

#include <span>

namespace Kantelo {

namespace {

/// Words that have one reading after a number, whichever the dictionary chose.
struct Counter {
    std::string_view surface;
    std::string_view reading;
    // In the notation that SelectRule takes apart. F4@2 puts the accent two moras into the
    // counter, so シガツ gets 1 + 2 = 3, and C3 puts it on the last mora of the number.
    std::string_view joiningRule;
};

constexpr Counter Counters[] = {
    {"月", "ガツ", "F4@2"},
    {"日", "ニチ", "C3"},
    {"時", "ジ", "C3"},
    {"分", "フン", "C3"},
    {"人", "ニン", "C3"},
    {"名", "メー", "C3"},
    {"本", "ホン", "C3"},
    {"行", "ギョー", "C3"},
    {"つ", "ツ", "C3"},
};

/// Whole numbers with a native name. The name covers the counter's first character.
struct NativeName {
    std::string_view number;
    // Separated by spaces, for IsAmong.
    std::string_view counters;
    std::string_view numberReading;
    std::string_view counterReading;
    // Counted across both readings: 2 in ヒトリ is the ト.
    int accent;
};

// Kept out of the table below because it holds only after a month. Elsewhere 一日 finds no native
// name.
constexpr NativeName FirstOfMonth = {"一", "日", "ツイ", "タチ", 4};
constexpr NativeName NativeNames[] = {
    {"一", "人", "ヒト", "リ", 2},
    {"二", "人", "フタ", "リ", 3},
    {"二", "日 日間 日目", "フツ", "カ", 0},
    {"三", "日 日間 日目", "ミッ", "カ", 0},
    {"四", "日 日間 日目", "ヨッ", "カ", 0},
    {"五", "日 日間 日目", "イツ", "カ", 0},
    {"六", "日 日間 日目", "ムイ", "カ", 0},
    {"七", "日 日間 日目", "ナノ", "カ", 0},
    {"八", "日 日間 日目", "ヨー", "カ", 0},
    {"九", "日 日間 日目", "ココノ", "カ", 0},
    {"十", "日 日間 日目", "トー", "カ", 0},
    {"十四", "日 日間 日目", "ジューヨッ", "カ", 1},
    {"二十", "日 日間 日目", "ハツ", "カ", 0},
    {"二十四", "日 日間 日目", "ニジューヨッ", "カ", 1},
    {"一", "つ", "ヒト", "ツ", 2},
    {"二", "つ", "フタ", "ツ", 3},
    {"三", "つ", "ミッ", "ツ", 3},
    {"四", "つ", "ヨッ", "ツ", 3},
    {"五", "つ", "イツ", "ツ", 2},
    {"六", "つ", "ムッ", "ツ", 3},
    {"七", "つ", "ナナ", "ツ", 2},
    {"八", "つ", "ヤッ", "ツ", 3},
    {"九", "つ", "ココノ", "ツ", 2},
};

/// Last numerals that have another reading before some counters.
struct Variant {
    // Compared with the last numeral alone, so the entry for 四 also serves 十四年.
    std::string_view numeral;
    std::string_view counters;
    std::string_view reading;
};

constexpr Variant Variants[] = {
    {"四", "月", "シ"},
    {"四", "年 年間 年度 年生 円 時 時間 時半 人", "ヨ"},
    {"七", "月 時 時半", "シチ"},
    {"九", "月 時 時間 時半", "ク"},
};

/// Counters whose first consonant changes after "ン".
struct Voicing {
    // None of these is also clipped by NumeralsClippedBy, so a counter's consonant is not changed
    // twice.
    std::string_view numerals;
    std::string_view counters;
    std::string_view consonant;
};

constexpr Voicing Voicings[] = {
    {"三 千 万 何", "本 杯 匹", "b"},
    {"三 何", "百", "by"},
    {"三 何", "千", "z"},
    {"三 何", "階 軒", "g"},
    {"三 四 千 万 何", "分 分間 発 泊 歩 編 品", "p"},
};

bool IsLoanWord(const Morpheme& counter)
{
    const char32_t first = DecodeUtf8(counter.surface).front();
    // カ月 is written with katakana but treated as native. The second range begins at the full-width
    // forms, such as ％. The surface must not be empty.
    return (first >= U'ァ' && first <= U'ヴ' && !counter.surface.starts_with("カ月")) || first >= U'！';
}

/// The numerals that end in "ッ" before the counter.
std::string_view NumeralsClippedBy(const Morpheme& counter)
{
    // Judged by the current reading, so UseCounterReading must have run before.
    const std::string_view consonant = counter.moras.front().consonant.symbol;
    const bool isSibilantOrT = IsAmong(consonant, "s sh t ch ts");
    // Before a loan word 十 is the only numeral that is clipped, and 一 and 八 stay whole.
    if (IsLoanWord(counter))
        return isSibilantOrT || IsAmong(consonant, "k ky p") ? "十" : "";
    // For ロッピャク and ハッピャク. The change in 三百 comes from Voicings instead.
    if (counter.surface == "百")
        return "六 八";
    if (isSibilantOrT)
        return "一 八 十";
    return IsAmong(consonant, "k ky h hy f") ? "一 六 八 十 百" : "";
}

void ChangeSounds(Morpheme& numeral, Morpheme& counter)
{
    for (const Variant& variant : Variants) {
        if (numeral.surface == variant.numeral && IsAmong(counter.surface, variant.counters))
            numeral.moras = SplitMoras(variant.reading);
    }

    Mora& first = counter.moras.front();
    for (const Voicing& voicing : Voicings) {
        if (IsAmong(numeral.surface, voicing.numerals) && IsAmong(counter.surface, voicing.counters))
            first = WithConsonant(first, voicing.consonant);
    }

    if (IsAmong(numeral.surface, NumeralsClippedBy(counter))) {
        // 六本 turns from ロクホン into ロッポン: the last mora of the numeral is replaced, and h becomes p
        // after it. Counters in k, s or t keep their consonant.
        numeral.moras.back() = SplitMoras("ッ").front();
        if (IsAmong(first.consonant.symbol, "h f hy"))
            first = WithConsonant(first, first.consonant.symbol == "hy" ? "py" : "p");
    }
}

const NativeName* FindNativeName(std::span<const Morpheme> numerals, const Morpheme& counter, bool followsMonth)
{
    // The whole number is compared, so 十一人 is looked up as 十一 and not taken for 一人.
    std::string number;
    for (const Morpheme& numeral : numerals)
        number += numeral.surface;
    const auto matches
        = [&](const NativeName& name) { return name.number == number && IsAmong(counter.surface, name.counters); };

    if (followsMonth && matches(FirstOfMonth))
        return &FirstOfMonth;
    const auto found = std::ranges::find_if(NativeNames, matches);
    return found == std::end(NativeNames) ? nullptr : found;
}

void UseNativeName(const NativeName& name, std::span<Morpheme> numerals, Morpheme& counter)
{
    // The first numeral carries the whole number. The others stay without moras, and AssignAccents
    // passes over them.
    for (Morpheme& numeral : numerals)
        numeral.moras.clear();
    numerals.front().moras = SplitMoras(name.numberReading);
    numerals.front().accent = name.accent;

    // The table's reading covers just 日, so the rest is added here: 二日間 becomes フツ and カカン.
    const std::string_view rest = counter.surface == "日間" ? "カン" : counter.surface == "日目" ? "メ" : "";
    counter.moras = SplitMoras(std::string(name.counterReading).append(rest));
    // JoinedAccent has no case for C5, so a counter that joins leaves the accent of the name as it
    // is.
    counter.joiningRules = "C5";
}

void UseCounterReading(Morpheme& word)
{
    const auto counter = std::ranges::find(Counters, word.surface, &Counter::surface);
    if (counter == std::end(Counters))
        return;
    // Makes the word pass for a counter whatever the dictionary called it, so that ChangeSounds is
    // reached further down.
    word.category = "名詞,接尾,助数詞,";
    word.moras = SplitMoras(counter->reading);
    word.joiningRules = counter->joiningRule;
}

/// 三分の一 is a fraction, not three minutes.
bool StartsFraction(std::span<const Morpheme> words)
{
    return words.size() > 2 && words[0].surface == "分" && words[1].surface == "の" && IsNumeral(words[2]);
}

}

void ApplyCounterReadings(std::vector<Morpheme>& morphemes)
{
    const std::span all(morphemes);
    // Where the run of numerals before the current word begins. For 十, 四, 日 it is still 0 at 日, so
    // both numerals are looked up together.
    std::size_t numberStart = 0;
    for (std::size_t index = 1; index < all.size(); ++index) {
        Morpheme& previous = all[index - 1];
        Morpheme& word = all[index];
        if (!IsNumeral(previous)) {
            numberStart = index;
            continue;
        }
        // Tested before UseCounterReading, which would read 分 as フン.
        if (StartsFraction(all.subspan(index))) {
            word.moras = SplitMoras("ブン");
            continue;
        }

        UseCounterReading(word);
        const auto numerals = all.subspan(numberStart, index - numberStart);
        const std::string_view before = numberStart > 0 ? all[numberStart - 1].surface : std::string_view();
        // These are numerals themselves, yet change like counters when joined to the one before: 三
        // and 百 give サンビャク. An unset joinsPrevious counts as not joined.
        const bool isUnit = IsNumeral(word) && IsAmong(word.surface, "百 千 兆") && word.joinsPrevious.value_or(false);
        // The 5 of "1.5人" is no whole number.
        const NativeName* name = before == "点" ? nullptr : FindNativeName(numerals, word, before.ends_with("月"));
        if (name)
            UseNativeName(*name, numerals, word);
        else if (word.IsSpoken() && (isUnit || word.Is("名詞,接尾,助数詞")))
            ChangeSounds(previous, word);
    }
}

}

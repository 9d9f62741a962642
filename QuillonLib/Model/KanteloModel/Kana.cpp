/*
 * Splits katakana into morae, gives the phonemes of a mora and turns hiragana into katakana. All
 * of this rests on one lookup table, built from the rows below on first use and not changed
 * afterwards. Text is walked as UTF-32, so that one element is one character, and each piece is
 * turned back into a String for the lookup. Unknown characters pass through SplitMoras as they
 * are; it is MoraToPhonemes and the `isReading` flag that report them.
 */
#include "QuillonLib/Model/KanteloModel/Kana.h"

#include "ZorlinCore/Text/Unicode.h"

#include <unordered_map>

namespace Quillon::KanteloModel {

using namespace Zorlin;

namespace {

constexpr char32_t LongVowelMark = U'ー';
// ッ is left out because it is a mora of its own. ヵ and ヶ are not here either, so they too begin a
// new mora.
constexpr std::u32string_view SmallKana = U"ァィゥェォャュョヮ";

struct Pronunciation {
    StringRef Consonant;
    StringRef Vowel;
};

/// The morae of one consonant, in the order of Vowels.
struct KanaRow {
    StringRef Consonant;
    std::array<StringRef, 5> Moras;
};

// The columns of KanaRows and the string in getLengthening follow this same order, so the three
// must change together.
constexpr std::array<StringRef, 5> Vowels = {"a", "i", "u", "e", "o"};

// An empty text, or a column left off at the end as in the row of クヮ, means that there is no such
// mora. Rows may share a consonant to cover other spellings: ジ and ヂ both give "j" and "i". If a
// text stood in two rows, the later one would win.
constexpr KanaRow KanaRows[] = {
    {"", {"ア", "イ", "ウ", "エ", "オ"}},
    {"", {"ァ", "ィ", "ゥ", "ェ", "ォ"}},
    {"", {"", "ヰ", "", "ヱ", "ヲ"}},
    {"k", {"カ", "キ", "ク", "ケ", "コ"}},
    {"k", {"ヵ", "", "", "ヶ", ""}},
    {"ky", {"キャ", "キィ", "キュ", "キェ", "キョ"}},
    {"kw", {"クァ", "クィ", "クゥ", "クェ", "クォ"}},
    {"kw", {"クヮ"}},
    {"g", {"ガ", "ギ", "グ", "ゲ", "ゴ"}},
    {"gy", {"ギャ", "ギィ", "ギュ", "ギェ", "ギョ"}},
    {"gw", {"グァ", "グィ", "グゥ", "グェ", "グォ"}},
    {"gw", {"グヮ"}},
    {"s", {"サ", "スィ", "ス", "セ", "ソ"}},
    {"s", {"", "シィ"}},
    {"sh", {"シャ", "シ", "シュ", "シェ", "ショ"}},
    {"z", {"ザ", "ズィ", "ズ", "ゼ", "ゾ"}},
    {"z", {"ヅァ", "ヅィ", "ヅ", "ヅェ", "ヅォ"}},
    {"j", {"ジャ", "ジ", "ジュ", "ジェ", "ジョ"}},
    {"j", {"ヂャ", "ヂ", "ヂュ", "ヂェ", "ヂョ"}},
    {"t", {"タ", "ティ", "トゥ", "テ", "ト"}},
    {"ty", {"テャ", "", "テュ", "テェ", "テョ"}},
    {"ch", {"チャ", "チ", "チュ", "チェ", "チョ"}},
    {"ts", {"ツァ", "ツィ", "ツ", "ツェ", "ツォ"}},
    {"d", {"ダ", "ディ", "ドゥ", "デ", "ド"}},
    {"dy", {"デャ", "", "デュ", "デェ", "デョ"}},
    {"n", {"ナ", "ニ", "ヌ", "ネ", "ノ"}},
    {"ny", {"ニャ", "ニィ", "ニュ", "ニェ", "ニョ"}},
    {"h", {"ハ", "ヒ", "ホゥ", "ヘ", "ホ"}},
    {"hy", {"ヒャ", "ヒィ", "ヒュ", "ヒェ", "ヒョ"}},
    {"hy", {"フャ", "", "フュ", "", "フョ"}},
    {"f", {"ファ", "フィ", "フ", "フェ", "フォ"}},
    {"b", {"バ", "ビ", "ブ", "ベ", "ボ"}},
    {"by", {"ビャ", "ビィ", "ビュ", "ビェ", "ビョ"}},
    {"by", {"ヴャ", "", "ヴュ", "", "ヴョ"}},
    {"p", {"パ", "ピ", "プ", "ペ", "ポ"}},
    {"py", {"ピャ", "ピィ", "ピュ", "ピェ", "ピョ"}},
    {"m", {"マ", "ミ", "ム", "メ", "モ"}},
    {"my", {"ミャ", "ミィ", "ミュ", "ミェ", "ミョ"}},
    {"y", {"ヤ", "イィ", "ユ", "イェ", "ヨ"}},
    {"y", {"ャ", "", "ュ", "", "ョ"}},
    {"r", {"ラ", "リ", "ル", "レ", "ロ"}},
    {"ry", {"リャ", "リィ", "リュ", "リェ", "リョ"}},
    {"w", {"ワ", "ウィ", "ウゥ", "ウェ", "ウォ"}},
    {"w", {"ヮ"}},
    {"w", {"ウァ"}},
    {"v", {"ヴァ", "ヴィ", "ヴ", "ヴェ", "ヴォ"}},
    {"v", {"ヷ", "ヸ", "", "ヹ", "ヺ"}},
};

const Pronunciation* findPronunciation(StringRef mora)
{
    static const auto table = [] {
        std::unordered_map<StringRef, Pronunciation> moras{
            {"ン", {"", "N"}}, {"ッ", {"", "cl"}}, {"sil", {"", "sil"}}, {"pau", {"", "pau"}}};
        for (const KanaRow& row : KanaRows) {
            for (std::size_t i = 0; i < Vowels.size(); ++i) {
                if (!row.Moras[i].IsEmpty())
                    moras[row.Moras[i]] = {row.Consonant, Vowels[i]};
            }
        }
        return moras;
    }();

    // The table stays as it is once built, so the returned pointer remains valid after the call.
    const auto found = table.find(mora);
    return found == table.end() ? nullptr : &found->second;
}

String toText(char32_t character)
{
    return String::FromUtf32({&character, 1});
}

// What a long-vowel mark after the character stands for.
char32_t getLengthening(char32_t character)
{
    const Pronunciation* pronunciation = findPronunciation(toText(character));
    // After a character that the table does not know, the mark is kept as it is.
    if (!pronunciation)
        return LongVowelMark;
    const auto vowel = std::ranges::find(Vowels, pronunciation->Vowel);
    // カ has the vowel "a", so its mark becomes ア. ン and ッ have names that are not in Vowels and
    // are repeated instead, so ンー becomes ンン.
    return vowel == Vowels.end() ? character : U"アイウエオ"[vowel - Vowels.begin()];
}

}

List<String> SplitMoras(StringRef katakana)
{
    std::u32string characters;
    if (!ConvertUtf8ToUtf32(katakana, characters))
        return {};

    List<String> moras;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        // Written back in place so that a second mark finds a vowel before it: カーー gives カ, ア, ア.
        // After a small kana the row of that kana alone decides, so キャー gives キャ, ア.
        if (i > 0 && characters[i] == LongVowelMark)
            characters[i] = getLengthening(characters[i - 1]);
        // A small kana at the very start has no mora to join, so it begins one; `moras` would
        // still be empty there.
        if (i > 0 && SmallKana.find(characters[i]) != SmallKana.npos)
            moras.back() += toText(characters[i]);
        else
            moras.Add(toText(characters[i]));
    }
    return moras;
}

bool MoraToPhonemes(StringRef mora, List<String>& phonemes)
{
    const Pronunciation* pronunciation = findPronunciation(mora);
    if (!pronunciation)
        return false;
    // キャ adds "ky" and "a", while ア adds only "a" and ン only "N".
    if (!pronunciation->Consonant.IsEmpty())
        phonemes.Add(pronunciation->Consonant);
    phonemes.Add(pronunciation->Vowel);
    return true;
}

String ToKatakanaReading(StringRef text, bool& isReading)
{
    std::u32string characters;
    isReading = ConvertUtf8ToUtf32(text, characters);
    for (char32_t& character : characters) {
        // Both scripts have these characters in the same order at a fixed distance, so ぁ to ゖ land
        // on ァ to ヶ.
        if (character >= U'ぁ' && character <= U'ゖ')
            character += U'ァ' - U'ぁ';
        // Single characters are looked up here, so the texts "sil" and "pau" do not count as
        // readings although the table holds them.
        if (character != LongVowelMark && !findPronunciation(toText(character)))
            isReading = false;
    }
    return String::FromUtf32(characters);
}

}

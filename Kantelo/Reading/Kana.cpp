/*
 * Turns kana into moras and back by means of a single table of sounds. The table is expanded once
 * into a list, which is searched by spelling through a map and by sound from front to back.
 * SplitMoras uses both searches, WithConsonant only the one by sound. Callers get copies, so
 * changing a mora leaves the table as it was.
 */
#include "Kantelo/Reading/Kana.h"

#include "Kantelo/Reading/Unicode.h"

#include <array>
#include <map>

namespace Kantelo {

namespace {

// The order fixes the columns of `Rows`: the third kana of a row is the one with "u".
constexpr std::array<std::string_view, 5> Vowels = {"a", "i", "u", "e", "o"};

// An empty string marks a vowel for which the row has no kana.
struct Row {
    std::string_view consonant;
    std::array<std::string_view, Vowels.size()> kana;
};

// A sound's usual spelling comes before its rarer ones.
constexpr Row Rows[] = {
    {"", {"ア", "イ", "ウ", "エ", "オ"}},
    {"k", {"カ", "キ", "ク", "ケ", "コ"}},
    {"g", {"ガ", "ギ", "グ", "ゲ", "ゴ"}},
    {"s", {"サ", "スィ", "ス", "セ", "ソ"}},
    {"z", {"ザ", "ズィ", "ズ", "ゼ", "ゾ"}},
    {"sh", {"シャ", "シ", "シュ", "シェ", "ショ"}},
    {"j", {"ジャ", "ジ", "ジュ", "ジェ", "ジョ"}},
    {"t", {"タ", "ティ", "トゥ", "テ", "ト"}},
    {"d", {"ダ", "ディ", "ドゥ", "デ", "ド"}},
    {"ch", {"チャ", "チ", "チュ", "チェ", "チョ"}},
    {"ts", {"ツァ", "ツィ", "ツ", "ツェ", "ツォ"}},
    {"n", {"ナ", "ニ", "ヌ", "ネ", "ノ"}},
    {"h", {"ハ", "ヒ", "", "ヘ", "ホ"}},
    {"f", {"ファ", "フィ", "フ", "フェ", "フォ"}},
    {"b", {"バ", "ビ", "ブ", "ベ", "ボ"}},
    {"p", {"パ", "ピ", "プ", "ペ", "ポ"}},
    {"m", {"マ", "ミ", "ム", "メ", "モ"}},
    {"y", {"ヤ", "", "ユ", "イェ", "ヨ"}},
    {"r", {"ラ", "リ", "ル", "レ", "ロ"}},
    {"w", {"ワ", "ウィ", "", "ウェ", "ウォ"}},
    {"v", {"ヴァ", "ヴィ", "ヴ", "ヴェ", "ヴォ"}},
    {"ky", {"キャ", "", "キュ", "キェ", "キョ"}},
    {"gy", {"ギャ", "", "ギュ", "ギェ", "ギョ"}},
    {"ty", {"テャ", "", "テュ", "", "テョ"}},
    {"dy", {"デャ", "", "デュ", "", "デョ"}},
    {"ny", {"ニャ", "", "ニュ", "ニェ", "ニョ"}},
    {"hy", {"ヒャ", "", "ヒュ", "ヒェ", "ヒョ"}},
    {"by", {"ビャ", "", "ビュ", "ビェ", "ビョ"}},
    {"py", {"ピャ", "", "ピュ", "ピェ", "ピョ"}},
    {"my", {"ミャ", "", "ミュ", "ミェ", "ミョ"}},
    {"ry", {"リャ", "", "リュ", "リェ", "リョ"}},
    {"kw", {"クァ", "クィ", "", "クェ", "クォ"}},
    {"gw", {"グァ", "グィ", "", "グェ", "グォ"}},
    {"", {"ァ", "ィ", "ゥ", "ェ", "ォ"}},
    {"", {"", "ヰ", "", "ヱ", "ヲ"}},
    {"k", {"ヵ", "", "", "ヶ", ""}},
    {"z", {"", "", "ヅ", "", ""}},
    {"j", {"ヂャ", "ヂ", "ヂュ", "ヂェ", "ヂョ"}},
    {"y", {"ャ", "", "ュ", "", "ョ"}},
    {"w", {"ヮ", "", "", "", ""}},
    {"hy", {"フャ", "", "フュ", "", "フョ"}},
    {"by", {"ヴャ", "", "ヴュ", "", "ヴョ"}},
    {"kw", {"クヮ", "", "", "", ""}},
    {"gw", {"グヮ", "", "", "", ""}},
};

using MoraList = std::vector<Mora>;

// The symbols are stored as views, so both arguments must outlive every copy of the mora. String
// literals do.
Mora MakeMora(std::string_view text, std::string_view consonant, std::string_view vowel)
{
    Mora mora;
    mora.text = text;
    mora.consonant.symbol = consonant;
    mora.vowel.symbol = vowel;
    return mora;
}

// Built on the first call and never changed afterwards, which keeps the pointers held by the index
// and returned by the searches valid.
const MoraList& AllMoras()
{
    static const MoraList moras = [] {
        MoraList list = {MakeMora("ン", "", "N"), MakeMora("ッ", "", "cl")};
        for (const Row& row : Rows) {
            for (std::size_t column = 0; column < Vowels.size(); ++column) {
                if (!row.kana[column].empty())
                    list.push_back(MakeMora(row.kana[column], row.consonant, Vowels[column]));
            }
        }
        return list;
    }();
    return moras;
}

const Mora* FindBySpelling(std::u32string_view kana)
{
    // The transparent comparison `std::less<>` lets a view be looked up without building a string.
    static const auto index = [] {
        std::map<std::u32string, const Mora*, std::less<>> map;
        for (const Mora& mora : AllMoras())
            map.emplace(DecodeUtf8(mora.text), &mora);
        return map;
    }();
    const auto found = index.find(kana);
    return found == index.end() ? nullptr : found->second;
}

// The first match wins, so the order of the rows matters: "z" with "u" is ズ and not ヅ. An empty
// consonant with "N" finds ン.
const Mora* FindBySound(std::string_view consonant, std::string_view vowel)
{
    for (const Mora& mora : AllMoras()) {
        if (mora.consonant.symbol == consonant && mora.vowel.symbol == vowel)
            return &mora;
    }
    return nullptr;
}

std::u32string ToKatakana(std::u32string text)
{
    for (char32_t& character : text) {
        // Both kana blocks have the same order, so one distance converts them all: か becomes カ.
        // "ー" and "’" lie outside the range and stay.
        if (character >= U'ぁ' && character <= U'ゖ')
            character += U'ァ' - U'ぁ';
    }
    return text;
}

}

std::vector<Mora> SplitMoras(std::string_view reading, std::string_view vowelBefore)
{
    const std::u32string text = ToKatakana(DecodeUtf8(reading));
    std::vector<Mora> moras;
    for (std::size_t index = 0; index < text.size(); ++index) {
        // Two characters are tried before one: "キャク" gives キャ, then ク, whereas "カキ" matches no
        // pair and gives カ first. At the last character the substring holds just that one, and the
        // extra step merely ends the loop.
        const Mora* mora = FindBySpelling(text.substr(index, 2));
        if (mora)
            ++index;
        else if (text[index] == U'ー')
            mora = FindBySound("", moras.empty() ? vowelBefore : moras.back().vowel.symbol);
        else if (text[index] == U'’' && !moras.empty())
            moras.back().devoiced = true;
        else
            mora = FindBySpelling(text.substr(index, 1));

        // Still null after a devoicing mark, an unknown character, or a "ー" with no vowel before
        // it. "コー" becomes コ and オ, so the long mark itself does not survive in the moras.
        if (mora)
            moras.push_back(*mora);
    }
    return moras;
}

Mora WithConsonant(const Mora& mora, std::string_view consonant)
{
    // The table has no "h" with "u", for example, so フ asked for with "h" stays フ.
    const Mora* found = FindBySound(consonant, mora.vowel.symbol);
    return found ? *found : mora;
}

// The empty text makes a pause vanish from ReadingOf, and "pau" takes the vowel's place.
Mora MakePause(Pause pause)
{
    Mora mora = MakeMora("", "", "pau");
    mora.pause = pause;
    return mora;
}

std::string ReadingOf(const std::vector<Mora>& moras)
{
    std::string reading;
    for (const Mora& mora : moras)
        reading += mora.text;
    return reading;
}

}

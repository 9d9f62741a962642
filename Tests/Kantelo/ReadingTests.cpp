/*
 * Tests how text becomes moras, with their readings, accents and devoicing, and how a user's edits
 * are laid over them. Read parses a text with one shared dictionary, and Spell flattens the tokens
 * into a string by asking a callback about each mora, which most tests compare with a table. A
 * random test checks instead that the tokens tile the typed text. The edit tests change the tokens
 * between Read and Spell.
 */
#include "Kantelo/Prosody/Edits.h"
#include "Kantelo/Prosody/Sentence.h"
#include "Kantelo/Reading/Reader.h"
#include "Kantelo/Reading/Unicode.h"

#include <gmock/gmock.h>

#include <random>

namespace Kantelo {
namespace {

using Cases = std::initializer_list<std::pair<const char*, const char*>>;

std::vector<Token> Read(std::string_view text)
{
    // Built at the first call and shared by the later ones, so the thousands of random texts do
    // not each construct a dictionary.
    static const Dictionary dictionary;
    return ReadText(dictionary, text);
}

// Token boundaries leave no trace in the result, and a pause becomes "_" without spell being
// asked.
template <typename Function>
std::string Spell(const std::vector<Token>& tokens, Function spell)
{
    std::string result;
    for (const Token& token : tokens) {
        for (const Mora& mora : token.moras)
            result += mora.IsPause() ? "_" : spell(mora);
    }
    return result;
}

std::string Reading(std::string_view text)
{
    return Spell(Read(text), [](const Mora& mora) { return mora.text; });
}

TEST(Reading, SaysNumbersWithTheirCounters)
{
    for (const auto& [text, reading] : Cases{
             {"2026年", "ニセンニジュウロクネン"},
             {"3.5%", "サンテンゴパアセント"},
             {"1,200円", "センニヒャクエン"},
             {"１，２００円", "センニヒャクエン"},
             {"0.25", "レエテンニイゴ"},
             {"-1.5", "マイナスイッテンゴ"},
             {"4月-6月", "シガツ_ロクガツ"},
             {"￥1,004と$5", "センヨエントゴドル"},
             {"3600", "サンゼンロッピャク"},
             {"八百三十", "ハッピャクサンジュウ"},
             {"100010000", "イチオクイチマン"},
             {"10001000", "イッセンマンセン"},
             {"100000000000", "イッセンオク"},
             {"1兆円", "イッチョオエン"},
             {"007", "ゼロゼロナナ"},
             {"1,2", "イチ_ニ"},
             {"1本3本6回", "イッポンサンボンロッカイ"},
             {"4月1日9時10分", "シガツツイタチクジジュップン"},
             {"20日と21日", "ハツカトニジュウイチニチ"},
             {"2人と12人と4人", "フタリトジュウニニントヨニン"},
             {"3つ", "ミッツ"},
             {"3分の1", "サンブンノイチ"},
         })
        EXPECT_EQ(Reading(text), reading) << text;
}

TEST(Reading, SoundsOutWhatTheDictionaryLacks)
{
    for (const auto& [text, reading] : Cases{
             {"XyZq", "エックスワイゼットキュウ"},
             {"ｶﾞｲﾄﾞ", "ガイド"},
             {"か\u3099っこう", "ガッコオ"},
             {"行こう", "イコオ"},
             {"「はい」。。いいえ", "ハイ_イイエ"},
             {"😀", ""},
         })
        EXPECT_EQ(Reading(text), reading) << text;
}

TEST(Reading, JoinsAccentPhrasesByTheDictionarysRules)
{
    // A bar opens an accent phrase, H is a high mora and L a low one: 箸が with "|HLL" is one phrase
    // that falls after its first mora.
    for (const auto& [text, pattern] : Cases{
             {"箸が", "|HLL"},
             {"橋が", "|LHL"},
             {"端が", "|LHH"},
             {"音声合成", "|LHHHHLLL"},
             {"食べます", "|LHHL"},
             {"桜です", "|LHHHL"},
             {"青い空を、見る", "|LHL|HLL_|HL"},
             {"ありがとうございます", "|LHLLL|LHHHL"},
         }) {
        const auto spell
            = [](const Mora& mora) { return std::string(mora.startsPhrase ? "|" : "") + (mora.high ? "H" : "L"); };
        EXPECT_EQ(Spell(Read(text), spell), pattern) << text;
    }
}

TEST(Reading, DevoicesBetweenVoicelessConsonantsButNotInAQuestion)
{
    for (const auto& [text, devoiced] : Cases{{"明日です。", "シス"}, {"明日です？", "シ"}, {"水", ""}}) {
        std::vector<Token> tokens = Read(text);
        BuildSentences(tokens);
        std::string found = Spell(tokens, [](const Mora& mora) { return mora.devoiced ? mora.text : ""; });
        // Spell writes "_" for a pause whatever the callback returns, so it is taken out before
        // comparing.
        std::erase(found, '_');
        EXPECT_EQ(found, devoiced) << text;
    }
}

TEST(Reading, TokensCoverAnyTextAsTyped)
{
    const std::u32string alphabet
        = U"0019,.-$日月人分の本百万あっんゃーァｶﾞ\u3099\uFE0F aZ。？「\n\t㈱①½😀彁’" + std::u32string(1, 0);
    // The fixed seed gives the same texts in each run, of 0 to 11 characters.
    std::mt19937 random(1);
    for (int round = 0; round < 3000; ++round) {
        std::u32string characters(random() % 12, 0);
        for (char32_t& character : characters)
            character = alphabet[random() % alphabet.size()];
        const std::string text = EncodeUtf8(characters);

        std::string joined;
        for (const Token& token : Read(text)) {
            // joined still ends where this token must begin, so a gap or an overlap fails. After a
            // first token 人 of three bytes, the next must begin at byte 3 and code point 1.
            ASSERT_EQ(token.bytes, (Range{joined.size(), joined.size() + token.text.size()})) << text;
            ASSERT_EQ(token.codePoints.begin, DecodeUtf8(joined).size()) << text;
            joined += token.text;
            ASSERT_EQ(token.codePoints.end, DecodeUtf8(joined).size()) << text;
        }
        ASSERT_EQ(joined, text);
    }
}

TEST(Edits, FollowTheirWordsThroughAChangedText)
{
    const auto retyped = [](const char* word, const char* mora) { return TokenEdit{word, true, {{mora}}}; };
    const std::vector<TokenEdit> edits
        = {retyped("鳥", "ア"), {"と"}, retyped("犬", "イ"), {"と"}, retyped("犬", "ウ"), {"だ"}};

    // The two 犬 take イ and ウ in their order, while 鳥, which stood first in the edits and now
    // stands last, keeps its dictionary reading トリ.
    std::vector<Token> tokens = Read("猫と犬と犬と鳥");
    EXPECT_TRUE(ApplyEdits(tokens, edits));
    EXPECT_EQ(Spell(tokens, [](const Mora& mora) { return mora.text; }), "ネコトイトウトトリ");
}

TEST(Edits, TakeAnAccentOnlyWhereTheUserSetIt)
{
    std::vector<Token> tokens = Read("桜");
    // Only ラ has its last flag set, so it alone takes the edit's accent; サ stays low although its
    // edit says high.
    ApplyEdits(tokens, {{"桜", false, {{"サ", true, false}, {"ク", false, false}, {"ラ", false, true}}}});
    EXPECT_EQ(Spell(tokens, [](const Mora& mora) { return mora.high ? "H" : "L"; }), "LHL");
}

}
}

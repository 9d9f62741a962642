// A block's edits read as the list of tokens that they stand for, whether each word is the block's own or read from
// a prediction.
#include "QuillonLib/Model/QlnScript.h"
#include "QuillonLib/Model/QlnValueRanges.h"
#include "Tests/QuillonLib/Model/ModelTest.h"

namespace Quillon {

namespace {

using KanteloModel::TokenEdits;
using KanteloModel::TokenInfo;

class TokenEditsTest : public ModelTest {
protected:
    // The edits of three words as a saved project holds them: the first and last as predicted, the middle one changed.
    static List<TokenInfo> savedEdits()
    {
        List<TokenInfo> tokens = TokenInfo::ListFromValue(CreateTokens("今日:キョウ 雨:アメ だ:ダ"));
        for (TokenInfo& token : tokens)
            token.ClearProsody();
        tokens[1].Syllables[0].Intonation = 0.5f;
        tokens[1].Syllables[0].IsUserAccent = true;
        return tokens;
    }
};

TEST_F(TokenEditsTest, ReadFromAFileTheyAreTheTokensThatItHolds)
{
    const List<TokenInfo> tokens = savedEdits();
    const Value stored = TokenInfo::ListToValue(tokens);
    const TokenEdits edits = TokenEdits::FromValue(stored);
    EXPECT_EQ(edits, tokens);
    EXPECT_EQ(edits.ToValue(), stored);
    EXPECT_EQ(TokenEdits::FromValue(Value::CreateObject({})), TokenEdits());

    // A range beyond the text is read within it, in a word read flat as in one of its own.
    Value damaged = stored;
    damaged[0]["r8"] = Value::CreateArray({-5, 2});
    damaged[1]["r8"] = Value::CreateArray({-5, 2});
    TokenEdits limited = TokenEdits::FromValue(damaged);
    ValueRanges::LimitTokenEdits(limited);
    EXPECT_EQ(limited[0].ByteRange, (TokenInfo::Range{0, 2}));
    EXPECT_EQ(limited[1].ByteRange, (TokenInfo::Range{0, 2}));
    EXPECT_EQ(limited[2], tokens[2]);
}

TEST_F(TokenEditsTest, WordsCopiedFromOtherBlocksStayAsTheyWere)
{
    const auto rainy = AddScript("今日は雨");
    const auto windy = AddScript("風だ");
    Predict(*rainy, "今日:キョウ は:ワ 雨:アメ");
    Predict(*windy, "風:カゼ だ:ダ");
    rainy->SetSyllableIntonation(2, 0, 1);

    TokenEdits copies;
    copies.AddFrom(rainy->EditTokenList, 0);
    copies.AddFrom(rainy->EditTokenList, 2);
    copies.AddFrom(windy->EditTokenList, 0);
    copies.Insert(1, {windy->EditTokenList[1]});
    const List<TokenInfo> expected{
        rainy->EditTokenList[0], windy->EditTokenList[1], rainy->EditTokenList[2], windy->EditTokenList[0]};
    EXPECT_EQ(copies, expected);

    // A new prediction of a block leaves what was copied of it.
    Predict(*rainy, "今日:コンニチ は:ワ 雨:アメ");
    Predict(*windy, "風:フウ だ:ダ");
    EXPECT_EQ(copies, expected);
    EXPECT_EQ(TokenEdits(copies), expected);
    EXPECT_EQ(rainy->EditTokenList[0].GetReading(), "コンニチ");
}

}

}

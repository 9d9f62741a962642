// What a block's prediction holds in memory, counted by the C library's allocator.
#include "Tests/QuillonLib/Model/ModelTest.h"

#include <malloc.h>

namespace Quillon {

namespace {

std::size_t getAllocatedBytes()
{
    return mallinfo2().uordblks;
}

using PredictionMemory = ModelTest;

constexpr int WordCount = 20'000;

// "ああ" for each word, read as two moras of one phoneme each.
String createWords()
{
    String words;
    for (int i = 0; i < WordCount; ++i)
        words += (i == 0 ? "" : " ") + String("ああ:アア");
    return words;
}

// A slide may hold a mebibyte of script, some 170,000 words of two moras of one phoneme each, as "ああ" is read: every
// byte of a word's lists counts many times over. A list of tokens holds some 260 bytes for each such word. Both
// predictions, the one with the user's edits and the one without, are held flat and once, and a word that the user has
// not edited is read from them: whether the block had no edits yet, or those that a saved project brings, which the
// prediction then finds unchanged.
TEST_F(PredictionMemory, APredictionWithoutEditsIsHeldFlatAndOnce)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers' allocators are not the C library's";
#endif
    std::string text;
    for (int i = 0; i < WordCount; ++i)
        text += "ああ";
    const Value tokens = CreateTokens(createWords());
    List<KanteloModel::TokenInfo> saved = KanteloModel::TokenInfo::ListFromValue(tokens);
    for (auto& token : saved)
        token.ClearProsody();

    for (const bool isSaved : {false, true}) {
        SCOPED_TRACE(isSaved ? "saved" : "new");
        const auto script = AddScript(text);
        if (isSaved)
            script->EditTokenList = KanteloModel::TokenEdits::FromValue(KanteloModel::TokenInfo::ListToValue(saved));
        const std::size_t before = getAllocatedBytes();
        script->UpdateTtsTokens(script->StartPrediction(), tokens, tokens, {});
        const std::ptrdiff_t held = getAllocatedBytes() - before;
        ASSERT_EQ(script->EditTokenList.size(), WordCount);
        ASSERT_EQ(script->PredictedTokenList.size(), WordCount);

        // The prediction takes some 95 bytes a word, the edits some 16 more; three lists of tokens took some 790,
        // and a list of tokens for the edits beside a flat prediction some 390. The saved edits, read flat as a
        // prediction is and let go, give back as much.
        constexpr std::ptrdiff_t BytesPerWord = 150;
        EXPECT_LT(held / WordCount, isSaved ? 16 : BytesPerWord);
        RecordProperty(isSaved ? "saved-bytes-per-word" : "bytes-per-word", std::to_string(held / WordCount));

        // What the block holds is what it was told, word for word.
        EXPECT_EQ(script->PredictedTokenList.ToList(), KanteloModel::TokenInfo::ListFromValue(tokens));
        EXPECT_EQ(script->InitialTokenList->ToList(), KanteloModel::TokenInfo::ListFromValue(tokens));
        EXPECT_EQ(script->EditTokenList, saved);
    }
}

// Each word keeps its text and ranges, each mora its text, accent and pitch, each phoneme its symbol and times: some
// 90 bytes for such a word, where an index of each start beside its end, full-width numbers and flags of their own
// took some 126.
TEST_F(PredictionMemory, APredictionHoldsLittleMoreThanItsWordsTell)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers' allocators are not the C library's";
#endif
    const Value tokens = CreateTokens(createWords());
    const std::size_t before = getAllocatedBytes();
    const auto prediction = KanteloModel::TokenPrediction::FromValue(tokens);
    const std::size_t held = getAllocatedBytes() - before;
    ASSERT_EQ(prediction.size(), WordCount);

    constexpr std::size_t BytesPerWord = 100;
    EXPECT_LT(held / WordCount, BytesPerWord);
    RecordProperty("prediction-bytes-per-word", std::to_string(held / WordCount));
    EXPECT_EQ(prediction.ToList(), KanteloModel::TokenInfo::ListFromValue(tokens));
}

}

}

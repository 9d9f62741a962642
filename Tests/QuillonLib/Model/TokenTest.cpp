/*
 * Covers the way from a reading to a block's edits: kana are split into moras and phonemes, tokens
 * are read and written as values, old and new token lists are aligned, and a block carries its
 * edits over to the next prediction. The alignment tests use strings whose characters stand for
 * tokens and check the steps in order. The prediction tests go through a script: StartPrediction
 * gives the ticket that UpdateTtsTokens must bring back, and later edits work on the tokens that
 * this left.
 */
#include "QuillonLib/Model/KanteloModel/Kana.h"
#include "QuillonLib/Model/TokenAlignment.h"
#include "Tests/QuillonLib/Model/ModelTest.h"

namespace Quillon {

using namespace KanteloModel;

namespace {

// Each byte counts as one token, so the texts passed here have to be plain ASCII.
List<TokenEditOp> align(StringRef from, StringRef to)
{
    return AlignTokenLists(from.size(), to.size(), [&](std::size_t j, std::size_t k) { return from[j] == to[k]; });
}

// A slash follows every reading, so a block without tokens gives an empty text and a word with an
// empty reading still shows.
String getReadings(const QlnScript& script)
{
    String readings;
    for (const TokenInfo& token : script.EditTokenList.ToList())
        readings += token.GetReading() + "/";
    return readings;
}

}

TEST(Kana, SplitsReadingsIntoMorasAndPhonemes)
{
    // A long mark becomes the vowel of the mora before it, and after ン another ン.
    EXPECT_THAT(SplitMoras("キャーーシンーッ"), ElementsAre("キャ", "ア", "ア", "シ", "ン", "ン", "ッ"));
    // With nothing before it to lengthen, or after a character that is no kana, the mark stays as
    // it is.
    EXPECT_THAT(SplitMoras("ーァxー"), ElementsAre("ーァ", "x", "ー"));
    // One broken UTF-8 byte voids the whole text, the good kana before it included.
    EXPECT_THAT(SplitMoras("ア\xFF"), IsEmpty());

    // MoraToPhonemes adds to the list that it is given, so one list collects the whole row. The
    // refused 漢 must leave nothing in it.
    List<String> phonemes;
    for (const String& mora : SplitMoras("シチツフヂヅヲンッティドゥヴァウィクヮデュイェリョ"))
        EXPECT_TRUE(MoraToPhonemes(mora, phonemes)) << mora;
    EXPECT_TRUE(MoraToPhonemes("pau", phonemes));
    EXPECT_FALSE(MoraToPhonemes("漢", phonemes));
    EXPECT_EQ(String::Join(phonemes, " "), "sh i ch i ts u f u j i z u o N cl t i d u v a w i kw a dy u y e ry o pau");
}

TEST(Kana, EveryKanaIsAReadingAndNothingElseIs)
{
    // The long mark belongs to both scripts and must come through unchanged.
    std::u32string hiragana = U"ー", katakana = U"ー";
    // Hiragana and katakana lie in the same order in Unicode, so one offset reaches both letters
    // of a pair, from ぁ to ゖ.
    for (char32_t i = 0; i <= U'ゖ' - U'ぁ'; ++i) {
        hiragana += U'ぁ' + i;
        katakana += U'ァ' + i;
    }
    bool isReading = false;
    EXPECT_EQ(
        ToKatakanaReading(String::FromUtf32(hiragana + katakana), isReading), String::FromUtf32(katakana + katakana));
    EXPECT_TRUE(isReading);
    // One character that is no kana is enough to refuse a text: a Latin letter, a kanji, a space,
    // a middle dot or a broken byte.
    for (const char* text : {"あa", "漢", "ア ", "ア・", "\xFF"}) {
        ToKatakanaReading(text, isReading);
        EXPECT_FALSE(isReading) << text;
    }
}

TEST(TokenInfo, ValueFormHasTheKeysOfTheSpeechProgram)
{
    // The fractions are sums of powers of two, so they come back exactly and the values can be
    // compared as equal.
    const Value value
        = Value::ParseJson(R"({"lang":1,"pe":true,"pos":2,"r32":[3,4],"r8":[5,6],"s":"蚊","syl":[)"
                           R"({"a":8193,"i":0.5,"ig":false,"p":[{"d":0.25,"s":"k","t":1.5}],"s":"カ","u":true}]})");
    EXPECT_EQ(TokenInfo::FromValue(value).ToValue(), value);
    // A range with one number instead of two is read as if it were absent, whereas a wrong type,
    // as in the next lines, throws.
    EXPECT_EQ(TokenInfo::FromValue(Value::ParseJson(R"({"r8":[1]})")), TokenInfo());
    EXPECT_THROW(TokenInfo::FromValue(Value::ParseJson(R"({"pe":1})")), InvalidFormatException);
    EXPECT_THROW(TokenInfo::FromValue(Value::ParseJson(R"({"syl":"カ"})")), InvalidOperationException);
}

TEST(TokenAlignment, BreaksTiesInTheFixedWay)
{
    // Several of these pairs have more than one cheapest way. "AB" to "BA" could keep a letter
    // with one insertion and one deletion, but two replacements are expected; "ABB" to "CAB" could
    // be RRM, but IMMD is expected. Neither more matches nor fewer steps settles every tie, so a
    // change to the algorithm must keep these very results.
    const std::array<const char*, 3> cases[] = {{"", "", ""}, {"", "AB", "II"}, {"AB", "", "DD"}, {"ABC", "AXC", "MRM"},
        {"AB", "ACB", "MIM"}, {"ABC", "AC", "MDM"}, {"BBAB", "B", "MDDD"}, {"ABB", "AAAAA", "MIIRR"},
        {"AB", "BA", "RR"}, {"ABCD", "XYAB", "RRRR"}, {"ABB", "CAB", "IMMD"}};
    for (const auto& [from, to, expected] : cases) {
        String kinds;
        // The letters rely on the order of the enum's values: match, replace, insert, delete.
        for (const TokenEditOp& step : align(from, to))
            kinds += "MRID"[static_cast<int>(step.Kind)];
        EXPECT_EQ(kinds, expected) << from << " to " << to;
    }
}

TEST(TokenAlignment, NamesEveryTokenOnceAndInOrder)
{
    List<String> lists{""};
    // The list grows while it is walked, by index because adding may move its elements. It ends
    // with all texts of up to five letters from A, B and C: 1 + 3 + 9 + 27 + 81 + 243 = 364.
    for (int i = 0; lists[i].size() < 5; ++i) {
        for (const char* token : {"A", "B", "C"})
            lists.Add(lists[i] + token);
    }
    for (const String& from : lists) {
        for (const String& to : lists) {
            std::int64_t nextOld = 0, nextNew = 0;
            for (const TokenEditOp& step : align(from, to)) {
                // The counter moves on only when the step uses a token of that side, so a skipped,
                // repeated or swapped index fails at once.
                ASSERT_EQ(step.OldIndex, step.Kind == TokenEditKind::Insert ? -1 : nextOld++) << from << ">" << to;
                ASSERT_EQ(step.NewIndex, step.Kind == TokenEditKind::Delete ? -1 : nextNew++) << from << ">" << to;
            }
            // Both counters must reach the ends, or tokens at the tail were left out.
            ASSERT_EQ(std::pair(nextOld, nextNew), std::pair(std::ssize(from), std::ssize(to)));
        }
    }
}

// A block may hold some 20,000 words. Pairing its words with those of the next prediction weighed every pair of an old
// and a new word, and held a table of them all, 16 bytes each: 6.4 GB for 20,000.
TEST(TokenAlignment, LongListsAreAlignedInProportionToWhatChanged)
{
    constexpr std::size_t Count = 6'000;
    std::string words;
    // The letters repeat every 26 words, so there are many false partners to match. The X of the
    // changes is a capital and matches none of them.
    for (std::size_t i = 0; i < Count; ++i)
        words += static_cast<char>('a' + i % 26);
    std::string changed = words, twoApart = words, other(Count, 'X'), fewer = words.substr(0, Count / 2);
    changed[Count / 2] = 'X';
    // The later place goes first, because an insertion at 100 would shift it.
    twoApart.insert(Count - 100, "X");
    twoApart.insert(100, "X");
    std::string scattered;
    for (std::size_t i = 0; i < Count; ++i)
        scattered += (i % 500 == 250 ? "X" : "") + words.substr(i, 1);
    struct Case {
        const char* name;
        const std::string& from;
        const std::string& to;
        std::size_t matches;
    };
    const Case cases[] = {{"the same", words, words, Count}, {"one changed", words, changed, Count - 1},
        {"two inserted far apart", words, twoApart, Count}, {"ten inserted all over", words, scattered, Count},
        {"half gone", words, fewer, Count / 2}, {"all changed", words, other, 0}};
    for (const auto& [name, from, to, matches] : cases) {
        SCOPED_TRACE(name);
        // Makes sure that the case is too large for weighing every pair; the smallest here still
        // has 6,000 * 3,000 = 18 million.
        ASSERT_GT(from.size() * to.size(), MaxAlignedPairs);
        std::size_t asked = 0;
        const auto steps = AlignTokenLists(from.size(), to.size(), [&](std::size_t j, std::size_t k) {
            ++asked;
            return from[j] == to[k];
        });
        // For two lists of 6,000 this allows 1.2 million questions where all pairs would be 36
        // million.
        EXPECT_LE(asked, 100 * (from.size() + to.size()));
        std::int64_t nextOld = 0, nextNew = 0;
        for (const TokenEditOp& step : steps) {
            ASSERT_EQ(step.OldIndex, step.Kind == TokenEditKind::Insert ? -1 : nextOld++);
            ASSERT_EQ(step.NewIndex, step.Kind == TokenEditKind::Delete ? -1 : nextNew++);
        }
        EXPECT_EQ(std::pair(nextOld, nextNew), std::pair(std::ssize(from), std::ssize(to)));
        // A cheap alignment that gives up matches would pass the checks above, so the number of
        // words kept is compared as well.
        EXPECT_EQ(std::ranges::count(steps, TokenEditKind::Match, &TokenEditOp::Kind), matches);
    }
}

using Prediction = ModelTest;

TEST_F(Prediction, OnlyTheLatestAnswerCountsAndOnlyOnTheGuiThread)
{
    const auto script = AddScript("雨");
    const Value tokens = CreateTokens("雨:アメ");
    const auto older = script->StartPrediction();
    const auto newer = script->StartPrediction();
    // The older ticket lost its validity when the newer one was drawn, so its answer is dropped
    // without an event. The newer one is refused on the worker but remains valid for the call
    // below.
    script->UpdateTtsTokens(older, tokens, tokens, {});
    EXPECT_THAT([&] { Testing::RunOnWorker([&] { script->UpdateTtsTokens(newer, tokens, tokens, {}); }); },
        ThrowsMessage<std::logic_error>(StrEq("Please call in GUI Thread")));
    EXPECT_EQ(script->PredictState, QlnPredictState::Requested);
    EXPECT_EQ(TakeEvents(), "");

    script->UpdateTtsTokens(newer, tokens, tokens, Value::CreateObject({{"adur", 2.5}}));
    EXPECT_EQ(script->PredictState, QlnPredictState::Predicted);
    EXPECT_EQ(script->VoiceDuration, 2.5);
    EXPECT_EQ(TakeEvents(), "ScriptTtsTokensChanged ScriptDurationChanged");
    EXPECT_EQ(script->GetSyllable(0, 1)->Intonation, 0);
    EXPECT_EQ(script->GetSyllable(0, 1)->GetVowelDuration(), 1);

    Predict(*script, "雨:アメ");
    EXPECT_NEAR(script->VoiceDuration, 0.05 + 3 * 0.25 + 0.8, 1e-6);
    // A text that is only a pause has no voice, so the length falls from 1.6 to 0 although tokens
    // are passed.
    script->SetText("[1s]");
    Predict(*script, "雨:アメ");
    EXPECT_EQ(script->VoiceDuration, 0);
}

TEST_F(Prediction, EditsSurviveWhileTheirWordsDo)
{
    const auto script = AddScript("今日は雨だ");
    Predict(*script, "今日:キョウ は:ワ 雨:アメ だ:ダ");
    script->SetTokenPron(0, "コンニチ");
    script->SetSyllableAccent(2, 0, Syllable::HighAccent);
    script->SetSyllableIntonation(2, 1, -1);
    script->SetSyllableIntonation(3, 0, 1);

    // 大 pushes 雨 from index 2 to 3, and か takes the place of だ. The edits have to move with 雨 and
    // end with だ.
    Value tokens = CreateTokens("今日:キョウ は:ワ 大:オオ 雨:アメ か:カ");
    tokens[3]["pos"] = 7;
    tokens[3]["syl"][1]["a"] = Syllable::LowAccent;
    script->UpdateTtsTokens(script->StartPrediction(), tokens, tokens, {});

    EXPECT_EQ(getReadings(*script), "コンニチ/ワ/オオ/アメ/カ/");
    EXPECT_EQ(script->EditTokenList[3].PartOfSpeech, 7);
    // Edits survive field by field: the first mora keeps the accent set by hand, while the second
    // takes the new prediction's accent and keeps its edited intonation.
    EXPECT_EQ(script->GetSyllable(3, 0)->Accent, Syllable::HighAccent);
    EXPECT_EQ(script->GetSyllable(3, 1)->Accent, Syllable::LowAccent);
    EXPECT_EQ(script->GetSyllable(3, 1)->Intonation, -1);
    EXPECT_EQ(script->GetSyllable(4, 0)->Intonation, 0);

    // Once the edited reading is reset, the word follows the prediction again.
    script->ResetTokenPron(0);
    Predict(*script, "今日:キョウ 雨:アマ");
    EXPECT_EQ(getReadings(*script), "キョウ/アマ/");
}

TEST_F(Prediction, EditsAnnounceOnlyRealChangesAndCanBeUndone)
{
    const auto script = AddScript("傘");
    Predict(*script, "傘:カサ");
    // A copy, since the edits below change the token in place.
    const TokenInfo original = script->EditTokenList[0];
    TakeEvents();

    // Each of these calls sets what is already there or names a mora or token that does not exist,
    // so neither an event nor an outdated prediction may follow.
    script->SetSyllableAccent(0, 0, Syllable::LowAccent);
    script->SetSyllableAccent(0, 2, Syllable::HighAccent);
    script->SetSyllableIntonation(-1, 0, 1);
    script->SetSyllableDuration(0, 0, 1);
    script->SetTokenPron(0, "カサ");
    script->ResetTokenPron(0);
    script->RestoreToken(1, true, {});
    EXPECT_EQ(TakeEvents(), "");
    EXPECT_EQ(script->PredictState, QlnPredictState::Predicted);

    script->SetSyllableDuration(0, 0, 1.5f);
    // A mora's duration is that of its vowel; the consonant keeps its own.
    EXPECT_THAT(script->GetSyllable(0, 0)->Phonemes, ElementsAre(FieldsAre("k", 1, _), FieldsAre("a", 1.5f, _)));
    EXPECT_EQ(script->PredictState, QlnPredictState::Outdated);
    script->SetSyllableAccent(0, 0, Syllable::HighAccent);
    // Undoing must also take back the mark of a user's accent, which is why the last flag is false
    // again.
    script->RestoreSyllableAccent(0, 0, Syllable::LowAccent);
    EXPECT_THAT(*script->GetSyllable(0, 0), FieldsAre("カ", Syllable::LowAccent, 0, false, false, _));

    script->SetTokenPron(0, "サー");
    // The new reading is split into moras with phonemes of their own, and their accents are
    // provisional until a prediction comes.
    EXPECT_THAT(script->EditTokenList[0].Syllables,
        ElementsAre(
            FieldsAre("サ", 8192, 0, true, false, SizeIs(2)), FieldsAre("ア", 8193, 0, true, false, SizeIs(1))));
    // Restoring the saved moras also takes back the longer vowel from before, so the whole token
    // equals the original.
    script->RestoreToken(0, false, original.Syllables);
    EXPECT_EQ(script->EditTokenList[0], original);
    EXPECT_EQ(TakeEvents(),
        "SyllableDurationChanged SyllableAccentChanged SyllableAccentChanged TokenPronChanged TokenPronChanged");
}

TEST_F(Prediction, EditsFollowTheirTextWhenBlocksAreSplitAndJoined)
{
    const auto script = AddScript("赤青白");
    Predict(*script, "赤:アカ 青:アオ 白:シロ");
    script->SetTokenPron(1, "セイ");
    // Offsets and lengths count UTF-8 bytes, three for each of these characters: 0 and 6 cover 赤青,
    // 3 and 3 the 青 alone.
    EXPECT_EQ(getReadings(*script->CreateSubScript(0, 6)), "アカ/セイ/");
    EXPECT_EQ(getReadings(*script->CreateSubScript(3, String::npos)), "セイ/シロ/");

    // The inserted block brings its edited word along, so セイ stands twice.
    script->InsertScript(6, script->CreateSubScript(3, 3));
    EXPECT_EQ(script->Text, "赤青青白");
    EXPECT_EQ(getReadings(*script), "アカ/セイ/セイ/シロ/");

    // Until the next prediction nobody knows where the tokens lie.
    EXPECT_EQ(getReadings(*script->CreateSubScript(0, 6)), "");
}

}

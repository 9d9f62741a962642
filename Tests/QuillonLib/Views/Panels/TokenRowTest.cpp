/*
 * Checks the arithmetic of the token row with literal numbers, without a window or a speech
 * program. The first test builds a row from hand-made tokens and queries its layout. The second
 * calls static functions that turn a point into an accent, an intonation or a duration, and back
 * where an inverse exists.
 */
#include "QuillonLib/Views/Panels/TokenRow.h"

#include <gtest/gtest.h>

using namespace Quillon;
using namespace Zorlin;
using KanteloModel::Syllable;

TEST(TokenRow, GivesEachMoraACellAndAWordWithoutAnyOneToo)
{
    const TokenRow row({
        {.Text = "橋", .ByteRange = {0, 3}, .Syllables = {{.Text = "ハ"}, {.Text = "シ"}}},
        {.Text = "。", .ByteRange = {3, 6}},
    });
    // A margin of 32, then 48 per mora: ハ and シ fill 32 to 128. The full stop has no syllable but
    // still gets one cell, 128 to 176, and the right margin makes 208. An empty row is just the
    // two margins, 64.
    EXPECT_EQ(row.GetTokens()[0].wordRect, (RectF{32, 15, 96, 150}));
    EXPECT_EQ(row.GetTokens()[1].readingRect, (RectF{128, 48, 48, 25}));
    EXPECT_EQ(row.GetWidth(), 208);
    EXPECT_EQ(row.FindSyllableAt({81, 100})->text, "シ");
    EXPECT_EQ(row.FindSyllableAt({150, 100}), nullptr);
    // Byte ranges exclude their end. Offset 3 already belongs to the second token, and 6 lies
    // behind the last one.
    EXPECT_EQ(row.FindWordAtOffset(3), 1);
    EXPECT_EQ(row.FindWordAtOffset(6), TokenRow::NoToken);
    EXPECT_EQ(TokenRow(List<KanteloModel::TokenInfo>()).GetWidth(), 64);
}

TEST(TokenRow, MapsPointsToValues)
{
    EXPECT_EQ(TokenRow::YToAccent(117), Syllable::HighAccent);
    EXPECT_EQ(TokenRow::YToAccent(118), Syllable::LowAccent);
    // The scale is linear around 118, with 22 units for 3: y 107 gives 11 / 22 * 3 = 1.5. Values
    // outside 96 to 140 are clamped, so the way back from y 20 ends at 96.
    for (const auto& [y, intonation] : std::map<float, float>{{20, 3}, {96, 3}, {107, 1.5}, {118, 0}, {160, -3}}) {
        EXPECT_EQ(TokenRow::YToIntonation(y), intonation);
        EXPECT_EQ(TokenRow::IntonationToY(intonation), std::clamp(y, 96.0f, 140.0f));
    }

    const RectF cell{76, 16, 48, 150};
    // The cell's centre is 76 + 24 = 100, and 12 units from it mean normal length. The ratio is
    // distance / 12, held between 0.5 and 2, so a pointer dragged across the centre (-9) still
    // gives 0.5.
    for (const auto& [distance, ratio] : std::map<float, float>{{-9, 0.5}, {6, 0.5}, {12, 1}, {24, 2}, {90, 2}}) {
        EXPECT_EQ(TokenRow::EdgeToDuration(cell, TokenRow::Edge::Left, 100 - distance), ratio);
        EXPECT_EQ(TokenRow::EdgeToDuration(cell, TokenRow::Edge::Right, 100 + distance), ratio);
    }
    // Centred on 100, the bar runs from 88.6 to 111.4. Each grip reaches further outward than
    // inward: 83 still hits the left end, but 92, only 3.4 inside, does not.
    const RectF bar = TokenRow::GetDurationBar(cell, 1);
    EXPECT_FLOAT_EQ(bar.width, 22.8f);
    EXPECT_EQ(TokenRow::HitTestDurationBar(bar, {83, 100}), TokenRow::Edge::Left);
    EXPECT_EQ(TokenRow::HitTestDurationBar(bar, {109, 120}), TokenRow::Edge::Right);
    for (const Vector2 miss : {Vector2{82, 100}, {92, 100}, {108, 100}, {118, 100}, {111, 121}})
        EXPECT_EQ(TokenRow::HitTestDurationBar(bar, miss), std::nullopt) << miss.x;

    for (const auto& [ratio, text] : std::map<float, String>{{0, "-100%"}, {0.5, "-50%"}, {1, "±0%"}, {1.25, "+25%"}})
        EXPECT_EQ(TokenRow::FormatDuration(ratio), text);
}

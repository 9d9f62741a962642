/*
 * Lays a block's words out in one horizontal row, and converts between positions in it and values.
 * The constructor computes the rectangles once and the Find methods search them, so a changed
 * prediction needs a new row. The static methods use no row: they map accents, intonations and
 * durations to coordinates and back, with one set of constants for both directions.
 */
#include "QuillonLib/Views/Panels/TokenRow.h"

#include "QuillonLib/Model/QlnValueRanges.h"

#include <functional>

namespace Quillon {

using namespace Zorlin;
using KanteloModel::Syllable;
using KanteloModel::TokenInfo;

namespace {

constexpr float SideMargin = 32;
constexpr float WordTop = 15;
constexpr float CellTop = 16;
constexpr SizeF CellSize{48, 150};
constexpr float ReadingTop = 48;
constexpr float ReadingHeight = 25;

// The lines of the highest and the lowest pitch.
constexpr float HighY = 96;
constexpr float LowY = 140;
constexpr float MaxIntonation = 3;

constexpr float BarTop = 96;
constexpr float BarHeight = 24;
/// Keeps the longest bars of neighbouring cells apart.
constexpr double BarShrink = 0.95;
constexpr float HandleOutside = 6;
constexpr float HandleInside = 3;
constexpr float MinDuration = ValueRanges::DurationFactor.Minimum;
constexpr float MaxDuration = ValueRanges::DurationFactor.Maximum;

TokenLayout MakeTokenLayout(const TokenInfo& token, int index, float left)
{
    TokenLayout layout{.index = index, .word = token.Text, .bytes = token.ByteRange};
    float right = left;
    for (const Syllable& syllable : token.Syllables) {
        layout.syllables.Add(
            {index, layout.syllables.Count(), syllable.Text.Get(), {right, CellTop, CellSize.width, CellSize.height}});
        right += CellSize.width;
    }
    // A word without syllables still gets the width of one cell, so that it can be pressed; three
    // syllables give 144.
    const float width = std::max(right - left, CellSize.width);
    layout.wordRect = {left, WordTop, width, CellSize.height};
    layout.readingRect = {left, ReadingTop, width, ReadingHeight};
    return layout;
}

}

TokenRow::TokenRow(const List<TokenInfo>& tokens)
{
    float left = SideMargin;
    for (const TokenInfo& token : tokens) {
        m_tokens.Add(MakeTokenLayout(token, m_tokens.Count(), left));
        left = m_tokens.back().wordRect.Right();
    }
    m_width = left + SideMargin;
}

int TokenRow::findToken(const std::function<bool(const TokenLayout&)>& matches) const
{
    const auto found = std::ranges::find_if(m_tokens, matches);
    return found == m_tokens.end() ? NoToken : found->index;
}

int TokenRow::FindWordAt(Vector2 point) const
{
    return findToken([&](const TokenLayout& token) { return token.wordRect.Contains(point); });
}

int TokenRow::FindReadingAt(Vector2 point) const
{
    return findToken([&](const TokenLayout& token) { return token.readingRect.Contains(point); });
}

int TokenRow::FindWordAtOffset(std::int64_t byteOffset) const
{
    // The end is exclusive, so an offset on the border of two adjoining words belongs to the later
    // one.
    return findToken(
        [&](const TokenLayout& token) { return token.bytes.Start <= byteOffset && byteOffset < token.bytes.End; });
}

const SyllableLayout* TokenRow::FindSyllableAt(Vector2 point) const
{
    for (const TokenLayout& token : m_tokens) {
        for (const SyllableLayout& syllable : token.syllables) {
            // The result points into m_tokens, so it must not be used after this row is replaced
            // or destroyed.
            if (syllable.cell.Contains(point))
                return &syllable;
        }
    }
    return nullptr;
}

float TokenRow::AccentToY(int accent)
{
    return accent == Syllable::HighAccent ? HighY : LowY;
}

int TokenRow::YToAccent(float y)
{
    // The border is at 118. Since y grows downwards, the smaller values are the high ones.
    return y < (HighY + LowY) / 2 ? Syllable::HighAccent : Syllable::LowAccent;
}

float TokenRow::IntonationToY(float intonation)
{
    // Clamped first, so that values beyond 3 stay on the outer lines: 0 gives y = 118, while 3 and
    // 5 both give 96.
    const float height = std::clamp(intonation, -MaxIntonation, MaxIntonation) + MaxIntonation;
    return LowY - height / (2 * MaxIntonation) * (LowY - HighY);
}

float TokenRow::YToIntonation(float y)
{
    // Reverses IntonationToY(): y = 129 has a depth of 4.5 and gives -1.5.
    const double depth = (static_cast<double>(y) - HighY) * 2 * MaxIntonation / (LowY - HighY);
    return std::clamp(static_cast<float>(MaxIntonation - depth), -MaxIntonation, MaxIntonation);
}

RectF TokenRow::GetDurationBar(const RectF& cell, float ratio)
{
    const auto width = static_cast<float>(static_cast<double>(ratio) * cell.width / MaxDuration * BarShrink);
    return {cell.Center().x - width / 2, BarTop, width, BarHeight};
}

std::optional<TokenRow::Edge> TokenRow::HitTestDurationBar(const RectF& bar, Vector2 point)
{
    if (!RectF{bar.x - HandleOutside, bar.y, bar.width + 2 * HandleOutside, bar.height}.Contains(point))
        return std::nullopt;
    // The centre divides the bar between its ends, so that the two grips of a very narrow one do
    // not overlap. For a bar from 100 to 130 the grips are 94 to 103 and 127 to 136.
    if (point.x < bar.Center().x)
        return point.x < bar.x + HandleInside ? std::optional(Edge::Left) : std::nullopt;
    return point.x > bar.Right() - HandleInside ? std::optional(Edge::Right) : std::nullopt;
}

float TokenRow::EdgeToDuration(const RectF& cell, Edge edge, float x)
{
    // The bar is centred in its cell, so the distance of either end from the centre gives the
    // whole value.
    const float distance = edge == Edge::Left ? cell.Center().x - x : x - cell.Center().x;
    return std::clamp(distance / (cell.width / 2) * MaxDuration, MinDuration, MaxDuration);
}

String TokenRow::FormatDuration(float ratio)
{
    // Rounded before the test for zero: 0.996 shows as ±0%, and 1.25 as +25%.
    const long perCent = std::lround((ratio - 1) * 100);
    return perCent == 0 ? "±0%" : String::Format("{:+}%", perCent);
}

}

#pragma once

#include "QuillonLib/Model/KanteloModel/TokenInfo.h"
#include "ZorlinCore/Graphics/Geometry.h"

#include <functional>

namespace Quillon {

/// The cell of one mora.
struct SyllableLayout {
    int token = 0;
    int syllable = 0;
    Zorlin::String text;
    Zorlin::RectF cell;
};

/// The cell of one word.
struct TokenLayout {
    int index = 0;
    Zorlin::String word;
    Zorlin::List<SyllableLayout> syllables;
    KanteloModel::TokenInfo::Range bytes; ///< Within the block's text.
    Zorlin::RectF wordRect;
    Zorlin::RectF readingRect;
};

/// The predicted words of a block side by side, and how a mora's values map to places in its cell.
class TokenRow {
public:
    static constexpr int NoToken = -1;

    /// Of the strip that holds the row.
    static constexpr float Height = 188;

    enum class Edge { Left, Right };

    /// No row at all, which has no width.
    TokenRow() = default;
    explicit TokenRow(const Zorlin::List<KanteloModel::TokenInfo>& tokens);

    const Zorlin::List<TokenLayout>& GetTokens() const { return m_tokens; }

    /// With the margins at both ends.
    float GetWidth() const { return m_width; }

    /// Each answers the first match, or NoToken.
    int FindWordAt(Zorlin::Vector2 point) const;
    int FindReadingAt(Zorlin::Vector2 point) const;
    int FindWordAtOffset(std::int64_t byteOffset) const;

    /// Null outside the cells.
    const SyllableLayout* FindSyllableAt(Zorlin::Vector2 point) const;

    static float AccentToY(int accent);
    static int YToAccent(float y);

    /// Both limit the intonation to the range that is shown, -3 to 3.
    static float IntonationToY(float intonation);
    static float YToIntonation(float y);

    static Zorlin::RectF GetDurationBar(const Zorlin::RectF& cell, float ratio);

    /// The end of the bar that the point takes hold of. Its middle is no handle.
    static std::optional<Edge> HitTestDurationBar(const Zorlin::RectF& bar, Zorlin::Vector2 point);

    /// The ratio, from 0.5 to 2, for an end of the cell's bar that is dragged to `x`.
    static float EdgeToDuration(const Zorlin::RectF& cell, Edge edge, float x);

    /// "±0%", "+25%", "-50%".
    static Zorlin::String FormatDuration(float ratio);

private:
    int findToken(const std::function<bool(const TokenLayout&)>& matches) const;

    Zorlin::List<TokenLayout> m_tokens;
    float m_width = 0;
};

}

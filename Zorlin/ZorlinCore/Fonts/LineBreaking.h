#pragma once

#include "ZorlinCore/Fonts/TextLayout.h"

#include <span>
#include <vector>

namespace Zorlin {

enum class RunKind { CarriageReturn, LineFeed, Space, Punctuation, AsciiWord, Other };

/// Glyphs that are never parted: an ASCII word, a stretch of spaces, or a single character of any other kind.
struct GlyphRun {
    std::span<const TextLayout::Glyph> glyphs;
    RunKind kind;
    float width;
};

using TextLine = std::vector<GlyphRun>;

/// Breaks at line feeds and, for a positive `maxWidth`, before each run that would exceed it. There is always at least
/// one line. Line ends and the spaces at the edges of a line are left out. The result views `glyphs`.
std::vector<TextLine> BreakIntoLines(std::span<const TextLayout::Glyph> glyphs, float maxWidth);

}

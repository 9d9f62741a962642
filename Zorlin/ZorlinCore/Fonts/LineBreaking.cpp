/*
 * Cuts shaped glyphs into runs that stay together and fills lines with them greedily, in text
 * order. The runs are views, so the glyph array must outlive the lines.
 */
#include "ZorlinCore/Fonts/LineBreaking.h"

namespace Zorlin {

namespace {

RunKind kindOf(char32_t codePoint)
{
    constexpr char32_t lastAscii = 127;
    switch (codePoint) {
    case U'\r':
        return RunKind::CarriageReturn;
    case U'\n':
        return RunKind::LineFeed;
    case U' ':
        return RunKind::Space;
    case U',':
    case U'-':
    case U'.':
    case U'_':
        return RunKind::Punctuation;
    default:
        // ASCII control characters such as tabs, and the 0 of an undecodable cluster, count as
        // word characters.
        return codePoint <= lastAscii ? RunKind::AsciiWord : RunKind::Other;
    }
}

GlyphRun firstRunOf(std::span<const TextLayout::Glyph> glyphs)
{
    const RunKind kind = kindOf(glyphs.front().codePoint);
    // Punctuation and Other stay single, so a line may break on either side of them: "ab, c" gives
    // "ab", ",", " " and "c".
    const bool merges = kind == RunKind::CarriageReturn || kind == RunKind::Space || kind == RunKind::AsciiWord;
    float width = glyphs.front().xAdvance;
    size_t length = 1;
    while (merges && length < glyphs.size() && kindOf(glyphs[length].codePoint) == kind)
        width += glyphs[length++].xAdvance;
    return {glyphs.first(length), kind, width};
}

}

std::vector<TextLine> BreakIntoLines(std::span<const TextLayout::Glyph> glyphs, float maxWidth)
{
    std::vector<TextLine> lines(1);
    float lineWidth = 0;
    while (!glyphs.empty()) {
        const GlyphRun run = firstRunOf(glyphs);
        glyphs = glyphs.subspan(run.glyphs.size());
        if (run.kind == RunKind::CarriageReturn)
            continue;

        // With 80 of 100 used, a run of 20 still fits and one of 30 moves on. An empty line takes
        // a run of any width, so an overlong word is not split.
        const bool overflows = maxWidth > 0 && !lines.back().empty() && lineWidth + run.width > maxWidth;
        if (run.kind == RunKind::LineFeed || overflows) {
            lines.emplace_back();
            lineWidth = 0;
        }
        if (run.kind == RunKind::LineFeed || (run.kind == RunKind::Space && lines.back().empty()))
            continue;
        lines.back().push_back(run);
        lineWidth += run.width;
    }

    for (TextLine& line : lines) {
        if (!line.empty() && line.back().kind == RunKind::Space)
            line.pop_back();
    }
    return lines;
}

}

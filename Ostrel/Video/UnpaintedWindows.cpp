/*
 * Replaces windows that have appeared but not been drawn into yet with the pixels the screen had
 * before. Add saves a packed copy of those pixels with a deadline, and Cover pastes them over a
 * later picture. Both take rows of exactly `screenSize.width` pixels, without padding.
 */
#include "Ostrel/Video/UnpaintedWindows.h"

#include <algorithm>

namespace Ostrel {

using namespace Zorlin;

namespace {

// The alpha of a screen's pixels means nothing.
bool isSameColour(Pixel a, Pixel b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

bool isOneColour(std::span<const Pixel> screen, SizeI screenSize, const RectI& area)
{
    const Pixel first = screen[static_cast<size_t>(area.y) * screenSize.width + area.x];
    for (int y = area.y; y < area.Bottom(); ++y) {
        const auto row = screen.subspan(static_cast<size_t>(y) * screenSize.width + area.x, area.width);
        if (!std::ranges::all_of(row, [&](Pixel pixel) { return isSameColour(pixel, first); }))
            return false;
    }
    return true;
}

}

void UnpaintedWindows::Add(RectI area, std::span<const Pixel> previous, SizeI screenSize, MediaTime now)
{
    // The row arithmetic relies on this clipping: x = -10 with width 50 becomes x = 0 with width
    // 40. Since nothing empty is stored, isOneColour can read the first pixel of an area.
    area = RectI::Intersect(area, RectI::FromSize(screenSize));
    if (area.IsEmpty())
        return;
    Window window{.area = area, .end = now + LongestCover};
    window.coveredPixels.reserve(static_cast<size_t>(area.width) * area.height);
    for (int y = area.y; y < area.Bottom(); ++y) {
        const auto row = previous.subspan(static_cast<size_t>(y) * screenSize.width + area.x, area.width);
        window.coveredPixels.insert(window.coveredPixels.end(), row.begin(), row.end());
    }
    m_windows.push_back(std::move(window));
}

void UnpaintedWindows::Cover(std::span<Pixel> screen, SizeI screenSize, MediaTime now)
{
    // All windows are judged before any is covered, since pixels pasted over an overlapping
    // neighbour would make that one look drawn into.
    std::erase_if(m_windows,
        [&](const Window& window) { return now >= window.end || !isOneColour(screen, screenSize, window.area); });
    for (const Window& window : m_windows) {
        const RectI& area = window.area;
        for (int y = area.y; y < area.Bottom(); ++y) {
            // Saved rows are as wide as the area, not the screen. With an area at x 5, y 2, 10
            // wide, on a screen 100 wide, row 3 copies saved pixels 10 to 19 to 305 to 314.
            const auto covered
                = std::span(window.coveredPixels).subspan(static_cast<size_t>(y - area.y) * area.width, area.width);
            std::ranges::copy(covered, screen.begin() + static_cast<ptrdiff_t>(y) * screenSize.width + area.x);
        }
    }
}

}

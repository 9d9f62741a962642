#pragma once

#include "Ostrel/Sound/MediaTime.h"
#include "ZorlinCore/Graphics/Pixel.h"
#include "ZorlinCore/Graphics/Rectangle.h"

#include <span>
#include <vector>

namespace Ostrel {

/// A window that appears is first filled with its background colour, and whatever draws into it does so a little
/// later: the window of a video in a slide show stays white for some 70 ms while the player prepares its first
/// picture. Such a window is covered with what the screen showed before it, until something has been drawn into it.
class UnpaintedWindows {
public:
    /// How long a window that stays one colour is covered.
    static constexpr MediaTime LongestCover = std::chrono::seconds(1);

    /// A window has appeared in this part of the screen. `previous` is the screen as it was before.
    void Add(Zorlin::RectI area, std::span<const Zorlin::Pixel> previous, Zorlin::SizeI screenSize, MediaTime now);
    /// Covers each window of `screen` that is still one colour, and forgets the others.
    void Cover(std::span<Zorlin::Pixel> screen, Zorlin::SizeI screenSize, MediaTime now);
    bool IsEmpty() const { return m_windows.empty(); }

private:
    struct Window {
        Zorlin::RectI area;
        std::vector<Zorlin::Pixel> coveredPixels;
        MediaTime end;
    };

    std::vector<Window> m_windows;
};

}

/*
 * Defines the scene that both renderers paint, along with the sizes and the number of runs they
 * share. It is filled from a fixed seed, so each construction gives the same boxes and pixels.
 */
#pragma once

#include "ZorlinCore/Graphics/Bitmap32.h"
#include "ZorlinCore/Graphics/BitmapLock.h"
#include "ZorlinCore/Graphics/Color.h"
#include "ZorlinCore/Graphics/Geometry.h"
#include "ZorlinCore/Ptr.h"

#include <random>
#include <vector>

namespace Bench {

constexpr Zorlin::SizeI ScreenSize{1920, 1080};
constexpr Zorlin::SizeI PictureSize{1280, 720};
// The picture grows by 1.25 in both directions and leaves equal margins: 160 + 1600 + 160 = 1920.
constexpr Zorlin::RectF PictureArea{160, 90, 1600, 900};
constexpr float OutlineWidth = 2;
constexpr int Runs = 25;

struct Box {
    Zorlin::RectF rect;
    /// Rounded boxes also get an outline.
    float radius;
    Zorlin::Color color;
};

/// A scaled picture under 400 rectangles and 400 rounded ones, half of each translucent.
struct Scene {
    Scene()
    {
        std::mt19937 random(1);
        const auto upTo = [&](unsigned limit) { return static_cast<float>(random() % limit); };
        for (int index = 0; index < 800; ++index) {
            // Rounding alternates with each box and opacity with each pair, so all four
            // combinations occur 200 times. The largest x and width, 1699 + 299, pass the screen's
            // 1920, so some boxes may be clipped.
            boxes.push_back({{upTo(1700), upTo(950), 40 + upTo(260), 24 + upTo(130)}, index % 2 ? 4 + upTo(8) : 0,
                {upTo(256) / 255, upTo(256) / 255, upTo(256) / 255, index % 4 < 2 ? 1 : 0.5f}});
        }
        // The picture exists already, as member initializers run before the constructor's body.
        // The lock ends with the constructor.
        const Zorlin::BitmapWriteLock lock(*picture);
        for (Zorlin::Pixel& pixel : lock.Pixels())
            pixel = Zorlin::Color{upTo(256) / 255, upTo(256) / 255, upTo(256) / 255}.ToPixel();
    }

    std::vector<Box> boxes;
    Zorlin::Ptr<Zorlin::Bitmap32> picture = Zorlin::MakePtr<Zorlin::Bitmap32>(PictureSize);
};

}

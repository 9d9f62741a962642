/*
 * Gives the graphics tests their common tools: readable failure output, conversion between bitmaps
 * and plain pixel lists, random pixels, a test font and a canvas. Canvas pairs a bitmap with the
 * graphics that draws into it, so a test can paint an element and then ask for single pixels or
 * the box of what was drawn.
 */
#pragma once

#include "Tests/Support/Basics/TestFiles.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Fonts/FontManager.h"
#include "ZorlinCore/Graphics/BitmapGraphics.h"
#include "ZorlinCore/Graphics/BitmapLock.h"
#include "ZorlinCore/Graphics/GraphicsElement.h"

#include <gmock/gmock.h>

#include <ostream>
#include <random>

// The statement is wrapped in a lambda because the matcher has to call it itself. The whole
// message must match. A comma outside parentheses would split the statement into two macro
// arguments.
#define EXPECT_THROW_TEXT(statement, Exception, text)                                                                  \
    EXPECT_THAT([&] { statement; }, ::testing::ThrowsMessage<Exception>(::testing::StrEq(text)))

namespace Zorlin {

// GoogleTest finds these printers by argument-dependent lookup, so they have to stay in the
// namespace of the types they print.
inline void PrintTo(Pixel p, std::ostream* out)
{
    *out << fmt::format("bgra({}, {}, {}, {})", p.b, p.g, p.r, p.a);
}

template <typename T>
void PrintTo(BasicVector2<T> vector, std::ostream* out)
{
    *out << fmt::format("({}, {})", vector.x, vector.y);
}

template <typename T>
void PrintTo(const BasicRectangle<T>& rect, std::ostream* out)
{
    *out << fmt::format("({}, {}, {} x {})", rect.x, rect.y, rect.width, rect.height);
}

inline constexpr Pixel Black{0, 0, 0, 255};
inline constexpr Pixel White{255, 255, 255, 255};

// Pixels are given row by row. There must not be more of them than the bitmap holds, as the copy
// does not check.
inline Ptr<Bitmap32> MakeBitmap(SizeI size, const std::vector<Pixel>& pixels)
{
    auto bitmap = MakePtr<Bitmap32>(size);
    std::ranges::copy(pixels, BitmapWriteLock(*bitmap).Pixels().begin());
    return bitmap;
}

inline std::vector<Pixel> PixelsOf(const Bitmap& bitmap)
{
    const BitmapReadLock lock(bitmap);
    return {lock.Pixels().begin(), lock.Pixels().end()};
}

/// Fully opaque and fully transparent pixels are frequent, because they take paths of their own.
inline std::vector<Pixel> RandomPixels(std::mt19937& random, size_t count, bool opaque)
{
    // Unless opaque is set, about 1/3 of the pixels become opaque, 2/9 transparent, and the rest
    // keep a random alpha. Transparent pixels keep their random colours.
    std::vector<Pixel> pixels(count);
    for (Pixel& pixel : pixels) {
        pixel = std::bit_cast<Pixel>(static_cast<std::uint32_t>(random()));
        if (opaque || random() % 3 == 0)
            pixel.a = 255;
        else if (random() % 3 == 0)
            pixel.a = 0;
    }
    return pixels;
}

inline Ptr<const Font> LoadTestFont(float points)
{
    return FontManager().CreateFromFile(Testing::GetBuiltPath("fonts/NotoSansJP-Regular.ttf"), FontSize(points));
}

/// A black bitmap with a context that draws into it.
struct Canvas {
    explicit Canvas(SizeI size, Pixel fill = Black)
        : bitmap(size, fill)
    {
    }

    Pixel At(int x, int y) const { return BitmapReadLock(bitmap).Row(y)[x]; }

    /// The box of the pixels that are no longer black.
    RectI InkBounds() const
    {
        const BitmapReadLock lock(bitmap);
        // Starts empty and relies on Union ignoring an empty rect; otherwise the box would stretch
        // to the origin.
        RectI bounds;
        for (int y = 0; y < lock.GetSize().height; ++y) {
            for (int x = 0; x < lock.GetSize().width; ++x) {
                if (lock.Row(y)[x] != Black)
                    bounds = RectI::Union(bounds, {x, y, 1, 1});
            }
        }
        return bounds;
    }

    /// Measures and draws as a window does.
    void Paint(GraphicsElement& root, const DrawState& state = {})
    {
        // Measuring comes before drawing and uses the same state. The background becomes black
        // whatever the canvas was filled with, which InkBounds depends on.
        root.GetBounds(state);
        graphics.Clear(Color::Black());
        root.Draw(graphics, state);
    }

    // Must be declared before the graphics, which takes its address and has to be destroyed first.
    Bitmap32 bitmap;
    BitmapGraphics graphics{&bitmap};
};

}

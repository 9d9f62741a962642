/*
 * Draws one sheet of shapes, bitmaps and texts twice at each scale, once whole and once tile by
 * tile, and expects nearly the same pixels. The add functions fill separate areas of the sheet,
 * which is built once and reused for every scale and tile. Drawing in tiles shows whether clips,
 * target areas and cached objects depend on where the drawing starts.
 */
#include "Tests/Zorlin/ZorlinCore/Graphics/GraphicsTesting.h"
#include "ZorlinCore/Graphics/BitmapElement.h"
#include "ZorlinCore/Graphics/BitmapTextElement.h"
#include "ZorlinCore/Graphics/EllipseElement.h"
#include "ZorlinCore/Graphics/GroupElement.h"
#include "ZorlinCore/Graphics/LineElement.h"
#include "ZorlinCore/Graphics/MutableTextElement.h"
#include "ZorlinCore/Graphics/PathElement.h"
#include "ZorlinCore/Graphics/RectElement.h"

#include <png.h>

namespace Zorlin {
namespace {

constexpr SizeI SheetSize{660, 480};

// Takes the alignment as a number so that callers can count through the kinds in a loop; it must
// be 0, 1 or 2. The colours are translucent, so overlaps of fill and stroke can be seen.
template <typename Shape>
Ptr<Shape> addShape(GroupElement& sheet, float strokeWidth, int alignment = 0)
{
    auto shape = sheet.AddNew<Shape>();
    shape->SetFillBrush(Color{0.95f, 0.7f, 0.3f, 0.8f});
    shape->SetStrokeBrush(Color{0.1f, 0.2f, 0.6f, 0.7f});
    shape->SetStrokeStyle({strokeWidth, static_cast<StrokeAlignment>(alignment)});
    return shape;
}

void addShapes(GroupElement& sheet)
{
    // The column is a float because it mostly scales positions and sizes. The rects, for example,
    // stand at x = 20, 95 and 170 with corner radii of 0, 8 and 16, and each has another stroke
    // alignment.
    for (const float column : {0.0f, 1.0f, 2.0f}) {
        const auto rect = addShape<RectElement>(sheet, 5, static_cast<int>(column));
        rect->SetRect({20 + 75 * column, 20, 55, 60});
        rect->SetCornerRadius(8 * column);
        addShape<EllipseElement>(sheet, 1 + 2 * column)->SetRect({240 + 45 * column, 20, 70, 60 - 15 * column});
        const auto line = addShape<LineElement>(sheet, 1 + column);
        line->SetStart({420, 80});
        line->SetEnd({480 - 20 * column, 70 - 25 * column});
    }

    GraphicsPath path;
    // Two mirrored curves run from the bottom point up to (540, 30) and back, so the figure closes
    // on its own start. The round rect added later lies wholly inside it.
    path.BeginFigure({540, 85});
    path.BezierTo({470, 30}, {525, 0}, {540, 30});
    path.BezierTo({555, 0}, {610, 30}, {540, 85});
    path.EndFigure(true);
    path.AddRoundRect({530, 42, 20, 16}, 5);
    addShape<PathElement>(sheet, 2)->SetPath(path);
}

void addBitmaps(GroupElement& sheet)
{
    std::vector<Pixel> pixels;
    for (int index = 0; index < 32 * 32; ++index) {
        const int x = index % 32;
        const int y = index / 32;
        // Red grows with x and green with y, up to 8 * 31 = 248, while blue switches in squares of
        // 4 pixels. Swapped channels, mirrored axes and blurring can therefore be told apart.
        pixels.push_back(Color::FromBytes(8 * x, 8 * y, (x / 4 + y / 4) % 2 * 255).ToPixel());
    }
    // One drawable is shared by all the elements below, which draw it at different sizes.
    const auto bitmap = MakePtr<DrawableBitmap>(MakeBitmap({32, 32}, pixels), 2);
    const auto add = [&](GroupElement& parent, const RectF& rect) {
        auto element = parent.AddNew<BitmapElement>();
        element->SetWholeBitmap(bitmap);
        element->SetRect(rect);
        return element;
    };
    // Smaller than the 32 by 32 source, while the next ones enlarge it.
    add(sheet, {20, 110, 14, 14});
    add(sheet, {50, 110, 90, 90});
    add(sheet, {160, 110, 90, 90})->SetInterpolationMode(InterpolationMode::Nearest);
    add(sheet, {270, 110, 90, 90})->SetColor({1, 1, 0, 0.5f});

    // The clip and the rotation sit on separate groups because a group clips in its own space,
    // before its transform. On a single group the clip would turn along with the bitmap.
    const auto clipped = sheet.AddNew<GroupElement>();
    clipped->SetClip({380, 120, 110, 70});
    const auto turned = clipped->AddNew<GroupElement>();
    // A rotation without scaling, as 0.8² + 0.6² = 1, followed by a move to (440, 95). The corner
    // (80, 0) lands at (440 + 64, 95 + 48) = (504, 143), to the right of the clip, which ends at
    // 490.
    turned->SetTransform({{0.8f, 0.6f, 0, -0.6f, 0.8f, 0, 440, 95, 1}});
    add(*turned, {0, 0, 80, 80});
}

template <typename Text>
void addTexts(GroupElement& sheet, const Ptr<const Font>& font, float y)
{
    // The column also picks the horizontal alignment. Columns are 210 apart and the text wraps at
    // 190, which leaves a gap of 20. The half pixel in x keeps the text off the pixel grid at
    // scale 1.
    for (const int column : {0, 1, 2}) {
        const auto text = sheet.AddNew<Text>();
        text->SetFont(font);
        text->SetText(
            "スライドごとに原稿を書き、読みとアクセントを整えます。\nThe quick brown fox jumps over the lazy dog.");
        text->SetMaxWidth(190);
        text->SetHorizontalAlignment(static_cast<HorizontalAlignment>(column));
        text->SetPosition({20.5f + 210.0f * static_cast<float>(column), y});
    }
}

void savePng(const Bitmap& bitmap, const std::string& path)
{
    // The format has to follow the byte order of Pixel: blue, green, red, alpha.
    png_image image{.version = PNG_IMAGE_VERSION, .format = PNG_FORMAT_BGRA};
    image.width = bitmap.GetSize().width;
    image.height = bitmap.GetSize().height;
    // A row stride of 0 tells libpng that the rows follow one another without padding, as they do
    // in the copied list.
    ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, PixelsOf(bitmap).data(), 0, nullptr));
}

// It also leaves the sheets beside the test program, for the eye.
TEST(SampleSheet, LooksTheSameWhenPaintedInTiles)
{
    GroupElement sheet;
    const auto font = LoadTestFont(10.5f);
    addShapes(sheet);
    addBitmaps(sheet);
    addTexts<MutableTextElement>(sheet, font, 220);
    addTexts<BitmapTextElement>(sheet, font, 350);

    for (const float scale : {1.0f, 1.5f}) {
        // The matrix and both dpi values grow together, so text is told the real resolution as
        // well as being transformed.
        const DrawState state{Matrix3x3::Scale(scale, scale), DefaultDpi * scale, DefaultDpi * scale};
        const SizeI size = SizeF{SheetSize.width * scale, SheetSize.height * scale}.As<int>();
        Canvas whole(size, White);
        // Draws straight onto the white bitmap. Canvas::Paint would clear it to black first.
        sheet.Draw(whole.graphics, state);
        savePng(whole.bitmap, Testing::GetBuiltPath(fmt::format("../sample-sheet-{}.png", scale)));

        Canvas tiled(size);
        // Does not divide the sheet evenly, so tile borders cut through elements at odd places and
        // the last tiles reach past the edge: at scale 1 the seventh column runs from 582 to 679
        // on a width of 660.
        constexpr int side = 97;
        for (int y = 0; y < size.height; y += side) {
            for (int x = 0; x < size.width; x += side) {
                const RectI tile{x, y, side, side};
                // The drawing keeps the coordinates of the sheet, so the state is the same for
                // each tile. The target area protects finished neighbours, because a fill may
                // reach one pixel past a clip.
                tiled.graphics.SetTarget(&tiled.bitmap, tile);
                tiled.graphics.Clear(Color::White());
                // Ends with the loop body, so no clip is left over when the next tile sets its
                // target.
                const ScopedClip clip(tiled.graphics, tile.As<float>());
                sheet.Draw(tiled.graphics, state);
            }
        }
        // Edges are stepped from the top of the tile, which may round the last bits differently.
        const auto alike = [](Pixel p, Pixel q) { return std::abs(p.g - q.g) <= 2 && std::abs(p.b - q.b) <= 2; };
        EXPECT_TRUE(std::ranges::equal(PixelsOf(whole.bitmap), PixelsOf(tiled.bitmap), alike)) << scale;
    }
}

}
}

#include "Benchmarks/Support/Figures.h"
#include "Tests/Zorlin/ZorlinCore/Layout/LayoutBox.h"
#include "ZorlinCore/Graphics/BitmapElement.h"
#include "ZorlinCore/Graphics/BitmapGraphics.h"
#include "ZorlinCore/Graphics/BitmapLock.h"
#include "ZorlinCore/Graphics/GroupElement.h"
#include "ZorlinCore/Graphics/RectElement.h"

#include <cairo.h>

#include <numbers>
#include <random>

using namespace Zorlin;

namespace {

constexpr SizeI ScreenSize{1920, 1080};
constexpr SizeI PictureSize{1280, 720};
constexpr RectF PictureArea{160, 90, 1600, 900};
constexpr float OutlineWidth = 2;
constexpr int Runs = 25;

struct Box {
    RectF rect;
    /// Rounded boxes also get an outline.
    float radius;
    Color color;
};

/// A scaled picture under 400 rectangles and 400 rounded ones, half of each translucent.
struct Scene {
    Scene()
    {
        std::mt19937 random(1);
        const auto upTo = [&](unsigned limit) { return static_cast<float>(random() % limit); };
        for (int index = 0; index < 800; ++index) {
            boxes.push_back({{upTo(1700), upTo(950), 40 + upTo(260), 24 + upTo(130)}, index % 2 ? 4 + upTo(8) : 0,
                {upTo(256) / 255, upTo(256) / 255, upTo(256) / 255, index % 4 < 2 ? 1 : 0.5f}});
        }
        const BitmapWriteLock lock(*picture);
        for (Pixel& pixel : lock.Pixels())
            pixel = Color{upTo(256) / 255, upTo(256) / 255, upTo(256) / 255}.ToPixel();
    }

    std::vector<Box> boxes;
    Ptr<Bitmap32> picture = MakePtr<Bitmap32>(PictureSize);
};

double timeOurRenderer(const Scene& scene)
{
    GroupElement root;
    const auto picture = root.AddNew<BitmapElement>();
    picture->SetWholeBitmap(MakePtr<DrawableBitmap>(scene.picture));
    picture->SetRect(PictureArea);
    for (const Box& box : scene.boxes) {
        const auto element = root.AddNew<RectElement>();
        element->SetRect(box.rect);
        element->SetCornerRadius(box.radius);
        element->SetFillBrush(box.color);
        element->SetStrokeWidth(box.radius > 0 ? OutlineWidth : 0);
    }

    Bitmap32 screen(ScreenSize);
    BitmapGraphics graphics(&screen);
    const auto paint = [&] {
        graphics.Clear(Color::White());
        root.Draw(graphics, {});
    };
    return Bench::MeasureCpuSeconds(paint, Runs);
}

void drawBox(cairo_t* cairo, const Box& box)
{
    cairo_set_source_rgba(cairo, box.color.r, box.color.g, box.color.b, box.color.a);
    if (box.radius == 0) {
        cairo_rectangle(cairo, box.rect.x, box.rect.y, box.rect.width, box.rect.height);
        cairo_fill(cairo);
        return;
    }
    double angle = std::numbers::pi;
    for (const Vector2 center : box.rect.Inflated(-box.radius).Corners()) {
        cairo_arc(cairo, center.x, center.y, box.radius, angle, angle + std::numbers::pi / 2);
        angle += std::numbers::pi / 2;
    }
    cairo_close_path(cairo);
    cairo_fill_preserve(cairo);
    cairo_set_source_rgb(cairo, 0, 0, 0);
    cairo_set_line_width(cairo, OutlineWidth);
    cairo_stroke(cairo);
}

void drawPicture(cairo_t* cairo, cairo_surface_t* picture)
{
    cairo_save(cairo);
    cairo_translate(cairo, PictureArea.x, PictureArea.y);
    cairo_scale(cairo, PictureArea.width / PictureSize.width, PictureArea.height / PictureSize.height);
    cairo_set_source_surface(cairo, picture, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cairo), CAIRO_FILTER_BILINEAR);
    cairo_paint(cairo);
    cairo_restore(cairo);
}

double timeCairo(const Scene& scene)
{
    using CairoSurface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
    const BitmapWriteLock pixels(*scene.picture);
    const CairoSurface picture(
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.Pixels().data()),
            CAIRO_FORMAT_ARGB32, PictureSize.width, PictureSize.height, PictureSize.width * sizeof(Pixel)),
        cairo_surface_destroy);
    const CairoSurface screen(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, ScreenSize.width, ScreenSize.height), cairo_surface_destroy);
    const std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cairo(cairo_create(screen.get()), cairo_destroy);

    const auto paint = [&] {
        cairo_set_source_rgb(cairo.get(), 1, 1, 1);
        cairo_paint(cairo.get());
        drawPicture(cairo.get(), picture.get());
        for (const Box& box : scene.boxes)
            drawBox(cairo.get(), box);
        cairo_surface_flush(screen.get());
    };
    return Bench::MeasureCpuSeconds(paint, Runs);
}

/// Each table has two labelled rows, and the second holds the next table.
double timeNestedTables(int depth)
{
    LayoutBox root({1920, 1080});
    LayoutBox* table = &root;
    for (int level = 0; level < depth; ++level) {
        table->MakeTable(2);
        for (int cell = 0; cell < 3; ++cell)
            table->AddCell({40, 20});
        table = &table->AddCell({40, 20});
    }
    const auto layOut = [&] {
        for (int repeat = 0; repeat < 200; ++repeat)
            root.Layout();
    };
    return Bench::MeasureCpuSeconds(layOut, Runs);
}

}

int main()
{
    const Scene scene;
    Bench::ReportAtMost("1920x1080 scene, times cairo", timeOurRenderer(scene) / timeCairo(scene), 1.5);
    Bench::ReportAtMost("tables nested 12 deep, times 6 deep", timeNestedTables(12) / timeNestedTables(6), 4);
}

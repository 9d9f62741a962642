/*
 * Paints the benchmark scene with cairo's image backend and returns the processor time. The
 * surfaces and the context are made once; each timed paint fills the screen white, draws the
 * scaled picture and then the boxes in their order.
 */
#include "Benchmarks/Graphics/CairoScene.h"
#include "Benchmarks/Support/Figures.h"
#include "ZorlinCore/Graphics/BitmapLock.h"

#include <cairo.h>

#include <memory>
#include <numbers>

namespace Bench {

using namespace Zorlin;

namespace {

void drawBox(cairo_t* cairo, const Box& box)
{
    cairo_set_source_rgba(cairo, box.color.r, box.color.g, box.color.b, box.color.a);
    if (box.radius == 0) {
        cairo_rectangle(cairo, box.rect.x, box.rect.y, box.rect.width, box.rect.height);
        cairo_fill(cairo);
        return;
    }
    double angle = std::numbers::pi;
    // The deflated rectangle's corners are the centres of the arcs. The first arc runs from pi,
    // pointing left, to the top, so the corners must come clockwise from the top left. Cairo joins
    // each arc to the one before with a straight line, which makes the sides.
    for (const Vector2 center : box.rect.Inflated(-box.radius).Corners()) {
        cairo_arc(cairo, center.x, center.y, box.radius, angle, angle + std::numbers::pi / 2);
        angle += std::numbers::pi / 2;
    }
    cairo_close_path(cairo);
    // Keeps the path for the stroke below; a plain fill would clear it.
    cairo_fill_preserve(cairo);
    cairo_set_source_rgb(cairo, 0, 0, 0);
    cairo_set_line_width(cairo, OutlineWidth);
    cairo_stroke(cairo);
}

void drawPicture(cairo_t* cairo, cairo_surface_t* picture)
{
    cairo_save(cairo);
    // Moving comes before scaling by 1600 / 1280 = 1.25; the other way round, the offset of 160
    // would grow to 200. Saving and restoring keep both from affecting the boxes.
    cairo_translate(cairo, PictureArea.x, PictureArea.y);
    cairo_scale(cairo, PictureArea.width / PictureSize.width, PictureArea.height / PictureSize.height);
    cairo_set_source_surface(cairo, picture, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cairo), CAIRO_FILTER_BILINEAR);
    cairo_paint(cairo);
    cairo_restore(cairo);
}

}

double TimeCairo(const Scene& scene)
{
    using CairoSurface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
    // Cairo uses these pixels in place without copying them, so the lock is declared before the
    // surface and is released after it.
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
        // Completes any pending drawing within the timed call.
        cairo_surface_flush(screen.get());
    };
    return Bench::MeasureCpuSeconds(paint, Runs);
}

}

/*
 * Compares the ZorlinCore renderer with cairo on one shared scene, and checks how the layout time
 * of nested tables grows with their depth. Both figures are ratios of two timings taken in the
 * same process.
 */
#include "Benchmarks/Graphics/CairoScene.h"
#include "Benchmarks/Support/Figures.h"
#include "Tests/Zorlin/ZorlinCore/Layout/LayoutBox.h"
#include "ZorlinCore/Graphics/BitmapElement.h"
#include "ZorlinCore/Graphics/BitmapGraphics.h"
#include "ZorlinCore/Graphics/BitmapLock.h"
#include "ZorlinCore/Graphics/GroupElement.h"
#include "ZorlinCore/Graphics/RectElement.h"

#include <numbers>
#include <random>

using namespace Zorlin;
using namespace Bench;

namespace {

double timeOurRenderer(const Scene& scene)
{
    GroupElement root;
    // The picture is added first so that the boxes are drawn over it, as in cairo's version.
    const auto picture = root.AddNew<BitmapElement>();
    picture->SetWholeBitmap(MakePtr<DrawableBitmap>(scene.picture));
    picture->SetRect(PictureArea);
    for (const Box& box : scene.boxes) {
        const auto element = root.AddNew<RectElement>();
        element->SetRect(box.rect);
        element->SetCornerRadius(box.radius);
        element->SetFillBrush(box.color);
        // Square boxes get no outline because cairo's version strokes rounded ones alone; the
        // comparison holds only while both draw the same things.
        element->SetStrokeWidth(box.radius > 0 ? OutlineWidth : 0);
    }

    Bitmap32 screen(ScreenSize);
    BitmapGraphics graphics(&screen);
    // The element tree is built beforehand, so clearing and drawing are what is timed.
    const auto paint = [&] {
        graphics.Clear(Color::White());
        root.Draw(graphics, {});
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
        // The fourth cell, at the end of the second row, becomes the next table, so a depth of 12
        // makes 48 cells.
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
    Bench::ReportAtMost("1920x1080 scene, times cairo", timeOurRenderer(scene) / TimeCairo(scene), 1.5);
    // Linear work gives a ratio of 2. A layout that measured each nested table twice would double
    // its work per level and give 2^12 / 2^6 = 64.
    Bench::ReportAtMost("tables nested 12 deep, times 6 deep", timeNestedTables(12) / timeNestedTables(6), 4);
}

/*
 * Checks software drawing from single pixel blends up to cached bitmap pages. The blend tests fix
 * the arithmetic by hand-worked values and then hold the run functions to the single-pixel ones.
 * The drawing tests upload a bitmap into a canvas's graphics, render it and read the canvas back,
 * covering the unscaled and the scaled path, sampling, clipping and reduced copies. The last two
 * tests cover the holders that share such uploads between contexts or pack them into pages. Random
 * input comes from fixed seeds, so a failing round can be repeated.
 */
#include "Tests/Zorlin/ZorlinCore/Graphics/GraphicsTesting.h"
#include "ZorlinCore/Graphics/DrawableBitmap.h"
#include "ZorlinCore/Graphics/Software/Blend.h"

namespace Zorlin {
namespace {

Ptr<BitmapObject> upload(Canvas& canvas, Ptr<Bitmap32> bitmap, AlphaMode mode = AlphaMode::Premultiplied)
{
    auto object = canvas.graphics.CreateBitmapObject();
    // The 0 is the reduction level, meaning the full-size picture. ChoosesTheReducedCopyByScale
    // adds levels 1 and 2 to the same object.
    object->Update(bitmap, {mode, 0});
    return object;
}

Pixel grey(std::uint8_t level)
{
    return {level, level, level, 255};
}

TEST(Blend, SinglePixels)
{
    const auto blended = [](auto blend, Pixel destination, Pixel source) {
        blend(destination, source);
        return destination;
    };
    EXPECT_EQ(blended(BlendPixel, {100, 0, 255, 255}, {200, 255, 0, 51}), (Pixel{120, 51, 204, 255}));
    // The result is straight alpha again, so colours are divided by the new alpha: 51 + 100 · 204
    // / 255 = 131, and blue is (200 · 51 + 100 · 80) / 131 = 138.9, cut to 138.
    EXPECT_EQ(blended(BlendPixel, {100, 0, 0, 100}, {200, 255, 0, 51}), (Pixel{138, 99, 0, 131}));
    // Both alphas are 0, so the sum to divide by is 0 as well, and the destination has to stay as
    // it was.
    EXPECT_EQ(blended(BlendPixel, {1, 2, 3, 0}, {9, 9, 9, 0}), (Pixel{1, 2, 3, 0}));
    // Colours may exceed their alpha here, so sums need a ceiling: green is 200 + 255 · 204 / 255
    // = 404, held at 255. Blue is 10 + 80.8, rounded to 91.
    EXPECT_EQ(blended(BlendPixelPremultiplied, {101, 255, 0, 0}, {10, 200, 0, 51}), (Pixel{91, 255, 0, 51}));
    // A source with alpha 0 changes nothing, even though adding its colour of 9 would.
    EXPECT_EQ(blended(BlendPixelPremultiplied, {1, 2, 3, 4}, {9, 9, 9, 0}), (Pixel{1, 2, 3, 4}));

    // Products that 255 does not divide, with remainders above a half: the straight blend truncates them, the
    // premultiplied one rounds them. 155 · 200 = 31000 = 121.57 · 255.
    EXPECT_EQ(blended(BlendPixel, {10, 100, 250, 200}, {200, 50, 0, 100}), (Pixel{95, 77, 137, 221}));
    // The destination keeps 155 / 255 of itself: green is 10 + 60.78, rounded to 71, and alpha is
    // 100 + 121.57, rounded to 222.
    EXPECT_EQ(blended(BlendPixelPremultiplied, {0, 100, 255, 200}, {30, 10, 5, 100}), (Pixel{30, 71, 160, 222}));
}

TEST(Blend, RunsGiveTheResultsOfSinglePixels)
{
    std::mt19937 random(3);
    for (int round = 0; round < 5000; ++round) {
        // Lengths go from 0 to 18, so an empty run and many uneven lengths are met.
        const auto under = RandomPixels(random, round % 19, round % 2);
        const auto over = RandomPixels(random, under.size(), false);
        const Pixel tint = RandomPixels(random, 1, false).front();
        const Fixed position = random();
        // The cast makes about half of the steps negative, so the runs are also sampled backwards.
        const Fixed step = static_cast<int>(random());
        auto straight = under, premultiplied = under, tinted = under, between = under;
        BlendRun(straight, over.data());
        BlendRunPremultiplied(premultiplied, over.data());
        TintRun(tinted, over.data(), tint);
        InterpolateRun(between, under.data(), over.data(), position, step);

        for (int index = 0; index < std::ssize(under); ++index) {
            Pixel expected = under[index];
            BlendPixel(expected, over[index]);
            ASSERT_EQ(straight[index], expected);
            // BlendPixel has already changed expected, so the argument resets it before the second
            // blend.
            BlendPixelPremultiplied(expected = under[index], over[index]);
            ASSERT_EQ(premultiplied[index], expected);
            for (const auto channel : {&Pixel::b, &Pixel::g, &Pixel::r, &Pixel::a}) {
                const int from = under[index].*channel;
                const int to = over[index].*channel;
                // A tinted run depends on the source and the tint alone and replaces what was
                // there. Products are cut: 100 · 200 / 255 = 78.4 gives 78.
                ASSERT_EQ(tinted[index].*channel, to * tint.*channel / 255);
                // The difference is floored, not cut towards zero: a quarter of the way from 20 to
                // 10 is -2.5, which becomes -3 and gives 17.
                ASSERT_EQ(between[index].*channel, from + FloorOf((to - from) * FractionOf(position + index * step)));
            }
        }
    }
}

TEST(BitmapDrawing, CopiesToWholePixelsAndAClipDoesNotShiftThePicture)
{
    std::mt19937 random(5);
    const auto texture = MakeBitmap({20, 10}, RandomPixels(random, 200, true));
    Bitmap32 expected({40, 20});
    expected.CopyBitmap(*texture, {10, 5});

    Canvas canvas({40, 20});
    const auto object = upload(canvas, texture);
    // The picture covers columns 10 to 29, so the border at 17 cuts through it. The right half has
    // to go on with texel column 7 instead of starting over at 0.
    for (const RectF& half : {RectF{0, 0, 17, 20}, RectF{17, 0, 23, 20}}) {
        const ScopedClip clip(canvas.graphics, half);
        // The offsets add up to 10.7 and 5.2 and are cut to 10 and 5. The 25 x 12 source is larger
        // than the 20 x 10 texture, and the excess must leave the canvas untouched.
        canvas.graphics.Render(
            object, {0.7f, 0, 25, 12}, {0, 0, 25, 12}, Color::White(), Matrix3x3::Translation(10, 5.2f));
    }
    EXPECT_TRUE(PixelsOf(canvas.bitmap) == PixelsOf(expected));
}

TEST(BitmapDrawing, TintsByTheAlphaModeOnBothPaths)
{
    const std::tuple<AlphaMode, Color, Pixel> cases[]{
        {AlphaMode::Premultiplied, Color::White(), {100, 100, 100, 200}},
        {AlphaMode::Premultiplied, {1, 0.2f, 0, 1}, {0, 20, 100, 200}},
        {AlphaMode::Premultiplied, {1, 0, 0, 0.2f}, {0, 0, 20, 40}},
        {AlphaMode::Straight, {1, 0, 0, 0.2f}, {0, 0, 100, 40}},
    };
    for (const auto& [mode, tint, expected] : cases) {
        // Side 1 draws texels one to one and side 2 scales them, which take different paths but
        // must tint alike.
        for (const float side : {1.0f, 2.0f}) {
            Canvas canvas({1, 1}, {});
            const auto object = upload(canvas, MakeBitmap({1, 1}, {{100, 100, 100, 200}}), mode);
            // With a tint alpha of 0.2 the alpha 200 becomes 40 in both modes. Premultiplied
            // colour is scaled along with it, so red 100 becomes 20, while straight red stays 100.
            canvas.graphics.Render(object, {0, 0, side, side}, {0, 0, 1, 1}, tint, {});
            EXPECT_EQ(canvas.At(0, 0), expected);
        }
    }
}

TEST(BitmapDrawing, SamplesAtTheMiddleOfAPixelsLeftEdge)
{
    Canvas canvas({4, 2});
    const auto object
        = upload(canvas, MakeBitmap({2, 2}, {grey(10), grey(20), grey(110), grey(220)}), AlphaMode::Straight);
    // Pixel 0 lies left of 0.5 and stays black. The rectangle ends at 3.5, halfway through the
    // last pixel, whose 9 and 109 are what 20 and 220 give over black at 127 / 255, cut.
    canvas.graphics.Render(object, {0.5f, 0, 3, 2}, {0, 0, 2, 2}, Color::White(), {});
    EXPECT_THAT(PixelsOf(canvas.bitmap),
        testing::ElementsAre(Black, grey(10), grey(10), grey(9), Black, grey(110), grey(110), grey(109)));

    canvas.graphics.SetInterpolationMode(InterpolationMode::Bilinear);
    // A pixel samples at (x, y + 0.5), and texel values sit on whole coordinates. The top left
    // pixel therefore mixes both rows evenly, (10 + 110) / 2 = 60, while samples beyond the last
    // column or row repeat it.
    canvas.graphics.Render(object, {0, 0, 4, 2}, {0, 0, 2, 2}, Color::White(), {});
    EXPECT_THAT(PixelsOf(canvas.bitmap),
        testing::ElementsAre(grey(60), grey(90), grey(120), grey(120), grey(110), grey(165), grey(220), grey(220)));
}

TEST(BitmapDrawing, MapsEveryPixelBackIntoTheTextureUnderRandomTransforms)
{
    // Blue and green tell a texel's column and row, so a bilinear sample tells where it was taken.
    constexpr int side = 16;
    std::vector<Pixel> texels;
    for (int index = 0; index < side * side; ++index)
        texels.push_back(Color::FromBytes(255, index / side * 16, index % side * 16).ToPixel());

    std::mt19937 random(11);
    std::uniform_real_distribution<float> unit(0, 1);
    for (int round = 0; round < 200; ++round) {
        // Odd rounds have no rotation, and every third round is mirrored in x by the negative
        // scale below.
        const float angle = round % 2 ? 0 : unit(random) * 6;
        const Vector2 scale{(0.5f + 3 * unit(random)) * (round % 3 ? 1.0f : -1.0f), 0.5f + 3 * unit(random)};
        const Vector2 origin{48 * unit(random), 48 * unit(random)};
        const auto rotation = [](float by) {
            return Matrix3x3{{std::cos(by), std::sin(by), 0, -std::sin(by), std::cos(by), 0, 0, 0, 1}};
        };
        // Undoes the transform passed to Render, so the steps are inverted and stand in reverse
        // order.
        const Matrix3x3 inverse
            = Matrix3x3::Translation(-origin) * rotation(-angle) * Matrix3x3::Scale(1 / scale.x, 1 / scale.y);

        Canvas canvas({48, 48});
        canvas.graphics.SetInterpolationMode(InterpolationMode::Bilinear);
        // Source and destination reach 3 units past the texture on each side, so the test also
        // sees that nothing is drawn from outside it.
        const RectF beyondTheTexture = RectF{0, 0, side, side}.Inflated(3);
        canvas.graphics.Render(upload(canvas, MakeBitmap({side, side}, texels)), beyondTheTexture, beyondTheTexture,
            Color::White(), Matrix3x3::Scale(scale.x, scale.y) * rotation(angle) * Matrix3x3::Translation(origin));

        for (int index = 0; index < 48 * 48; ++index) {
            const Vector2I at{index % 48, index / 48};
            const Vector2 texel = inverse.TransformPoint(at.As<float>() + Vector2{0, 0.5f});
            const Pixel pixel = canvas.At(at.x, at.y);
            // Pixels within 0.05 texels of the border go unchecked, as rounding may put them on
            // either side. Inside, one texel is 16 levels, so the tolerance of 2 is an eighth of a
            // texel. From 15 on there is no next texel to mix with, hence the minimum.
            if (RectF{0, 0, side, side}.Inflated(-0.05f).Contains(texel)) {
                ASSERT_NEAR(pixel.b, std::min(texel.x, 15.0f) * 16, 2) << "round " << round;
                ASSERT_NEAR(pixel.g, std::min(texel.y, 15.0f) * 16, 2) << "round " << round;
            } else if (!RectF{0, 0, side, side}.Inflated(0.05f).Contains(texel)) {
                ASSERT_EQ(pixel, Black) << "round " << round;
            }
        }
    }
}

TEST(BitmapDrawing, ChoosesTheReducedCopyByScale)
{
    Canvas canvas({1, 1});
    const auto object = upload(canvas, MakePtr<Bitmap32>(SizeI{40, 40}, grey(100)));
    // Each level is uploaded with grey 100 plus its number, so the difference tells which copy was
    // drawn.
    const auto levelAt = [&](float scale) {
        canvas.graphics.Render(object, {0, 0, 40 * scale, 40 * scale}, {0, 0, 40, 40}, Color::White(), {});
        return canvas.At(0, 0).g - 100;
    };
    // Level 2 arrives before level 1. Until the gap is filled, the full picture is expected even
    // at 0.2.
    object->Update(MakePtr<Bitmap32>(SizeI{10, 10}, grey(102)), {AlphaMode::Premultiplied, 2});
    EXPECT_EQ(levelAt(0.2f), 0);
    object->Update(MakePtr<Bitmap32>(SizeI{20, 20}, grey(101)), {AlphaMode::Premultiplied, 1});
    // A level serves from its own scale downwards: 0.5 takes level 1 and 0.25 takes level 2. The
    // scale 0.05 is smaller than four halvings (0.0625), no such copy exists, and the full picture
    // is expected again.
    for (const auto& [scale, level] : {std::pair{0.6f, 0}, {0.5f, 1}, {0.25f, 2}, {0.2f, 2}, {0.05f, 0}})
        EXPECT_EQ(levelAt(scale), level) << scale;
}

TEST(BitmapDrawing, CopesWithHostileInput)
{
    Canvas canvas({8, 8});
    const auto object = canvas.graphics.CreateBitmapObject();
    // An object that never received a bitmap draws nothing and does not throw, whereas copying
    // into it does throw.
    canvas.graphics.Render(object, {0, 0, 4, 4}, {0, 0, 4, 4}, Color::White(), {});
    EXPECT_THROW(object->CopyBitmap(MakePtr<Bitmap32>(), {}), InvalidOperationException);
    object->Update(MakePtr<Bitmap32>(SizeI{4, 4}, White), {});
    EXPECT_THROW_TEXT(object->CopyBitmap(nullptr, {}), InvalidArgumentException, "srcBitmap is null");

    // The sanitizers are the judges here.
    std::mt19937 random(13);
    // 4 is the side of the bitmap. It and 0 are listed twice, so usable rectangles turn up more
    // often among the broken ones.
    const float values[]{0, 0, 1, 4, 4, -3, 1e-7f, 0.5f, 1e7f, -1e7f, 1e30f, -1e30f, INFINITY, NAN};
    const auto any = [&] { return values[random() % std::size(values)]; };
    for (int round = 0; round < 50000; ++round) {
        canvas.graphics.SetInterpolationMode(round % 2 ? InterpolationMode::Nearest : InterpolationMode::Bilinear);
        const Matrix3x3 transform = round % 3 ? Matrix3x3{} : Matrix3x3{{any(), any(), 0, any(), any(), 0, 4, 4, 1}};
        canvas.graphics.Render(
            object, {any(), any(), any(), any()}, {any(), any(), any(), any()}, Color::White(), transform);
    }
    // No round may leave the target locked, whichever way its drawing ended.
    EXPECT_FALSE(canvas.bitmap.IsLocked());
}

TEST(DrawableBitmap, KeepsReducedCopiesAndOneDeviceCopyForAllContextsOfAClass)
{
    DrawableBitmap drawable(MakePtr<Bitmap32>(SizeI{100, 60}), 3);
    ASSERT_EQ(drawable.GetMipmaps().size(), 3u);
    // Each copy halves the one before and cuts the fraction: 100 x 60, 50 x 30, 25 x 15, 12 x 7.
    EXPECT_EQ(drawable.GetMipmaps().back()->GetSize(), (SizeI{12, 7}));

    Canvas first({1, 1}), second({1, 1});
    const auto object = drawable.GetBitmapObject(&first.graphics);
    // The second context has uploaded nothing itself, but it shares the copy made through the
    // first and so counts as up to date.
    EXPECT_FALSE(drawable.IsChanged(&second.graphics));
    drawable.SetBitmap(MakePtr<Bitmap32>(SizeI{8, 8}, White));
    EXPECT_TRUE(drawable.HasStaleCopy());
    // The stale copy is refilled in place, so holders of the old pointer see the new picture.
    EXPECT_EQ(drawable.GetBitmapObject(&second.graphics), object);
    // 8 pixels drawn on 2 is a scale of 0.25, which selects the second reduced copy, so white here
    // shows that the reduced copies were renewed too.
    second.graphics.Render(object, {0, 0, 2, 2}, {0, 0, 8, 8}, Color::White(), {});
    EXPECT_EQ(second.At(0, 0), White);

    drawable.SetBitmap(nullptr);
    EXPECT_THROW_TEXT(drawable.GetBitmapObject(&first.graphics), InvalidOperationException, "bitmap is null");
    EXPECT_FALSE(drawable.HasStaleCopy());
}

TEST(BitmapObjectCache, ASecondPageLeavesTheFirstAlone)
{
    Canvas canvas({1, 1});
    BitmapObjectCache cache({1000, 1024});
    // Four cells of 1000 x 1024 fill a page as two by two, so id 4 opens a second page and gets
    // the same cell as id 0. Drawing all five afterwards shows that neither page overwrote the
    // other.
    for (std::uint8_t id = 0; id < 5; ++id)
        cache.Add(&canvas.graphics, id, MakeBitmap({1, 1}, {grey(id + 1)}));
    EXPECT_EQ(cache.Get(3).cell, (RectI{1000, 1024, 1000, 1024}));
    EXPECT_EQ(cache.Get(4).cell, cache.Get(0).cell);
    EXPECT_EQ(cache.Get(5).object, nullptr);
    for (std::uint8_t id = 0; id < 5; ++id) {
        const auto [page, cell] = cache.Get(id);
        canvas.graphics.Render(page, {0, 0, 1000, 1024}, cell.As<float>(), Color::White(), {});
        EXPECT_EQ(canvas.At(0, 0), grey(id + 1));
    }

    // The duplicate id is reported even though the bitmap is null, so the id is checked first.
    EXPECT_THROW_TEXT(cache.Add(&canvas.graphics, 0, nullptr), InvalidArgumentException, "dataId is already added");
    EXPECT_THROW(BitmapObjectCache({2049, 1}).Add(&canvas.graphics, 0, nullptr), InvalidOperationException);
}

}
}

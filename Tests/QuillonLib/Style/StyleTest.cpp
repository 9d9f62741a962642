/*
 * Checks the loaded icons and the logo, the errors for picture files that cannot be read, and a
 * few margins and colours that a freshly made style holds.
 */
#include "QuillonLib/Base/FileNotFoundException.h"
#include "QuillonLib/Style/ImageResources.h"
#include "QuillonLib/Style/QuillonGUIStyle.h"
#include "Tests/Support/Basics/TemporaryFolder.h"
#include "ZorlinCore/Graphics/BitmapLock.h"

#include <gtest/gtest.h>

namespace Quillon {

using namespace Zorlin;

TEST(ImageResources, TheBuildMakesEveryIconAndTintedOnesAreWhite)
{
    ImageResources images;
    images.Load();

    // The centre pixel lies on the shape and is opaque white. The corner lies outside it and
    // equals a default pixel.
    const BitmapReadLock play(*images.PlayIcon->GetBitmap());
    EXPECT_EQ(play.Row(play.GetSize().height / 2)[play.GetSize().width / 2], (Pixel{255, 255, 255, 255}));
    EXPECT_EQ(play.Row(0)[0], Pixel{});
    EXPECT_GT(images.Logo->GetSize().width, images.Logo->GetSize().height);
}

TEST(ImageResources, BadFilesAndAMissingInstanceAreReported)
{
    const Testing::TemporaryFolder folder;
    EXPECT_THROW(LoadImageFile(folder / "missing.png"), FileNotFoundException);
    EXPECT_THROW(LoadImageFile(folder.Write("text.png", "This is not a picture at all.")), InvalidFormatException);
    // This test makes no ImageResources, and GetInstance throws then instead of giving null.
    EXPECT_THROW(ImageResources::GetInstance(), InvalidOperationException);
}

TEST(QuillonGUIStyle, DerivedValuesComeOutAsDesigned)
{
    const QuillonGUIStyle style;
    EXPECT_EQ(style.LabelItemList.OuterMarign, (Margin{15, 15, 5, 15}));
    // Each side is 15 more than the margin above: 15 + 15 = 30, and 5 + 15 = 20.
    EXPECT_EQ(style.ItemListMargin, (Margin{30, 30, 20, 30}));
    // The colours are floats, so they are compared within 0.0001.
    EXPECT_NEAR(style.Slider.KnobColor.Hovered.r, 0.6955, 1e-4);
    EXPECT_NEAR(style.Slider.BarColor.Disabled.r, 0.5863, 1e-4);
    EXPECT_NEAR(style.Dock.SplitterFillColor.Pressed.g, 0.2399, 1e-4);
    EXPECT_NEAR(style.IconButton.BackColor.Pressed.b, 0.7235, 1e-4);
}

}

/*
 * Runs font lookup and glyph drawing against real font files. Three tests use a local manager,
 * while the default-font test creates and destroys the shared instance, so it must leave none
 * behind for later tests. The rest covers how far a folder scan goes, when fonts share an open
 * face, and what a drawn glyph writes into a bitmap.
 */
#include "ZorlinCore/Fonts/FontManager.h"

#include "Tests/Support/Basics/TemporaryFolder.h"
#include "Tests/Support/Log/LogCapture.h"
#include "Tests/Zorlin/ZorlinCore/Graphics/GraphicsTesting.h"
#include "ZorlinCore/Fonts/TextLayout.h"

#include <filesystem>

namespace Zorlin {
namespace {

using testing::ElementsAre;

const FontSize Size(12);

std::string defaultFontFile()
{
    return Testing::GetBuiltPath("fonts/NotoSansJP-Regular.ttf");
}

TEST(FontSize, RoundsPointsToPixels)
{
    // Points become pixels at dpi / 72, with 96 dpi as the default: 9 · 96 / 72 = 12, and 11 · 96
    // / 72 = 14.67, which rounds to 15.
    EXPECT_THAT((std::vector{FontSize(9).px, FontSize(10.5f).px, FontSize(11).px, FontSize(12, 144).px}),
        ElementsAre(12, 14, 15, 24));
}

TEST(FontManager, DefaultFontIsTheConfiguredFileOrElseTheInstalledFamily)
{
    EXPECT_THROW_TEXT(FontManager::CreateDefaultFont(Size), InvalidOperationException, "Not initialized");

    const Testing::TemporaryFolder folder;
    // A file that exists but holds no font gives null. Only a missing file falls back to the
    // installed family, so the next step needs that family on the machine.
    FontManager::CreateInstance().SetDefaultFontFile(folder.Write("broken.ttf", "no font"));
    EXPECT_EQ(FontManager::CreateDefaultFont(Size), nullptr);

    FontManager::GetInstance()->SetDefaultFontFile(folder / "missing.ttf");
    const auto font = FontManager::CreateDefaultFont(Size);
    // The font has to outlive the manager that made it, so its getters are read after the instance
    // is gone.
    FontManager::DestroyInstance();
    EXPECT_EQ(font->GetFamilyName(), "Noto Sans CJK JP");
    EXPECT_EQ(font->GetStyleName(), "Regular");
    EXPECT_EQ(font->GetDisplayName(), "Noto Sans CJK JP");
    EXPECT_NEAR(font->GetAscender() - font->GetDescender(), font->GetLineHeight(), 1);
}

TEST(FontManager, ScansOnlyAsFarAsItMust)
{
    const Testing::TemporaryFolder folder;
    folder.Write("a.fon", "skipped");
    folder.Write("b.otf", "not a font");
    std::filesystem::create_symlink(defaultFontFile(), folder / "c.TTC");
    FontManager manager({folder.GetPath()});
    EXPECT_THAT(manager.ListFontFiles(), ElementsAre(folder / "b.otf", folder / "c.TTC"));

    EXPECT_EQ(manager.Create("Noto Sans CJK KR", Size)->GetFamilyName(), "Noto Sans CJK KR");
    EXPECT_EQ(manager.FindFontInfo("Noto Sans CJK KR", "Regular", false)->faceIndex, 1);
    // Finding the KR face at index 1 ended the scan, so the SC face is still unknown. Asking for
    // an absent family reads the rest, after which the same lookup succeeds.
    EXPECT_EQ(manager.FindFontInfo("Noto Sans CJK SC", "Regular", false), nullptr);
    EXPECT_THROW_TEXT(manager.Create("Absent", Size), InvalidArgumentException, "Absent was not found");
    EXPECT_NE(manager.FindFontInfo("Noto Sans CJK SC", "Regular", false), nullptr);
    EXPECT_THROW_TEXT(
        manager.FindFontInfo("Noto Sans CJK JP", "Bold", true), InvalidArgumentException, "Font Style was not found");
    EXPECT_EQ(manager.CreateFromFile(folder / "c.TTC", Size, 99), nullptr);
    EXPECT_EQ(manager.CreateFromFile(folder / "gone.ttf", Size), nullptr);
}

TEST(FontManager, FontsOfOnePixelSizeShareTheirOpenFace)
{
    FontManager manager;
    const auto font = manager.CreateFromFile(defaultFontFile(), FontSize(12));
    const auto sharper = manager.CreateFromFile(defaultFontFile(), FontSize(6, 192));
    const auto larger = manager.CreateFromFile(defaultFontFile(), FontSize(24));
    // 12 points at 96 dpi and 6 points at 192 dpi are both 16 pixels, so the face is shared, yet
    // each font keeps its own FontSize.
    EXPECT_EQ(&font->GetHandle(), &sharper->GetHandle());
    EXPECT_EQ(sharper->GetFontSize().dpi, 192);
    EXPECT_NEAR(larger->GetLineHeight(), 2 * font->GetLineHeight(), 1);
}

TEST(FontManager, LogsAnUnreadableFileOnceAndGoesOn)
{
    const Testing::TemporaryFolder folder;
    for (const char* name : {"a.ttc", "b.ttc", "c.ttc"})
        std::filesystem::create_symlink(defaultFontFile(), folder / name);
    const Testing::LogCapture log;

    std::set<String> seen;
    FontManager({folder.GetPath()}).EnumFontInfo([&](const FontInfo& face) {
        // The link goes away once a face of a.ttc has been reported, so b.ttc is listed but cannot
        // be opened. Further calls find nothing to remove and just return false.
        std::filesystem::remove(folder / "b.ttc");
        seen.insert(face.path.GetFileName());
        return true;
    });

    EXPECT_THAT(seen, ElementsAre("a.ttc", "c.ttc"));
    EXPECT_THAT(log.GetLines(), testing::Contains(testing::HasSubstr("EnumFontInfo")).Times(1));
}

TEST(Font, PaintsCoverageAsAlphaAndOnlyInsideTheBitmap)
{
    TextLayout layout;
    layout.SetFont(LoadTestFont(24));
    layout.SetText("●");
    layout.Update();
    const TextLayout::Glyph glyph = layout.GetGlyphs().at(0);

    Bitmap32 bitmap({12, 12}, {});
    // The 32-pixel disc moves 16 pixels left, which puts its centre on the bitmap's left edge: the
    // first pixel is covered, the last is not. The colour's own alpha of 0 has no effect, as
    // coverage supplies the alpha.
    layout.GetFont()->DrawGlyph(bitmap, glyph.glyphIndex, {-16, 12}, Color::White().WithAlpha(0), {1, 1});
    const auto pixels = PixelsOf(bitmap);
    EXPECT_EQ(pixels.front(), White);
    EXPECT_EQ(pixels.back(), Pixel{});
    EXPECT_TRUE(std::ranges::any_of(pixels, [](Pixel p) { return p.g == 255 && p.a > 0 && p.a < 255; }));

    layout.GetFont()->DrawGlyph(bitmap, 0xFFFFFF, {}, Color::White(), {1, 1});
    layout.GetFont()->DrawGlyph(bitmap, glyph.glyphIndex, {1e20f, NAN}, Color::White(), {3, 3});
    EXPECT_EQ(PixelsOf(bitmap), pixels);

    // Drawing at a scale must not leak into later measurements.
    layout.SetText("■");
    layout.Update();
    EXPECT_EQ(layout.GetGlyphs().at(0).xAdvance, 32);
}

}
}

/*
 * Holds the skin's fonts, which are made from the style's sizes, and builds the small glyph shapes
 * that controls show. Each shape is a list of corner fractions that makePolygon scales to the
 * caller's rectangle, so one list serves for every size.
 */
#include "ZorlinGUI/Skin/GUISkin.h"

#include "ZorlinCore/Fonts/FontManager.h"

namespace Zorlin::GUI {

GUISkin::GUISkin(Ptr<GUIStyle> style)
    : m_style(std::move(style))
{
    // Named with its class because a virtual call in a constructor does not reach a derived
    // override. A subclass that overrides UpdateFonts must call its own version.
    GUISkin::UpdateFonts();
}

float GUISkin::GetSecondaryButtonHeight() const
{
    return m_style ? m_style->SecondaryButton.DefaultSize.height : 0;
}

void GUISkin::UpdateFonts()
{
    if (!m_style)
        return;
    m_normalFont = FontManager::CreateDefaultFont(m_style->FontSize.Normal);
    m_smallFont = FontManager::CreateDefaultFont(m_style->FontSize.Small);
    m_largeFont = FontManager::CreateDefaultFont(m_style->FontSize.Large);
    m_extra1Font = FontManager::CreateDefaultFont(m_style->FontSize.Extra1);
    m_extra2Font = FontManager::CreateDefaultFont(m_style->FontSize.Extra2);
    m_extra3Font = FontManager::CreateDefaultFont(m_style->FontSize.Extra3);
    m_menuItemFont = FontManager::CreateDefaultFont(m_style->Menu.ItemFontSize);
}

GraphicsPath GUISkin::makePolygon(const RectF& rect, std::initializer_list<Vector2> fractions)
{
    const auto place = [&](Vector2 fraction) {
        return Vector2{rect.x + fraction.x * rect.width, rect.y + fraction.y * rect.height};
    };
    GraphicsPath path;
    // The first fraction is read without a check, so the list must not be empty.
    path.BeginFigure(place(*fractions.begin()));
    for (const Vector2 fraction : std::span(fractions).subspan(1))
        path.LineTo(place(fraction));
    path.EndFigure(true);
    return path;
}

// Y grows downwards. The rectangle {10, 20, 8, 4} gives the corners (14, 20), (10, 24) and (18,
// 24).
GraphicsPath GUISkin::MakeUpTrianglePath(const RectF& rect) const
{
    return makePolygon(rect, {{0.5f, 0}, {0, 1}, {1, 1}});
}

GraphicsPath GUISkin::MakeDownTrianglePath(const RectF& rect) const
{
    return makePolygon(rect, {{0.5f, 1}, {0, 0}, {1, 0}});
}

GraphicsPath GUISkin::MakeLeftTrianglePath(const RectF& rect) const
{
    return makePolygon(rect, {{0, 0.5f}, {1, 0}, {1, 1}});
}

GraphicsPath GUISkin::MakeRightTrianglePath(const RectF& rect) const
{
    return makePolygon(rect, {{1, 0.5f}, {0, 1}, {0, 0}});
}

GraphicsPath GUISkin::MakeCheckMarkPath(const RectF& rect) const
{
    // The second point is the inner corner of the tick, the fourth its lowest point.
    return makePolygon(rect, {{0.3f, 0.25f}, {0.4f, 0.6f}, {1, 0}, {0.4f, 1}, {0.05f, 0.5f}});
}

}

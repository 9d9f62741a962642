#pragma once

#include "ZorlinCore/Fonts/Font.h"
#include "ZorlinCore/Graphics/GraphicsPath.h"
#include "ZorlinGUI/Skin/GUIStyle.h"

namespace Zorlin::GUI {

/// Gives the standard controls their look. It does not paint: a Create operation builds a control's figure of drawing
/// elements, and an Update operation sets that figure from the style and the control's state, before every redraw.
/// An Update does nothing for a control whose figure is missing or of another kind.
class GUISkin : public ReferenceCountableObject {
public:
    /// Without a style the skin has no fonts and can draw nothing.
    explicit GUISkin(Ptr<GUIStyle> style);

    const Ptr<GUIStyle>& GetStyle() const { return m_style; }

    const Ptr<const Font>& GetNormalFont() const { return m_normalFont; }
    const Ptr<const Font>& GetSmallFont() const { return m_smallFont; }
    const Ptr<const Font>& GetLargeFont() const { return m_largeFont; }
    const Ptr<const Font>& GetExtra1Font() const { return m_extra1Font; }
    const Ptr<const Font>& GetExtra2Font() const { return m_extra2Font; }
    const Ptr<const Font>& GetExtra3Font() const { return m_extra3Font; }
    const Ptr<const Font>& GetMenuItemFont() const { return m_menuItemFont; }

    /// 0 without a style.
    virtual float GetSecondaryButtonHeight() const;

    /// Makes the fonts anew from the style's font sizes.
    virtual void UpdateFonts();

    /// Closed figures that fill the rectangle.
    virtual GraphicsPath MakeUpTrianglePath(const RectF& rect) const;
    virtual GraphicsPath MakeDownTrianglePath(const RectF& rect) const;
    virtual GraphicsPath MakeLeftTrianglePath(const RectF& rect) const;
    virtual GraphicsPath MakeRightTrianglePath(const RectF& rect) const;
    virtual GraphicsPath MakeCheckMarkPath(const RectF& rect) const;

protected:
    /// A closed figure through points that are given as fractions of the rectangle.
    static GraphicsPath makePolygon(const RectF& rect, std::initializer_list<Vector2> fractions);

private:
    Ptr<GUIStyle> m_style;
    Ptr<const Font> m_normalFont;
    Ptr<const Font> m_smallFont;
    Ptr<const Font> m_largeFont;
    Ptr<const Font> m_extra1Font;
    Ptr<const Font> m_extra2Font;
    Ptr<const Font> m_extra3Font;
    Ptr<const Font> m_menuItemFont;
};

}

#pragma once

#include "ZorlinCore/Fonts/TextLayout.h"
#include "ZorlinCore/Graphics/GraphicsElement.h"

namespace Zorlin {

/// A text that lays itself out and is painted with the fill brush. Without a font it draws nothing, and measuring it
/// throws InvalidOperationException.
class TextElement : public GraphicsElement {
public:
    const String& GetText() const { return m_text; }
    void SetText(StringRef text);

    const Ptr<const Font>& GetFont() const { return m_font; }
    void SetFont(const Ptr<const Font>& font) { changeLayout(m_font, font); }

    Vector2 GetPosition() const { return m_position; }
    void SetPosition(Vector2 position) { change(m_position, position); }

    /// Lines wrap at this width. It is -1 at first; 0 or less means no wrapping.
    float GetMaxWidth() const { return m_maxWidth; }
    void SetMaxWidth(float maxWidth) { changeLayout(m_maxWidth, maxWidth); }

    /// Aligns the lines within the maximum width. Without one, they start at, centre on or end at the position.
    HorizontalAlignment GetHorizontalAlignment() const { return m_horizontalAlignment; }
    void SetHorizontalAlignment(HorizontalAlignment alignment) { changeLayout(m_horizontalAlignment, alignment); }

    /// Puts the top, the centre or the bottom of the text at the position.
    VerticalAlignment GetVerticalAlignment() const { return m_verticalAlignment; }
    void SetVerticalAlignment(VerticalAlignment alignment) { changeLayout(m_verticalAlignment, alignment); }

    /// Lays the text out. That costs nothing when no setting has changed since the last time.
    void UpdateLayout();

    /// The results of the latest UpdateLayout, relative to the position. They throw before the first.
    const std::vector<TextLayout::Glyph>& GetGlyphs() const { return m_layout.GetGlyphs(); }
    const RectF& GetLayoutRect() const { return m_layout.GetLayoutRect(); }
    const RectF& GetInkBounds() const { return m_layout.GetInkBounds(); }
    const TextLayout& GetLayout() const { return m_layout; }

    /// Updates the layout and returns its size.
    SizeF MeasureText();

    /// The target's resolution divided by the font's, at the last draw.
    Vector2 GetScale() const { return m_scale; }

    void Draw(Graphics2D& graphics, const DrawState& state) override;

protected:
    RectF measure(const DrawState& state) override;

    /// The area that the laid-out text is drawn in, relative to the position.
    virtual RectF drawnArea(const DrawState& state) const = 0;

    /// Whether the device data must be rebuilt when only a brush has changed.
    virtual bool bakesColor() const = 0;
    virtual void rebuild(Graphics2D& graphics) = 0;
    virtual void paint(Graphics2D& graphics, const Matrix3x3& transform) = 0;

private:
    template <typename T>
    void changeLayout(T& field, const T& value)
    {
        if (change(field, value))
            m_layoutStale = m_textChanged = true;
    }

    Vector2 m_position;
    float m_maxWidth = -1;
    String m_text;
    Ptr<const Font> m_font;
    HorizontalAlignment m_horizontalAlignment = HorizontalAlignment::Left;
    VerticalAlignment m_verticalAlignment = VerticalAlignment::Top;
    TextLayout m_layout;
    bool m_layoutStale = true;
    /// The layout or the scale has changed since the device data was built.
    bool m_textChanged = false;
    Vector2 m_scale;
};

}

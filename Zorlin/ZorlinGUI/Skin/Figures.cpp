/*
 * Sets up drawing elements from plain values such as a rectangle, a colour, a font or a text. A
 * caption takes two steps: SetCaption lays the text out, then PlaceText or CenterText moves it by
 * the ink bounds which that layout yields.
 */
#include "ZorlinGUI/Skin/Figures.h"

namespace Zorlin::GUI {

InteractionState StateOf(const Widget& widget, bool pressed)
{
    return {.enabled = widget.IsEnable(), .hovered = widget.IsHovered(), .pressed = pressed};
}

void SetBox(RectElement& element, const RectF& rect, const Color& fill, float cornerRadius)
{
    element.SetRect(rect);
    element.SetFillBrush(fill);
    element.SetCornerRadius(cornerRadius);
}

void SetOutline(GraphicsElement& element, float width, const Color& color)
{
    element.SetStrokeStyle({width, StrokeAlignment::Inside});
    element.SetStrokeBrush(color);
}

void SetLine(LineElement& element, Vector2 start, Vector2 end, float width, const Color& color)
{
    element.SetStart(start);
    element.SetEnd(end);
    element.SetStrokeWidth(width);
    element.SetStrokeBrush(color);
}

void SetPicture(BitmapElement& element, const Ptr<DrawableBitmap>& bitmap, const RectF& rect, const Color& tint)
{
    // A null bitmap hides the element and ends the update, so its rectangle and tint stay as they
    // were.
    element.SetVisible(bitmap != nullptr);
    element.SetWholeBitmap(bitmap);
    if (!bitmap)
        return;
    element.SetRect(rect);
    element.SetColor(tint);
}

void SetCaption(TextElement& element, const Ptr<const Font>& font, StringRef text, const Color& color)
{
    element.SetFont(font);
    element.SetText(text);
    element.SetFillBrush(color);
    element.UpdateLayout();
}

void PlaceText(TextElement& element, float x, const RectF& box)
{
    // The ink bounds count from the text's origin: ink centred at 6 in a box centred at 15 puts
    // the origin at 9.
    element.SetPosition({x, box.Center().y - element.GetInkBounds().Center().y});
}

void CenterText(TextElement& element, const RectF& box)
{
    element.SetPosition(box.Center() - element.GetInkBounds().Center());
}

SizeF MeasureText(const Ptr<const Font>& font, StringRef text)
{
    // Measures with a temporary layout, so no element has to exist or change.
    TextLayout layout;
    layout.SetFont(font);
    layout.SetText(text);
    layout.Layout(0, 0);
    return layout.GetLayoutRect().Size();
}

}

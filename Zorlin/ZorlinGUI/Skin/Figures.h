#pragma once

// The steps that figures are set up with. Like the elements' own setters, they mark only what really changes.

#include "ZorlinCore/Graphics/BitmapElement.h"
#include "ZorlinCore/Graphics/LineElement.h"
#include "ZorlinCore/Graphics/RectElement.h"
#include "ZorlinCore/Graphics/TextElement.h"
#include "ZorlinGUI/Skin/GUIColorSet.h"
#include "ZorlinGUI/Widgets/Widget.h"

namespace Zorlin::GUI {

InteractionState StateOf(const Widget& widget, bool pressed = false);

/// Empties the widget's figure and gives the widget a new record, whose constructor fills the figure again.
template <typename Record, typename... Arguments>
void ResetFigure(Widget& widget, Arguments&&... arguments)
{
    widget.GetFigure().Clear();
    widget.SetSkinElem(MakePtr<Record>(widget.GetFigure(), std::forward<Arguments>(arguments)...));
}

/// Null when the widget has no record, or one of another kind.
template <typename Record>
Record* FindSkinElem(const Widget& widget)
{
    return dynamic_cast<Record*>(widget.GetSkinElem().Get());
}

void SetBox(RectElement& element, const RectF& rect, const Color& fill, float cornerRadius = 0);

/// The outline lies inside the shape, so that the widget's edge does not cut it. Width 0 is none.
void SetOutline(GraphicsElement& element, float width, const Color& color);

void SetLine(LineElement& element, Vector2 start, Vector2 end, float width, const Color& color);

/// Shows the whole bitmap in `rect`, or hides the element when there is none.
void SetPicture(
    BitmapElement& element, const Ptr<DrawableBitmap>& bitmap, const RectF& rect, const Color& tint = Color::White());

/// Also lays the text out.
void SetCaption(TextElement& element, const Ptr<const Font>& font, StringRef text, const Color& color);

/// Puts a laid-out text's origin at `x`, and centres its ink between the top and the bottom of `box`.
void PlaceText(TextElement& element, float x, const RectF& box);

/// Centres a laid-out text's ink in `box`.
void CenterText(TextElement& element, const RectF& box);

/// The size of the text's advances and lines. Throws InvalidOperationException without a font.
SizeF MeasureText(const Ptr<const Font>& font, StringRef text);

}

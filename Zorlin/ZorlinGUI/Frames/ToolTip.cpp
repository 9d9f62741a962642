/*
 * Lays out and shows a tooltip as two overlay elements, a filled outline with an arrow and a text
 * label. CreateElements must run before UpdateElements, which uses the elements that it made. An
 * update measures the text, places the body around that size, traces the outline and centres the
 * label in the body. Without content it only hides both elements.
 */
#include "ZorlinGUI/Frames/ToolTip.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"

namespace Zorlin::GUI {

namespace {

constexpr Color BalloonColor = Color::FromBytes(60, 60, 60);
constexpr SizeF TextMargin{16, 10};
constexpr float CornerRadius = 6;
constexpr float ArrowLength = 8;
constexpr float VerticalArrowHalfWidth = 8;
constexpr float HorizontalArrowHalfWidth = 6;

// Clockwise, in the order of the quarter turns at which their arcs begin.
enum Corner { BottomRight, BottomLeft, TopLeft, TopRight, CornerCount };

struct Balloon {
    RectF body;
    Vector2 tip;
    Vector2 arrowHalfBase; ///< From the middle of the arrow's base to its clockwise end.
    Vector2 arrowBase;
    Corner firstCorner;
};

// Low wins over high, so a body longer than the range starts at its low end. With center 95,
// length 40 and a range of 0 to 100, 75 is cut to 60.
float centerWithin(float center, float length, float low, float high)
{
    return std::max(std::min(center - length / 2, high - length), low);
}

// The clamped position survives on one axis only, as each case overwrites the other. For an anchor
// whose bottom is at 50, Below puts the tip at 50 and the body's top at 58.
Balloon placeBalloon(const ToolTip::Content& content, SizeF size, const RectF& limit)
{
    const RectF& anchor = content.anchor;
    const Vector2 center = anchor.Center();
    RectF body{centerWithin(center.x, size.width, limit.x, limit.Right()),
        centerWithin(center.y, size.height, limit.y, limit.Bottom()), size.width, size.height};
    switch (content.placement) {
    case ToolTipPlacement::Below:
        body.y = anchor.Bottom() + ArrowLength;
        return {body, {center.x, anchor.Bottom()}, {VerticalArrowHalfWidth, 0}, {center.x, body.y}, TopRight};
    case ToolTipPlacement::Above:
        body.y = anchor.y - ArrowLength - size.height;
        return {body, {center.x, anchor.y}, {-VerticalArrowHalfWidth, 0}, {center.x, body.Bottom()}, BottomLeft};
    case ToolTipPlacement::Right:
        body.x = anchor.Right() + ArrowLength;
        return {body, {anchor.Right(), center.y}, {0, -HorizontalArrowHalfWidth}, {body.x, center.y}, TopLeft};
    default:
        ZORLIN_NOT_IMPLEMENTED();
    }
}

GraphicsPath makeOutline(const Balloon& balloon)
{
    // Inset by the radius, the body's corners become the centres of the arcs.
    const auto [topLeft, topRight, bottomRight, bottomLeft] = balloon.body.Inflated(-CornerRadius).Corners();
    const Vector2 centers[CornerCount]{bottomRight, bottomLeft, topLeft, topRight};
    constexpr float QuarterTurn = GraphicsPath::Pi / 2;

    GraphicsPath path;
    path.BeginFigure(balloon.tip);
    path.LineTo(balloon.arrowBase + balloon.arrowHalfBase);
    // Starts with the corner that follows the arrow clockwise. Below begins at TopRight (3), whose
    // arc runs from 270 to 360 degrees, and goes on with 0, 1 and 2.
    for (int step = 0; step < CornerCount; ++step) {
        const int corner = (balloon.firstCorner + step) % CornerCount;
        path.Arc(centers[corner], CornerRadius, corner * QuarterTurn, (corner + 1) * QuarterTurn);
    }
    path.LineTo(balloon.arrowBase - balloon.arrowHalfBase);
    path.EndFigure(true);
    return path;
}

}

void ToolTip::CreateElements(GroupElement& overlay)
{
    overlay.Clear();
    m_balloon = overlay.AddNew<PathElement>();
    m_balloon->SetFillBrush(BalloonColor);
    m_balloon->SetVisible(false);
    m_label = overlay.AddNew<MutableTextElement>();
    m_label->SetFillBrush(Color::White());
    m_label->SetVisible(false);
}

void ToolTip::UpdateElements(const RectF& limit, const Ptr<const Font>& font)
{
    if (m_content) {
        m_label->SetFont(font);
        m_label->SetText(m_content->text);
        m_label->UpdateLayout();
        const RectF text = m_label->GetLayoutRect();
        const SizeF size{text.width + 2 * TextMargin.width, text.height + 2 * TextMargin.height};
        const Balloon balloon = placeBalloon(*m_content, size, limit);
        m_balloon->SetPath(makeOutline(balloon));
        // Subtracting the text's own centre allows for a layout rectangle that does not start at
        // zero.
        m_label->SetPosition(balloon.body.Center() - text.Center());
    }
    m_balloon->SetVisible(IsVisible());
    m_label->SetVisible(IsVisible());
}

}

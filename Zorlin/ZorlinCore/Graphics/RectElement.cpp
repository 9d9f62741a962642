#include "ZorlinCore/Graphics/RectElement.h"

#include "ZorlinCore/Graphics/Graphics2D.h"

namespace Zorlin {

Ptr<RenderObject> RectElement::createFill(Graphics2D& graphics)
{
    return graphics.CreateRoundRectObject(shapeBounds(), drawnRadius());
}

Ptr<RenderObject> RectElement::createStroke(Graphics2D& graphics)
{
    return graphics.CreateRoundRectStrokeObject(shapeBounds(), drawnRadius(), GetStrokeStyle());
}

float RectElement::drawnRadius() const
{
    return std::min({m_cornerRadius, m_rect.width / 2, m_rect.height / 2});
}

}

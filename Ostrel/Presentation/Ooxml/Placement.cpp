/*
 * Turns the file's integer lengths into boxes in points and carries a box one level out of its
 * group, so that an item in nested groups needs one call for each group, the innermost first.
 */
#include "Ostrel/Presentation/Ooxml/Placement.h"

#include <cmath>
#include <numbers>

namespace Ostrel::Ooxml {

using namespace Zorlin;

constexpr double EmusPerPoint = 12700;
constexpr float AngleUnitsPerHalfTurn = 180 * 60000;

float ReadPoints(Node element, const char* attribute)
{
    // 914400 units give 72 points. A missing attribute counts as 0.
    return static_cast<float>(static_cast<double>(element.attribute(attribute).as_llong()) / EmusPerPoint);
}

static RectF readBox(Node offset, Node extent)
{
    return {ReadPoints(offset, "x"), ReadPoints(offset, "y"), ReadPoints(extent, "cx"), ReadPoints(extent, "cy")};
}

RectF ReadBounds(Node transform)
{
    return readBox(Child(transform, "off"), Child(transform, "ext"));
}

RectF MapOutOfGroup(const RectF& item, Node groupTransform)
{
    if (!Child(groupTransform, "chExt"))
        return item;
    const RectF outer = ReadBounds(groupTransform);
    const RectF inner = readBox(Child(groupTransform, "chOff"), Child(groupTransform, "chExt"));
    // An inner width or height of 0 leaves that axis unscaled, which avoids a division by zero.
    const float scaleX = inner.width > 0 ? outer.width / inner.width : 1;
    const float scaleY = inner.height > 0 ? outer.height / inner.height : 1;
    const float flipX = groupTransform.attribute("flipH").as_bool() ? -1 : 1;
    const float flipY = groupTransform.attribute("flipV").as_bool() ? -1 : 1;
    // A "rot" of 5400000 gives half of pi, a quarter turn, clockwise because y grows downwards.
    const float angle = groupTransform.attribute("rot").as_int() / AngleUnitsPerHalfTurn * std::numbers::pi_v<float>;

    // A group flips and turns about its centre, which moves the centres of its items.
    const float x = (item.Center().x - inner.Center().x) * scaleX * flipX;
    const float y = (item.Center().y - inner.Center().y) * scaleY * flipY;
    const Vector2 center = outer.Center()
        + Vector2{x * std::cos(angle) - y * std::sin(angle), x * std::sin(angle) + y * std::cos(angle)};
    // The size is scaled but never turned: the result is again an unrotated box, about the item's
    // new centre.
    const SizeF size{item.width * scaleX, item.height * scaleY};
    return {center.x - size.width / 2, center.y - size.height / 2, size.width, size.height};
}

}

#pragma once

#include "Ostrel/Presentation/Ooxml/Xml.h"
#include "ZorlinCore/Graphics/Geometry.h"

namespace Ostrel::Ooxml {

/// An attribute that holds a length, in points.
float ReadPoints(Node element, const char* attribute);

/// The unrotated box of an "xfrm" element, in points.
Zorlin::RectF ReadBounds(Node transform);

/// Maps an item's box from the coordinates of its group's children to those in which the group itself lies.
Zorlin::RectF MapOutOfGroup(const Zorlin::RectF& item, Node groupTransform);

}

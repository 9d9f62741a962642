#pragma once

#include "ZorlinCore/Graphics/Vector2.h"

#include <optional>

namespace Zorlin {
class Bitmap32;
}

namespace Testing {

/// Where the start guide's はじめる is in a picture of the page: the widest run of the page's accent colour, which
/// only the button has. Empty while the page is not drawn yet.
std::optional<Zorlin::Vector2I> FindGuideStartButton(const Zorlin::Bitmap32& page);

}

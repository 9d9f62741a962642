#pragma once

// All the geometric value types at once.

#include "ZorlinCore/Graphics/Alignment.h"
#include "ZorlinCore/Graphics/Margin.h"
#include "ZorlinCore/Graphics/Matrix3x3.h"
#include "ZorlinCore/Graphics/Rectangle.h"
#include "ZorlinCore/Graphics/Size.h"
#include "ZorlinCore/Graphics/Vector2.h"

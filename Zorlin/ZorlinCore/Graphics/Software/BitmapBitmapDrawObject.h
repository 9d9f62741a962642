#pragma once

#include "ZorlinCore/Graphics/BitmapDrawObject.h"

namespace Zorlin {

/// The software renderer draws the items as they are, so there is nothing to prepare.
class BitmapBitmapDrawObject final : public BitmapDrawObject {
public:
    bool Prepare(Graphics2D*) override
    {
        m_changed = false;
        return true;
    }
};

}

#pragma once

#include "ZorlinGUI/Skin/GUISkin.h"

namespace Quillon {

/// The framework's skin with a bolder check mark.
class QuillonGUISkin : public Zorlin::GUI::GUISkin {
public:
    using GUISkin::GUISkin;

    Zorlin::GraphicsPath MakeCheckMarkPath(const Zorlin::RectF& rect) const override;
};

}

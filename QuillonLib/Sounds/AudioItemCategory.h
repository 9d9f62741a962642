#pragma once

#include "QuillonLib/Sounds/AudioItem.h"

namespace Quillon {

/// One of a picker's fixed groups of items. It has no path.
class AudioItemCategory final : public AudioItem {
public:
    explicit AudioItemCategory(Zorlin::String label)
        : AudioItem("", std::move(label))
    {
    }

    bool IsContainer() const override { return true; }
    bool IsPlayable() const override { return false; }
};

}

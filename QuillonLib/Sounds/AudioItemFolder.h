#pragma once

#include "QuillonLib/Sounds/AudioItem.h"

namespace Quillon {

/// A folder of a sound library, named as it is on the disk.
class AudioItemFolder final : public AudioItem {
public:
    explicit AudioItemFolder(Zorlin::StringRef storedPath);

    bool IsContainer() const override { return true; }
    bool IsPlayable() const override { return false; }
};

}

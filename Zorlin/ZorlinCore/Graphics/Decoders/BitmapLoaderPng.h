#pragma once

#include "ZorlinCore/Graphics/BitmapLoader.h"

namespace Zorlin {

/// Decodes every PNG variant through libpng. Samples are cut to 8 bits, and no gamma is applied.
class BitmapLoaderPng : public BitmapLoader {
public:
    static constexpr StringRef Signature = "\x89PNG\r\n\x1A\n";

    void Load(Stream& stream, Bitmap32& target) override;
};

}

#pragma once

#include "ZorlinCore/Graphics/BitmapLoader.h"

namespace Zorlin {

/// Decodes true-colour TGA of 24 or 32 bits, plain or run-length encoded.
class BitmapLoaderTga : public BitmapLoader {
public:
    static constexpr size_t HeaderSize = 18;

    /// Whether the bytes could start a file that has neither an ID field nor a colour map.
    static bool IsPlausibleHeader(StringRef bytes);

    void Load(Stream& stream, Bitmap32& target) override;
};

}

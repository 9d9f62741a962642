#pragma once

#include "ZorlinCore/Graphics/BitmapLoader.h"

namespace Zorlin {

/// Decodes uncompressed, bottom-up BMP of 24 or 32 bits with the 40-byte info header.
class BitmapLoaderBitmap : public BitmapLoader {
public:
    static constexpr StringRef Signature = "BM";

    void Load(Stream& stream, Bitmap32& target) override;
};

}

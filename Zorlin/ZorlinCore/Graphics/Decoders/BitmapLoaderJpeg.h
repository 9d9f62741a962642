#pragma once

#include "ZorlinCore/Graphics/BitmapLoader.h"

namespace Zorlin {

/// Decodes grey, colour and CMYK JPEG through libjpeg.
class BitmapLoaderJpeg : public BitmapLoader {
public:
    static constexpr StringRef Signature = "\xFF\xD8";

    void Load(Stream& stream, Bitmap32& target) override;
};

}

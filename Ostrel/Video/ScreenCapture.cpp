#include "Ostrel/Video/ScreenCapture.h"

#include "ZorlinCore/Graphics/Bitmap32.h"
#include "ZorlinCore/Graphics/BitmapLock.h"

#include <algorithm>
#include <bit>

namespace Ostrel {

using Zorlin::Pixel;

void ScreenCapture::Frame::CopyTo(Zorlin::Bitmap32& bitmap) const
{
    constexpr auto Opaque = std::bit_cast<uint32_t>(Pixel{0, 0, 0, 255});
    bitmap.Resize(Size);
    const Zorlin::BitmapWriteLock target(bitmap);
    std::ranges::transform(Pixels, target.Pixels().begin(),
        [](Pixel pixel) { return std::bit_cast<Pixel>(std::bit_cast<uint32_t>(pixel) | Opaque); });
}

}

#include "Ostrel/Video/ScreenCapture.h"

#include "ZorlinCore/Graphics/Bitmap32.h"
#include "ZorlinCore/Graphics/BitmapLock.h"

#include <cstddef>
#include <cstring>

namespace Ostrel {

using Zorlin::Pixel;

namespace {

// Runs over what the copy before it has just written, so that the thread sanitizer, which has seen that write, misses
// no race by overlooking this one; its check of every pixel would make the copy many times slower there. It calls
// nothing, since what it called would not be inlined and would be checked after all.
__attribute__((no_sanitize("thread"))) void makeOpaque(Pixel* pixels, std::size_t count)
{
    for (std::size_t index = 0; index < count; ++index)
        pixels[index].a = 255;
}

}

void ScreenCapture::Frame::CopyTo(Zorlin::Bitmap32& bitmap) const
{
    bitmap.Resize(Size);
    const Zorlin::BitmapWriteLock target(bitmap);
    Pixel* const pixels = target.Pixels().data();
    std::memcpy(pixels, Pixels.data(), Pixels.size_bytes());
    makeOpaque(pixels, Pixels.size());
}

}

#include "Tests/Support/Views/GuidePage.h"

#include "ZorlinCore/Graphics/Bitmap32.h"
#include "ZorlinCore/Graphics/BitmapLock.h"

#include <algorithm>

namespace Testing {

using namespace Zorlin;

std::optional<Vector2I> FindGuideStartButton(const Bitmap32& page)
{
    // The guide's style sheet gives the button this colour and some 140 pixels; the numbers of its steps are narrower.
    constexpr Pixel Accent{0x1a, 0x46, 0xca, 0xff};
    constexpr int NarrowestButton = 100;
    const BitmapReadLock lock(page);
    std::optional<Vector2I> found;
    for (int y = 0, widest = NarrowestButton; y < lock.GetSize().height; ++y) {
        for (int x = 0, run = 0; x < lock.GetSize().width; ++x) {
            const Pixel pixel = lock.Row(y)[x];
            run = pixel.r == Accent.r && pixel.g == Accent.g && pixel.b == Accent.b ? run + 1 : 0;
            if (run > widest) {
                widest = run;
                found = Vector2I{x - run / 2, y};
            }
        }
    }
    return found;
}

}

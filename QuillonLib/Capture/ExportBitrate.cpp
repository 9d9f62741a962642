/*
 * Turns plain bit rates into list items and finds the item closest to a given rate.
 */
#include "QuillonLib/Capture/ExportBitrate.h"

#include <algorithm>

namespace Quillon {

ExportBitrate::ExportBitrate(int bitsPerSecond)
    : TextItem(Zorlin::String::Format("{} kbps", bitsPerSecond / 1000))
    , BitsPerSecond(bitsPerSecond)
{
}

void AppendBitrates(ExportBitrateList& bitrates, std::span<const int> bitsPerSecond)
{
    for (const int value : bitsPerSecond)
        bitrates.Add(Zorlin::MakePtr<ExportBitrate>(value));
}

int FindNearestBitrate(const ExportBitrateList& bitrates, int bitsPerSecond)
{
    // Widened to 64 bits, so that the difference of two ints cannot overflow.
    const auto distance = [&](const auto& item) { return std::abs(int64_t{bitsPerSecond} - item->BitsPerSecond); };
    // Of equal distances the first wins: 112000 between 96000 and 128000 gives index 0.
    const auto nearest = std::ranges::min_element(bitrates, {}, distance);
    return nearest == bitrates.end() ? -1 : static_cast<int>(nearest - bitrates.begin());
}

}

#pragma once

#include "ZorlinCore/List.h"
#include "ZorlinGUI/Controls/TextItem.h"

#include <span>

namespace Quillon {

/// A bit rate as an item of a select box, such as "1500 kbps".
class ExportBitrate final : public Zorlin::GUI::TextItem {
public:
    explicit ExportBitrate(int bitsPerSecond);

    const int BitsPerSecond;
};

using ExportBitrateList = Zorlin::List<Zorlin::Ptr<ExportBitrate>>;

void AppendBitrates(ExportBitrateList& bitrates, std::span<const int> bitsPerSecond);

/// The index of the nearest item, the earlier one of two; -1 for an empty list.
int FindNearestBitrate(const ExportBitrateList& bitrates, int bitsPerSecond);

}

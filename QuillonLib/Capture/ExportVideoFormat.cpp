/*
 * Names the H.264 format and offers its bit rates from 300 kbps to 10 Mbps, in ascending order as
 * the interface promises, with the default of 6 Mbps among them.
 */
#include "QuillonLib/Capture/ExportVideoFormat.h"

#include <array>

namespace Quillon {

ExportVideoFromat_H264::ExportVideoFromat_H264()
    : ExportVideoFormat(Name)
{
}

void ExportVideoFromat_H264::GetBitrates(ExportBitrateList& bitrates) const
{
    static constexpr std::array Offered{300'000, 350'000, 400'000, 500'000, 600'000, 700'000, 800'000, 900'000,
        1'000'000, 1'500'000, 2'000'000, 2'200'000, 2'400'000, 2'600'000, 3'000'000, 4'000'000, 6'000'000, 8'000'000,
        10'000'000};
    AppendBitrates(bitrates, Offered);
}

}

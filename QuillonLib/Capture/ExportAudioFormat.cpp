/*
 * Names the AAC format and offers its bit rates in ascending order, ending with the default of 192
 * kbps.
 */
#include "QuillonLib/Capture/ExportAudioFormat.h"

#include <array>

namespace Quillon {

ExportAudioFromat_AAC::ExportAudioFromat_AAC()
    : ExportAudioFormat(Name)
{
}

void ExportAudioFromat_AAC::GetBitrates(ExportBitrateList& bitrates) const
{
    static constexpr std::array Offered{96'000, 128'000, 160'000, 192'000};
    AppendBitrates(bitrates, Offered);
}

}

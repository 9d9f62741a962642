#pragma once

#include "Ostrel/Presentation/EmbeddedSlideAudio.h"
#include "Ostrel/Presentation/Ooxml/Deck.h"

#include <functional>

namespace Ostrel::Ooxml {

/// Saves the package with the sounds and timings of one record for each slide; see PackageCopy::SaveAs for
/// `checkpoint`.
void SaveNarratedCopy(const Package& package, const Deck& deck, const Zorlin::List<EmbeddedSlideAudio>& records,
    const Zorlin::Path& file, const std::function<void()>& checkpoint = {});

}

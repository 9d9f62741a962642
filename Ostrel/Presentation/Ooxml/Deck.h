#pragma once

#include "Ostrel/Presentation/Ooxml/Package.h"
#include "Ostrel/Presentation/PowerPointSlide.h"

namespace Ostrel::Ooxml {

/// What a package says about its slides, and where it says it.
struct Deck {
    Zorlin::SizeF slideSize; ///< In points.
    Zorlin::List<PowerPointSlide> slides;
    Zorlin::String presentationPart;
    std::optional<Zorlin::String> propertiesPart; ///< Holds the settings of the show.
    Zorlin::List<Zorlin::String> slideParts; ///< One for each slide.

    /// Names the slides after their ids, one for each slide.
    void NameSlides(const Zorlin::List<std::uint32_t>& ids);
};

/// Throws Zorlin::InvalidFormatException.
Deck ReadDeck(const Package& package);

}

#pragma once

#include "Ostrel/Presentation/Ooxml/Deck.h"

namespace Ostrel::Ooxml {

/// Saves the package for converting it to another format.
void SaveConversionCopy(const Package& package, const Deck& deck, const Zorlin::Path& file);

/// Saves the package for drawing its slides.
void SaveDrawingCopy(const Package& package, const Deck& deck, const Zorlin::Path& file);

/// Saves the package as the show plays it: with the hidden flags and advance times that `deck` has now, and with a
/// black slide after the last. The deck must have a slide.
void SaveShowCopy(const Package& package, const Deck& deck, const Zorlin::Path& file);

}

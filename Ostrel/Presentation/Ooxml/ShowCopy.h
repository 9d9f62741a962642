#pragma once

#include "Ostrel/Presentation/Ooxml/Deck.h"
#include "Ostrel/Presentation/SlideSound.h"

#include <functional>
#include <map>

namespace Ostrel::Ooxml {

/// Saves the package for converting it to another format; see PackageCopy::SaveAs for `checkpoint`.
void SaveConversionCopy(
    const Package& package, const Deck& deck, const Zorlin::Path& file, const std::function<void()>& checkpoint = {});

/// Saves the package for drawing its slides; see PackageCopy::SaveAs for `checkpoint`, which is also called for each
/// slide.
void SaveDrawingCopy(
    const Package& package, const Deck& deck, const Zorlin::Path& file, const std::function<void()>& checkpoint = {});

/// Saves the package as the show plays it: with the hidden flags and advance times that `deck` has now, and with a
/// black slide after the last, and with the bytes of the files of `sounds` in the parts of the sounds that they
/// name; where several parts take one file, their slides all play the first of them. The deck must have a slide.
/// See PackageCopy::SaveAs for `checkpoint`, which is also called for each slide.
void SaveShowCopy(const Package& package, const Deck& deck, const Zorlin::Path& file,
    const std::map<Zorlin::String, Zorlin::Path>& sounds = {}, const std::function<void()>& checkpoint = {});

/// The sounds of the slides' transitions and effects, named by their parts. One that cannot be read comes without its
/// bytes, and one that the file lacks is left out: the show's program finds nothing to play either.
Zorlin::List<SlideSound> FindSlideSounds(const Package& package, const Deck& deck);

}

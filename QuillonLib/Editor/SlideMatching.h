#pragma once

#include "QuillonLib/Model/PptObjects/PptSlide.h"
#include "QuillonLib/Model/QlnProject.h"

namespace Quillon {

using SlideSnapshots = Zorlin::List<std::shared_ptr<PptObjects::PptSlide>>;

/// For each slide of `now`, the index of the slide of `before` that it is, or none for a new one. No index occurs
/// twice.
///
/// A slide is known by its name, which comes from its id. But LibreOffice numbers the slides anew whenever it saves, so
/// where the names say no more than the positions do, slides are known by their texts, and then by their neighbours.
std::vector<std::optional<int>> MatchSlides(const SlideSnapshots& before, const SlideSnapshots& now);
/// The same, with the project's slides before: a synchronisation keeps each of those matched, with its script.
std::vector<std::optional<int>> MatchSlides(const QlnProject& project, const SlideSnapshots& now);

}

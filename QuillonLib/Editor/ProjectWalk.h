#pragma once

// The parts of a project in their order. An empty project has none.

#include "QuillonLib/Model/QlnProject.h"

namespace Quillon {

QlnSlideList ListSlides(const std::shared_ptr<QlnProject>& project);
/// Those that the slide show does not skip.
QlnSlideList ListShownSlides(const std::shared_ptr<QlnProject>& project);
QlnScriptList ListScripts(const std::shared_ptr<QlnProject>& project);
/// Each slide's own effect, then those of its blocks.
Zorlin::List<std::shared_ptr<QlnSeBase>> ListSoundEffects(const std::shared_ptr<QlnProject>& project);

}

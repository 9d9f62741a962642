#pragma once

#include "ZorlinCore/Text/String.h"

namespace Quillon {

class ProjectEditor;

/// Describes the files, slides and timing of the editor's project, for people. A part that cannot be worked out is
/// logged and left out.
Zorlin::String CreateProjectReport(const ProjectEditor& editor);

}

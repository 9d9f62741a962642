#pragma once

#include "QuillonLib/Speech/KanteloController.h"

namespace Quillon {

/// Tells the user what is wrong with the speech program and what to do about it. Empty while it runs.
Zorlin::StringRef DescribeKanteloProblem(KanteloState state);

}

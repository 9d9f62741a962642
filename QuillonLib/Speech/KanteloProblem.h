#pragma once

#include "QuillonLib/Speech/KanteloController.h"

namespace Quillon {

/// Tells the user what is wrong with the speech program and what to do about it. Empty while it runs.
Zorlin::StringRef DescribeKanteloProblem(KanteloState state);

/// Names the voice files that the speech program could not use, each with its reason. Empty when there are none.
Zorlin::String DescribeLeftOutVoices(const Zorlin::List<Ostrel::Kantelo::LeftOutVoiceInfo>& voices);

}

#pragma once

#include "Quillon/CommandLine.h"
#include "QuillonLib/App/InitParams.h"

namespace Quillon {

/// One run of the program, from the creation of the GUI manager to its end. The user is told of every failure.
void QuillonMain(const CommandLine& commandLine, const InitParams& params);

}

#pragma once

#include "Quillon/CommandLine.h"
#include "QuillonLib/App/InitParams.h"

namespace Quillon {

/// One run of the program, from the creation of the GUI manager to its end. The user is told of every failure. Answers
/// the exit status: a failure when a setting of the command line could not be stored.
int QuillonMain(const CommandLine& commandLine, const InitParams& params);

}

#pragma once

#include "ZorlinCore/Threads/Process.h"

namespace Zorlin {

enum class SpawnGroup { OwnGroup, OwnSession };

/// Starts a program with default signal handling and none of our other descriptors, and answers its id.
/// `pipe`, when open, becomes its piped descriptor. Throws IOException.
int SpawnProcess(const ProcessOptions& options, const FileDescriptor& pipe, SpawnGroup group);

}

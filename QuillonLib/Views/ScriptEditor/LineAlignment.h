#pragma once

#include "ZorlinCore/List.h"

#include <functional>

namespace Quillon {

/// One step of turning a list of lines into a list of blocks. Every kind but Insert uses up the next line, and every
/// kind but Remove the next block.
enum class AlignmentStep { Keep, Replace, Insert, Remove };

/// Aligns the two lists by their edit distance, so that lines whose text stays need not be shaped again.
Zorlin::List<AlignmentStep> AlignLines(
    int lineCount, int blockCount, const std::function<bool(int line, int block)>& matches);

}

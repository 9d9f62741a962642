#pragma once

namespace Zorlin {

/// How a bitmap is sampled when it is drawn.
enum class InterpolationMode { Nearest, Bilinear };

}

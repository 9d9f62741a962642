#pragma once

#include <vector>

namespace Kantelo {

/// Mono samples at another rate, lasting just as long. Throws std::runtime_error.
std::vector<float> Resample(std::vector<float> samples, int fromRate, int toRate);

}

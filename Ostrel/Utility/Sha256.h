#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace Ostrel {

using Sha256Digest = std::array<std::uint8_t, 32>;

Sha256Digest ComputeSha256(std::string_view bytes);

}

#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

namespace Ostrel {

using Sha256Digest = std::array<std::uint8_t, 32>;

Sha256Digest ComputeSha256(std::string_view bytes);

/// The digest of bytes that arrive in parts, such as a file too large to hold in memory.
class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void Add(std::string_view bytes);
    /// The digest of all that was added. Nothing may be added afterwards.
    Sha256Digest Finish();

private:
    struct Context;

    std::unique_ptr<Context> m_context;
};

}

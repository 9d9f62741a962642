#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace Ostrel {

/// The keystream of the ChaCha block function with 8 rounds. The caller lays out the state, except that words 0 and 1
/// are a 64-bit block counter, low word first.
class ChaCha8 {
public:
    using State = std::array<std::uint32_t, 16>;

    explicit ChaCha8(const State& state)
        : m_state(state)
    {
    }

    /// Enciphers or deciphers in place, going on where the last call ended.
    void Process(std::span<std::uint8_t> bytes);

private:
    void makeBlock();

    State m_state;
    std::array<std::uint8_t, sizeof(State)> m_block{};
    std::size_t m_used = m_block.size();
};

}

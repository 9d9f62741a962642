/*
 * Makes a keystream in 64-byte blocks and XORs it over the caller's bytes, so the same operation
 * enciphers and deciphers. Process takes bytes from m_block and calls makeBlock when none are
 * left; what remains of a block carries over to the next call.
 */
#include "Ostrel/Utility/ChaCha8.h"

#include <bit>

namespace Ostrel {

namespace {

constexpr int DoubleRounds = 4;

void quarterRound(std::uint32_t& a, std::uint32_t& b, std::uint32_t& c, std::uint32_t& d)
{
    a += b;
    d = std::rotl(d ^ a, 16);
    c += d;
    b = std::rotl(b ^ c, 12);
    a += b;
    d = std::rotl(d ^ a, 8);
    c += d;
    b = std::rotl(b ^ c, 7);
}

void doubleRound(ChaCha8::State& x)
{
    quarterRound(x[0], x[4], x[8], x[12]);
    quarterRound(x[1], x[5], x[9], x[13]);
    quarterRound(x[2], x[6], x[10], x[14]);
    quarterRound(x[3], x[7], x[11], x[15]);
    quarterRound(x[0], x[5], x[10], x[15]);
    quarterRound(x[1], x[6], x[11], x[12]);
    quarterRound(x[2], x[7], x[8], x[13]);
    quarterRound(x[3], x[4], x[9], x[14]);
}

}

void ChaCha8::Process(std::span<std::uint8_t> bytes)
{
    for (std::uint8_t& byte : bytes) {
        if (m_used == m_block.size())
            makeBlock();
        byte ^= m_block[m_used++];
    }
}

void ChaCha8::makeBlock()
{
    static_assert(std::endian::native == std::endian::little, "The keystream is the words' bytes, low byte first.");

    State mixed = m_state;
    for (int round = 0; round < DoubleRounds; ++round)
        doubleRound(mixed);
    // Adding the input state back keeps the rounds from simply being run backwards.
    for (std::size_t word = 0; word < mixed.size(); ++word)
        mixed[word] += m_state[word];
    m_block = std::bit_cast<decltype(m_block)>(mixed);
    m_used = 0;

    // The carry makes one 64-bit counter: after 0xFFFFFFFF, word 0 becomes 0 and word 1 goes up by
    // one.
    if (++m_state[0] == 0)
        ++m_state[1];
}

}

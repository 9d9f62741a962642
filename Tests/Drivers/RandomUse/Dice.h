#pragma once

#include <iterator>
#include <random>

namespace Testing {

// Seeded choices. The standard's distributions are avoided, since their results differ between libraries.
class Dice {
public:
    explicit Dice(unsigned seed)
        : m_engine(seed)
    {
    }

    // Both ends are included.
    int Between(int low, int high) { return low + static_cast<int>(m_engine() % (high - low + 1)); }
    bool OneIn(int count) { return Between(1, count) == 1; }

    const auto& Pick(const auto& items) { return items[Between(0, std::ssize(items) - 1)]; }

private:
    std::mt19937 m_engine;
};

}

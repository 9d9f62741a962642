/*
 * Checks AlignLines on strings whose letters stand for lines, first against step lists written out
 * by hand, then by replaying its steps on random pairs to see that they turn the first string into
 * the second.
 */
#include "QuillonLib/Views/ScriptEditor/LineAlignment.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using Quillon::AlignLines;
using enum Quillon::AlignmentStep;

// Each letter stands for a line.
auto Align(const std::string& from, const std::string& to)
{
    return AlignLines(std::ssize(from), std::ssize(to), [&](int line, int block) { return from[line] == to[block]; });
}

TEST(LineAlignment, KeepsTheLinesThatStay)
{
    EXPECT_EQ(Align("abcd", "axcyd"), (std::vector{Keep, Replace, Keep, Insert, Keep}));
    EXPECT_EQ(Align("abc", "bc"), (std::vector{Remove, Keep, Keep}));
}

TEST(LineAlignment, AlwaysArrivesAtTheBlocks)
{
    std::mt19937 random(1);
    const auto makeLines = [&] {
        std::string lines(random() % 7, ' ');
        std::ranges::generate(lines, [&] { return 'a' + random() % 3; });
        return lines;
    };
    for (int round = 0; round < 3000; ++round) {
        const std::string from = makeLines();
        const std::string to = makeLines();
        std::string result;
        std::size_t line = 0;
        // The size of result is the index of the next block, so Replace and Insert read that one;
        // line moves on for every step but Insert. A step too many makes at() throw.
        for (const auto step : Align(from, to)) {
            if (step != Remove)
                result += step == Keep ? from.at(line) : to.at(result.size());
            line += step != Insert;
        }
        ASSERT_EQ(result, to) << "from " << from;
        ASSERT_EQ(line, from.size());
    }
}

}

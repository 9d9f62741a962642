/*
 * Runs the parser on space-separated lines and checks which options it takes.
 */
#include "Quillon/CommandLine.h"

#include <gmock/gmock.h>

using namespace Quillon;
using namespace Zorlin;
using namespace testing;

TEST(CommandLine, TakesOnlyCompleteOptions)
{
    const auto parse = [](const String& line) { return CommandLine::Parse(line.Split(" ")); };
    EXPECT_THAT(parse("deck.pptx --set-param A 1 --SET-PARAM B 2 --set-param C"),
        FieldsAre(Path("deck.pptx"), ElementsAre(FieldsAre("A", "1")), std::nullopt));
    // Zero is passed over, +9000x is read up to the x, and the later 1 does not replace the 9000.
    EXPECT_EQ(parse("--test-port 0 --test-port +9000x --test-port 1").TestPort, 9000);
    EXPECT_TRUE(parse("--test-port 9000 deck.pptx").StartFile.IsEmpty());
    for (const char* line : {"--test-port", "--test-port x", "--test-port -5", "--test-port 70000"})
        EXPECT_FALSE(parse(line).TestPort) << line;
}

#include "ZorlinCore/Text/String.h"
#include "Tests/Support/Basics/ExpectFailure.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Files/MemoryStream.h"
#include "ZorlinCore/Files/Path.h"

#include <gmock/gmock.h>

using namespace Zorlin;
using namespace testing;

TEST(String, TheTwoSplitsDifferOnlyOnATrailingSeparator)
{
    EXPECT_THAT(String(",a,,b,").Split(","), ElementsAre("", "a", "", "b", ""));
    EXPECT_THAT(StringRef(",a,,b,").Split(","), ElementsAre("", "a", "", "b"));
    EXPECT_THAT(String("a--b").Split("--"), ElementsAre("a", "b"));
    EXPECT_THAT(StringRef("a--b").Split("--"), ElementsAre("a", "b"));
    EXPECT_THAT(String().Split(","), ElementsAre(""));
    EXPECT_THAT(StringRef().Split(","), ElementsAre(""));
}

TEST(String, ReplacesTrimsAndEncodes)
{
    EXPECT_EQ(String("aaa").Replace("aa", "b"), "ba");
    EXPECT_EQ(String("a\r\n\r").Replace("\r", ""), "a\n");
    EXPECT_EQ(String("abc").Replace("", "x"), "abc");
    EXPECT_EQ(String(" \t\v a　\f\r\n").TrimStart(), "a　\f\r\n");
    EXPECT_EQ(String(" a　\f\r\n").TrimEnd(), " a　");
    EXPECT_EQ(String(" \n").Trim(), "");
    EXPECT_EQ(String::UrlEncode("a b&Z-._~9\nあ"), "a%20b%26Z-._~9%0A%E3%81%82");
}

TEST(String, FormatsItsOwnTypes)
{
    EXPECT_EQ(String::Format("{}|{:>3}|{}|{:02d}|{}", String("a\0b", 3), StringRef("xyz", 2), Path("/p"), 7, 3.0),
        "a| xy|/p|07|3");
    EXPECT_THROW(String::Format("{} {}", 1), fmt::format_error);
}

TEST(String, WritesFloatsWithFixedDecimals)
{
    const std::tuple<float, int, const char*> cases[] = {{3.14159F, 2, "3.14"}, {2.5F, 0, "3"}, {-0.125F, 2, "-0.13"},
        {-0.001F, 2, "-0.00"}, {-0.0F, 1, "0.0"}, {1.05F, 2, "1.05"}, {9.999F, 2, "10.00"}, {0.1F, -1, "0.1"},
        {1e10F, 0, "10000000000"}, {INFINITY, 2, "inf"}};
    for (const auto& [value, digits, text] : cases)
        EXPECT_EQ(String::FromFloat(value, digits), text);
}

TEST(String, ParsesOnlyWholeNumbers)
{
    EXPECT_EQ(String("-12").ParseInt(), -12);
    EXPECT_EQ(String("1.5").ParseDouble(), 1.5);
    for (const char* text : {"", "1x", " 1", "99999999999999999999"})
        EXPECT_EQ(StringRef(text).ParseInt(), std::nullopt) << text;
}

TEST(String, SplitsIntoUserPerceivedCharacters)
{
    const String text = "e\u0301日🇯🇵🇫🇷👨\u200D👩\u200D👧\r\n";
    EXPECT_THAT(text.SplitGraphemes(), ElementsAre("e\u0301", "日", "🇯🇵", "🇫🇷", "👨\u200D👩\u200D👧", "\r\n"));
    EXPECT_THAT(StringRef().SplitGraphemes(), IsEmpty());
    EXPECT_FAILURE(StringRef("a\xE3\x81").SplitGraphemes(), InvalidOperationException, "invalid UTF-8 data");
}

TEST(String, DecodesBase64)
{
    const std::pair<String, String> cases[]
        = {{"TWFu", "Man"}, {"TWE=TWFu", "Ma"}, {"TQ", "M"}, {"T", ""}, {"+/+/", "\xFB\xFF\xBF"}, {"TW!u", "M`."}};
    for (const auto& [text, bytes] : cases) {
        MemoryStream stream;
        text.DecodeBase64(stream);
        EXPECT_EQ(stream.GetView(), bytes) << text;
    }
}

#include "ZorlinCore/Text/Unicode.h"

#include <gmock/gmock.h>

using namespace Zorlin;
using namespace testing;

TEST(Unicode, AgreesWithTheCompilerAtEveryLengthBoundary)
{
    const String text = "\x7F\u0080\u07FF\u0800\uFFFF\U00010000\U0001F600\U0010FFFF";
    const std::u16string utf16 = u"\x7F\u0080\u07FF\u0800\uFFFF\U00010000\U0001F600\U0010FFFF";
    const std::u32string utf32 = U"\x7F\u0080\u07FF\u0800\uFFFF\U00010000\U0001F600\U0010FFFF";

    std::u32string decoded;
    EXPECT_TRUE(ConvertUtf8ToUtf32(text, decoded));
    EXPECT_EQ(decoded, utf32);
    EXPECT_EQ(text.ToWString(), utf16);
    EXPECT_EQ(String::FromWString(utf16), text);
    EXPECT_EQ(String::FromUtf32(utf32), text);
}

TEST(Unicode, BadUtf8EndsTheConversionAndKeepsWhatCameBefore)
{
    for (const char* bad :
        {"\x80", "\xC0\x80", "\xE0\x9F\xBF", "\xF0\x8F\xBF\xBF", "\xE3\x81", "\xE3\x81z", "\xF8", "\xF4\x90\x80\x80"}) {
        std::u16string output;
        EXPECT_FALSE(ConvertUtf8ToUtf16(String("a") + bad, output));
        EXPECT_EQ(output, u"a");
    }

    std::u32string lenient;
    EXPECT_TRUE(ConvertUtf8ToUtf32("\xF4\x90\x80\x80\xED\xA0\x80", lenient));
    EXPECT_THAT(lenient, ElementsAre(0x110000, 0xD800));
}

TEST(Unicode, HandlesUnpairedSurrogatesAndZeroUnits)
{
    const std::tuple<std::u16string, bool, String> cases[] = {
        {{u'a', 0xD83D}, false, "a"},
        {{u'a', 0xD83D, u'b'}, false, "a"},
        {{0xD83D, 0, u'z'}, true, "\xED\xA0\xBDz"},
        {{0xDE00, 0, u'z'}, true, "\xED\xB8\x80z"},
    };
    for (const auto& [units, succeeds, text] : cases) {
        String output;
        EXPECT_EQ(ConvertUtf16ToUtf8(units, output), succeeds);
        EXPECT_EQ(output, text);
    }
}

/*
 * Checks reading and writing of JSON: the exact text written, the range and precision of numbers,
 * the offsets in error messages and the limit on nesting. Most tests go through a round trip, from
 * text to a Value and back or the other way, and compare the ends. Two of them also use the reader
 * that leaves out the members of one named object and returns their places in the text, whose
 * results must agree with those of the full parser.
 */
#include "Tests/Support/Basics/TestFiles.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Property/Value.h"

#include <bit>
#include <gmock/gmock.h>
#include <random>

using namespace Zorlin;
using Zorlin::Property::ParseResult;
using Zorlin::Property::Value;

TEST(ValueJson, ReadsAndWritesCanonically)
{
    // Members are written in the order of their keys, and a repeated key keeps its last value.
    // Fractions are held in single precision, so 0.1 shows its nearest float. The integer -0 loses
    // its sign while -0.0 keeps it. Infinity is written as 1e39, which lies beyond the largest
    // float and therefore reads back as infinity.
    const std::pair<const char*, const char*> cases[] = {
        {"\xEF\xBB\xBF { \"b\" : 1, \"a\" : {\"x\":1}, \"a\" : {\"y\":[]} } \n", R"({"a":{"y":[]},"b":1})"},
        {"[18446744073709551615,9223372036854775808,-9223372036854775808,-0]",
            "[18446744073709551615,9223372036854775808,-9223372036854775808,0]"},
        {"[0.1,2.0,1e2,-0.0]", "[0.10000000149011612,2.0,100.0,-0.0]"},
        {"[1e40,-1e39,9e308,1e-999]", "[1e39,-1e39,1e39,0.0]"},
        {"0.00000000000000000001e-2147483639", "0.0"},
        {R"({"k\u0000x":"a\u0000b"})", R"({"k\u0000x":"a\u0000b"})"},
        {R"("\t\u001f\/\"\ud83d\ude00")", R"("\t\u001F/\"😀")"},
        {R"([{"b":[1,[2,{}]],"a":{"c":[[],{"d":null}]}},[[3]],"e"])",
            R"([{"a":{"c":[[],{"d":null}]},"b":[1,[2,{}]]},[[3]],"e"])"},
    };
    for (const auto& [text, written] : cases)
        EXPECT_EQ(Value::ParseJson(text).ToJsonString(), written);

    // JSON has no NaN, so it is written as 0.0.
    EXPECT_EQ(Value::CreateArray({NAN, Value::CreateUInt(~0ULL), String("\0", 1)}).ToJsonString(),
        R"([0.0,18446744073709551615,"\u0000"])");
}

// A cast would make them negative, as if the text had said so.
TEST(ValueJson, AWholeNumberBeyondAnInt64IsNoneOfTheNumbersThatAreRead)
{
    // The largest unsigned 64-bit number, and 2 to the power of 63, the first one that an int64
    // can't hold.
    for (const char* text : {"18446744073709551615", "9223372036854775808"}) {
        const Value number = Value::ParseJson(text);
        EXPECT_FALSE(number.IsNumber()) << text;
        EXPECT_THROW(number.ToInt64(), InvalidFormatException) << text;
        EXPECT_THROW(number.ToFloat(), InvalidFormatException) << text;
        EXPECT_EQ(std::to_string(number.ToUInt64()), text);
    }
    EXPECT_EQ(Value::ParseJson("9223372036854775807").ToInt64(), INT64_MAX);
}

TEST(ValueJson, EveryFloatComesBackWithTheSameBits)
{
    // The fixed seed gives the same numbers on every run.
    std::mt19937 random(1);
    List<float> numbers{
        INFINITY, -INFINITY, std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min()};
    while (numbers.size() < 50'000) {
        // Random bits reach all exponents, both signs and the subnormal numbers. NaN is left out
        // because it is written as 0.0 and never equals itself.
        if (const auto number = std::bit_cast<float>(static_cast<std::uint32_t>(random())); !std::isnan(number))
            numbers.Add(number);
    }
    EXPECT_TRUE(Value::ParseJson(Value(numbers).ToJsonString()) == Value(numbers));
}

TEST(ValueJson, ReportsWhereBadTextStops)
{
    // Offsets count bytes from the start, a byte order mark included: 3 + 3 = 6 for the trailing
    // comma. A zero byte doesn't end the text. Level 513 is refused just after its bracket: at 513
    // for plain arrays, and at 512 · 5 + 1 = 2561 where each level takes five characters. In the
    // last case two levels are used up within 16 characters, so the 511th bracket after them is
    // one too many: 16 + 511 = 527.
    const std::pair<String, const char*> cases[] = {
        {"", "[Offset:0] The document is empty."},
        {"{} x", "[Offset:3] The document root must not be followed by other values."},
        {{"1\0", 2}, "[Offset:1] The document root must not be followed by other values."},
        {"\xEF\xBB\xBF[1,]", "[Offset:6] Invalid value."},
        {"[1.]", "[Offset:3] Miss fraction part in number."},
        {String(1'000'000, '['), "[Offset:513] The text nests deeper than 512 levels."},
        {String(600, '[').Replace("[", "{\"a\":"), "[Offset:2561] The text nests deeper than 512 levels."},
        {R"({"objects":{"1":{"a":1,}}})", "[Offset:23] Missing a name for object member."},
        {R"({"objects":{"1":)" + String(600, '['), "[Offset:527] The text nests deeper than 512 levels."},
    };
    for (const auto& [text, message] : cases) {
        ParseResult result;
        EXPECT_TRUE(Value::ParseJson(text, result).IsNull());
        EXPECT_FALSE(result.success);
        EXPECT_EQ(result.message, message);
        // So is a document read with members left out.
        Property::JsonMemberPlaces places;
        ParseResult leavingOut;
        EXPECT_TRUE(Value::ParseJsonLeavingOut(text, "objects", places, leavingOut).IsNull());
        // A member that is left out is still checked in full, with its depth and offset counted
        // from the start of the document.
        EXPECT_EQ(leavingOut.message, message);
        EXPECT_TRUE(places.empty());
    }
}

// A document of many large members is read without its tree: each member left out, parsed alone from its place, is
// what the whole tree holds, a repeated key keeps its last value, and only the root's own member is left out.
TEST(ValueJson, MembersLeftOutAndParsedAloneAreWhatTheTreeHolds)
{
    // The texts try what could mislead a reader that skips: brackets and quotes inside strings,
    // space around values, repeated keys, a second "objects" that isn't an object, and the name at
    // other places than the root.
    const char* const documents[] = {
        R"({"a":1,"objects":{"1":{"t":0,"m":{"x":[1,{"y":"}"}]}},"2" : 3 ,"3":"s\"","4":[],"1":{"t":1}},"z":null})",
        "\xEF\xBB\xBF{ \"objects\" :\t{ \"k\" :\n{} , \"n\":-2.5e3} }",
        R"({"objects":{"1":{}},"objects":{"2":[2]}})",
        R"({"objects":{"1":{}},"objects":5})",
        R"({"objects":{"1":{}},"objects":[{"2":2}]})",
        R"([{"objects":{"1":{}}}])",
        R"({"a":{"objects":{"1":{}}}})",
    };
    for (const StringRef text : documents) {
        SCOPED_TRACE(text);
        Property::JsonMemberPlaces places;
        ParseResult result;
        Value read = Value::ParseJsonLeavingOut(text, "objects", places, result);
        ASSERT_TRUE(result.success) << result.message;
        // Where members were left out, an empty object stands in their place, ready to be filled
        // again.
        if (!places.empty()) {
            EXPECT_EQ(read["objects"], Value::CreateObject());
        }
        // A place holds the start and the end of the member's value in the original text, hence
        // the subtraction for the length.
        for (const auto& [key, place] : places)
            read["objects"][key] = Value::ParseJson(text.substr(place.first, place.second - place.first));
        EXPECT_EQ(read, Value::ParseJson(text));
    }
}

TEST(ValueJson, PassesTheConformanceSuite)
{
    SKIP_WITHOUT_TEST_DATA();
    const auto files = FileSystem::GetFiles(Testing::GetTestDataPath("json"));
    // An empty folder would let the loop below pass without testing anything.
    ASSERT_GT(files.size(), 250U);

    for (const Path& file : files) {
        ParseResult result;
        const Value value = Value::ParseJson(FileSystem::ReadAllBytes(file), result);
        const String name = file.GetFileName();
        // The prefix y_ marks text that must be accepted and n_ text that must be refused. With
        // other names either answer will do.
        if (name.starts_with("y_") || name.starts_with("n_")) {
            EXPECT_EQ(result.success, name.starts_with("y_")) << name;
        }
        // This holds for refused files too: they give null, which is written and read back as
        // null.
        EXPECT_EQ(Value::ParseJson(value.ToJsonString()), value) << name;
    }
}

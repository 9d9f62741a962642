#include "Tests/Support/Basics/ExpectFailure.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Property/Value.h"

#include <cmath>
#include <gmock/gmock.h>
#include <limits>
#include <vector>

using namespace Zorlin;
using Zorlin::Property::ParseResult;
using Zorlin::Property::Value;

TEST(ValueToml, MapsEveryKindOfNode)
{
    const auto value = Value::ParseToml("i = 3\nf = 3.0\nd = 2024-05-07\nt = {s = 'x', b = true}\n[[r]]\na = [1]\n");
    EXPECT_EQ(value.ToJsonString(), R"({"d":null,"f":3.0,"i":3,"r":[{"a":[1]}],"t":{"b":true,"s":"x"}})");
}

TEST(ValueToml, WritesBasicStringsAndDropsNulls)
{
    const auto value = Value::CreateObject({{"a", Value::CreateArray({1, nullptr, 2})}, {"n", nullptr}, {"p", "plain"},
        {"s", "日本\\\n"}, {"u", Value::CreateUInt(~0ULL)}});
    EXPECT_EQ(value.ToTomlString(), "a = [ 1, 2 ]\np = \"plain\"\ns = \"日本\\\\\\n\"\nu = -1");
    EXPECT_FAILURE(Value::CreateArray().ToTomlString(), InvalidOperationException, "value is not Object");
}

TEST(ValueToml, AwkwardTreesComeBackEqual)
{
    const auto value = Value::ParseJson(R"({"":{},"a.b c":[],"キー":"　\u0001\"'\u007f😀ー",
        "floats":[0.1,1e39,-1e-30,1e20,2.0],"mixed":[1,"s",{"k":[[]]}],"rows":[{"x":{"y":1}},{}]})");
    EXPECT_EQ(Value::ParseToml(value.ToTomlString()), value);
}

TEST(ValueToml, NumbersWithoutDigitsReadBack)
{
    constexpr float Infinity = std::numeric_limits<float>::infinity();
    const auto value = Value::CreateObject(
        {{"inf", Infinity}, {"minus", -Infinity}, {"nan", std::numeric_limits<float>::quiet_NaN()}});
    EXPECT_EQ(value.ToTomlString(), "inf = inf\nminus = -inf\nnan = nan");
    const auto read = Value::ParseToml(value.ToTomlString());
    EXPECT_EQ(read["minus"].ToFloat(), -Infinity);
    EXPECT_TRUE(std::isnan(read["nan"].ToFloat()));
}

TEST(ValueToml, EveryKeyAndTextReadsBack)
{
    for (const StringRef awkward :
        {"it's", "a\tb", "a b", " ", "'", "\"", "\\", "a\nb", "\x01\x1F\x7F", "[x]", "a.b", "=", "#", ""}) {
        const String text(awkward);
        const auto value
            = Value::CreateObject({{text, text}, {"t", Value::CreateObject({{text, Value::CreateObject({{text, 1}})}})},
                {"rows", Value::CreateArray({Value::CreateObject({{text, Value::CreateArray({text})}})})}});
        ParseResult result;
        EXPECT_EQ(Value::ParseToml(value.ToTomlString(), result), value) << value.ToTomlString() << result.message;
    }
}

TEST(ValueToml, WritesTablesUnderHeadersAfterThePairs)
{
    const auto value
        = Value::ParseJson(R"({"z":1,"t":{"u":{"v":2.5},"w":true},"rows":[{"x":1},{}],"mixed":[1,{"k":0}]})");
    EXPECT_EQ(value.ToTomlString(),
        "mixed = [ 1, { k = 0 } ]\nz = 1\n\n[[rows]]\nx = 1\n\n[[rows]]\n\n[t]\nw = true\n\n[t.u]\nv = 2.5");
}

// Keys that differ only in such bytes would read back as one key repeated, which no reader takes.
TEST(ValueToml, ATextThatIsNotUtf8DoesNotSpoilTheRestOfTheFile)
{
    const auto table = Value::CreateObject({{"k\xFE", 3}});
    const auto value = Value::CreateObject({{"file", "/home/caf\xE9/a\xE3\x81"}, {"k\xFE", nullptr}, {"k\xFF", 1},
        {"k\xFE\xFF", 2}, {"k\xFF\xFF", table}, {"t", Value::CreateObject({{"k\xFE", table}, {"k\xFF", table}})},
        {"u", Value::CreateArray({Value::CreateObject({{"k\xFE", 4}, {"k\xFF", 5}})})}, {"other", 2}});
    ParseResult result;
    EXPECT_EQ(Value::ParseToml(value.ToTomlString(), result),
        Value::ParseJson(R"({"file":"/home/caf\uFFFD/a\uFFFD\uFFFD","k\uFFFD":1,"k\uFFFD\uFFFD":2,
            "t":{"k\uFFFD":{"k\uFFFD":3}},"u":[{"k\uFFFD":4}],"other":2})"))
        << result.message;
}

TEST(ValueToml, ReportsBadTextByFlag)
{
    // Each would run the parser off the stack, which crashes the program at every start.
    const String deepKey = String(60'000, '.').Replace(".", "a.") + "a";
    for (const String& text : {String("a = "), String("a = 1\na = 2"), "a = " + String(100'000, '['),
             "[" + deepKey + "]", "[[" + deepKey + "]]", deepKey + " = 1",
             "a = " + String(100'000, '{').Replace("{", "{b="), "a = [{" + deepKey + " = 1}]"}) {
        ParseResult result;
        EXPECT_TRUE(Value::ParseToml(text, result).IsNull());
        EXPECT_FALSE(result.success);
        EXPECT_NE(result.message, "");
    }
}

// Brackets and dots in texts and comments are no nesting.
TEST(ValueToml, ReadsNestingUpToTheLimitWhateverItsForm)
{
    const String parts = String(Value::MaxNestingDepth - 8, '.').Replace(".", "a.") + "a";
    const String brackets(Value::MaxNestingDepth + 1, '[');
    const String nested = "[\"x.y\"]\n'\"[' = \"\"\"\n" + brackets + "\"\"\"\nq = \"\\\"" + brackets + "\"\n# "
        + brackets + "\n[" + parts + "]\nb = [{c = 1.5}]\n[" + parts + ".d]\n";
    ParseResult result;
    const Value value = Value::ParseToml(nested, result);
    ASSERT_TRUE(result.success) << result.message;
    EXPECT_EQ(value["x.y"]["\"["].AsString(), brackets);
    EXPECT_EQ(value["x.y"]["q"].AsString(), "\"" + brackets);
}

namespace {

/// A key of that many parts.
String dottedKey(int parts)
{
    return String(parts - 1, '.').Replace(".", "a.") + "a";
}

struct StringForm {
    StringRef text;
    StringRef value;
};

// Every form of string, each holding what would end another form early, or the quotes that a multi-line form may
// end with.
const std::vector<StringForm> StringForms = {
    {R"("a\"b\\")", R"(a"b\)"},
    {R"('a\')", R"(a\)"},
    {R"("")", ""},
    {"''", ""},
    {R"(""" \""" """)", R"( """ )"},
    {R"("""a"b""c""""")", R"(a"b""c"")"},
    {R"("""a\"""")", R"(a")"},
    {"\"\"\"\n'''[[\\\n   ]]\"\"\"\"", "'''[[]]\""},
    {"'''a''''", "a'"},
    {"'''a'b''c'''''", "a'b''c''"},
    {"'''\n\"\"\"[[\\'''", "\"\"\"[[\\"},
};

// The texts around a string: as a value, in an array, in an inline table, as a key, in a header and after a comment.
std::vector<String> placesOf(const StringForm& form)
{
    const String text(form.text);
    std::vector<String> places = {"x = " + text + " # '''\n", "x = [" + text + ", " + text + "]\n",
        "x = {y = " + text + "}\n", "# " + text.Replace("\n", "\n# ") + "\n"};
    if (!text.starts_with("\"\"\"") && !text.starts_with("'''"))
        places.insert(places.end(), {text + ".y = 1\n", "[" + text + "]\n"});
    return places;
}

}

// A string of any form before a header hides nothing of it from the depth check, or the parser would run off the stack.
TEST(ValueToml, NoStringHidesNestingAfterIt)
{
    for (const StringForm& form : StringForms) {
        for (const String& place : placesOf(form)) {
            for (const int depth : {Value::MaxNestingDepth, 60'000}) {
                ParseResult result;
                Value::ParseToml(place + "[" + dottedKey(depth - 1) + "]\nz = {}\n", result);
                EXPECT_EQ(result.success, depth <= Value::MaxNestingDepth) << place << result.message;
            }
        }
    }
}

TEST(ValueToml, ReadsEveryFormOfString)
{
    for (const StringForm& form : StringForms) {
        ParseResult result;
        const Value value = Value::ParseToml("x = " + String(form.text) + "\ny = [" + String(form.text) + "]", result);
        ASSERT_TRUE(result.success) << form.text << result.message;
        EXPECT_EQ(value["x"].AsString(), form.value) << form.text;
        EXPECT_EQ(value["y"][0].AsString(), form.value) << form.text;
    }
}

#include "ZorlinCore/Property/TomlNestingScan.h"
#include "ZorlinCore/Property/Value.h"

#include <gmock/gmock.h>
#include <vector>

using namespace Zorlin;
using Zorlin::Property::ParseResult;
using Zorlin::Property::TomlNestingScan;
using Zorlin::Property::Value;

namespace {

constexpr std::size_t Limit = Value::MaxNestingDepth;

std::size_t scannedDepth(StringRef text)
{
    return TomlNestingScan(text, Limit).GetDeepest();
}

/// The members of the root are at 1.
std::size_t treeDepth(const Value& value)
{
    std::size_t deepest = 0;
    if (value.IsObject()) {
        for (const auto& [key, member] : value.AsObject())
            deepest = std::max(deepest, 1 + treeDepth(member));
    } else if (value.IsArray()) {
        for (const Value& element : value.AsArray())
            deepest = std::max(deepest, 1 + treeDepth(element));
    }
    return deepest;
}

String dottedKey(std::size_t parts)
{
    return String(parts - 1, '.').Replace(".", "a.") + "a";
}

String repeated(StringRef text, std::size_t count)
{
    String repeatedText;
    for (std::size_t index = 0; index < count; ++index)
        repeatedText += text;
    return repeatedText;
}

/// Headers "[[a]]", "[[a.a]]" and so on, each an array of tables in the last element of the one before.
String arrayHeaders(std::size_t count)
{
    String headers;
    for (std::size_t parts = 1; parts <= count; ++parts)
        headers += "[[" + dottedKey(parts) + "]]\n";
    return headers;
}

/// Texts whose deepest node is at `depth`, in each way of nesting.
std::vector<String> textsOfDepth(std::size_t depth)
{
    constexpr std::size_t Arrays = 100;
    constexpr std::size_t Tables = 200;
    return {
        "[" + dottedKey(depth) + "]",
        "[[" + dottedKey(depth - 1) + "]]",
        dottedKey(depth) + " = 1",
        "[" + dottedKey(depth / 2) + "]\nx = 1\n" + dottedKey(depth - depth / 2) + " = 'a.b'",
        // The key names the outer array, whose elements are a level below it.
        dottedKey(depth - Arrays - 1) + " = " + repeated("[", Arrays) + "{b = 1}" + repeated("]", Arrays),
        // Each key of an inline table adds its parts to those of the keys around it.
        "[" + dottedKey(depth - 2 * Tables - 1) + "]\nx = " + repeated("{a.a = ", Tables) + "1" + repeated("}", Tables),
        arrayHeaders(depth / 2) + (depth % 2 == 0 ? "" : "b = 1"),
    };
}

}

// The scan answers the tree's own depth, so that it refuses no text that the tree's check would take.
TEST(TomlNestingScan, CountsEachNodeAtItsDepth)
{
    for (const StringRef text : {"", "a = 1", "a.b.c = {}", "[a.b]\nc = 1", "[a]\n[b.c]", "[[a]]\nb = 1",
             "[[a]]\n[[a.b]]\nc = 1\n[[a]]", "a = [[1], {b = {c = 2}}, []]", "a.b = {c.d = [{}]}",
             "a = 1.5e3\nb = 1979-05-27 07:32:00.5\nc = -inf", R"('a.b'."c.d" = 'x.y')", "x = [\n 1, # [[[\n 2,\n]",
             "\xEF\xBB\xBF[a]\n", "x = \"\"\"\n[a.b.c]\"\"\"\ny = '''\n{'''", "[ a . b ]  # .\n c = 1"}) {
        ParseResult result;
        const Value tree = Value::ParseToml(text, result);
        ASSERT_TRUE(result.success) << text << result.message;
        EXPECT_EQ(scannedDepth(text), treeDepth(tree)) << text;
    }
}

// A header passes the last element of each array of tables on its way, however the keys are spelt, and the element that
// a "[[" header adds holds nothing of the one before.
TEST(TomlNestingScan, CountsTheElementsOfArraysOfTablesOnAHeadersWay)
{
    for (const String& text : {arrayHeaders(3) + "[a.a.a.b]", String("[[b]]\n[a.b.c]"),
             String(R"([["a"]])"
                    "\n['a'.b]\n"
                    R"(["\u0061".c.d])"),
             String("[[a . \"b\" ]]\n[ a.b.c ]"), String("[[a]]\n[[a.b]]\n[[a.b.c]]\n[[a]]\n[a.b.c.d.e.f]")}) {
        ParseResult result;
        const Value tree = Value::ParseToml(text, result);
        ASSERT_TRUE(result.success) << text << result.message;
        EXPECT_EQ(scannedDepth(text), treeDepth(tree)) << text;
    }
}

TEST(TomlNestingScan, RefusesExactlyPastTheLimitInEveryForm)
{
    for (const std::size_t depth : {Limit, Limit + 1}) {
        for (const String& text : textsOfDepth(depth)) {
            const TomlNestingScan scan(text, Limit);
            EXPECT_EQ(scan.GetDeepest(), depth) << text.substr(0, 80);
            EXPECT_EQ(scan.IsTooDeep(), depth > Limit) << text.substr(0, 80);
            ParseResult result;
            const Value tree = Value::ParseToml(text, result);
            EXPECT_EQ(result.success, depth <= Limit) << text.substr(0, 80) << result.message;
            if (result.success) {
                EXPECT_EQ(treeDepth(tree), depth) << text.substr(0, 80);
            }
        }
    }
}

// Where the text is no TOML, the parser stops; but should it read on, the scan hides nothing from it.
TEST(TomlNestingScan, CountsEveryBracketAndDotWhereTheTextLeavesTheGrammar)
{
    // The quote after it would end a string that had gone on over the line.
    const String header = "\n[" + dottedKey(Limit / 2 + 1) + "] \"\n";
    EXPECT_FALSE(TomlNestingScan("x = 'a'" + header, Limit).IsTooDeep());
    for (const StringRef broken : {"x = 'a", "x = \"a\\\"", "x = \"a\\", "x = '''a''", "x = \"\"\"a\\\"\"\"",
             "x = '''a''''''", "x = \"\"\"a\"\"\"\"\"\"", "[a", "[[a]", "x = ]", "x = 1, y = 2", "x =", "= 1",
             "x = {a = 1} [", "x = .5", "x.", "[a]]"})
        EXPECT_TRUE(TomlNestingScan(broken + header, Limit).IsTooDeep()) << broken;
}

// Reads a settings file, writes it and reads it again: what was read has to come back whole, or the next start would
// lose the settings.
//
// First it holds the depth scan that guards the parser to its bound: a text that the scan lets through and the parser
// reads must give a tree exactly as deep as the scan counted, neither deeper, which could take the parser off the
// stack, nor shallower, which would set aside settings that the tree takes. All of it runs on a small stack, on which
// a tree some times deeper than the limit runs off at once, where the program's stack would hold out for many more.

#include "Tests/Fuzz/Fuzzer.h"
#include "Tests/Fuzz/SmallStack.h"
#include "ZorlinCore/Property/TomlNestingScan.h"
#include "ZorlinCore/Property/Value.h"

#include <toml++/toml.h>
#include <vector>

namespace Fuzzing {

using namespace Zorlin;
using Property::Value;

namespace {

/// Enough for a tree as deep as the limit, read, converted, written and read again, in every build: the address
/// sanitizer takes up to 3 KiB a level, where the plain build takes some 600 bytes.
constexpr std::size_t StackBytes = 2 << 20;

/// Without recursion, since the tree may be any depth.
std::size_t depthOf(const toml::node& root)
{
    std::size_t deepest = 0;
    std::vector<std::pair<const toml::node*, std::size_t>> pending = {{&root, 0}};
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        deepest = std::max(deepest, depth);
        if (const toml::table* table = node->as_table()) {
            for (const auto& member : *table)
                pending.emplace_back(&member.second, depth + 1);
        } else if (const toml::array* array = node->as_array()) {
            for (const toml::node& element : *array)
                pending.emplace_back(&element, depth + 1);
        }
    }
    return deepest;
}

/// The parser alone, as the scan lets it through.
void checkNestingBound(StringRef input)
{
    const Property::TomlNestingScan scan(input, Value::MaxNestingDepth);
    if (scan.IsTooDeep())
        return;
    std::size_t depth = 0;
    try {
        depth = depthOf(toml::parse(std::string_view(input)));
    } catch (const toml::parse_error&) {
        return;
    }
    if (depth != scan.GetDeepest())
        Fail(String::Format("the tree is {} levels deep, but the scan counted {}", depth, scan.GetDeepest()));
}

void checkRoundTrip(StringRef input)
{
    Property::ParseResult result;
    const Value read = Value::ParseToml(input, result);
    if (!result.success)
        return;

    String written;
    RequireSuccess("writing", [&] { written = read.ToTomlString(); });
    const Value reread = Value::ParseToml(written, result);
    if (!result.success)
        Fail(String::Format("the written text does not read back ({}): {}", result.message, written));
    // Texts, unlike trees, compare equal with a float that is no number, and leave out what TOML cannot hold.
    if (reread.ToTomlString() != written)
        Fail(String::Format("the tree changed on its way back: {}", written));
}

}

void Consume(StringRef input)
{
    RunOnSmallStack(StackBytes, [&] {
        checkNestingBound(input);
        checkRoundTrip(input);
    });
}

String Mutate(StringRef input, Random&)
{
    return MutateBytes(input);
}

}

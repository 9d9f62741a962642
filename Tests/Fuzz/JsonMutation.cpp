/*
 * Parses the text into a tree, gathers pointers to its values, changes one of them in place and
 * writes the tree out again. The pointers stay good only until the tree changes, so a single
 * change is made for each call.
 */
#include "Tests/Fuzz/JsonMutation.h"

#include "ZorlinCore/Property/Value.h"

#include <climits>

namespace Fuzzing {

using namespace Zorlin;
using Property::Value;

namespace {

// Adds the value itself before its children, so the list is never empty and picking from it never
// divides by zero.
void collectValues(Value& value, List<Value*>& values)
{
    values.Add(&value);
    if (value.IsArray() || value.IsObject()) {
        for (const auto [key, child] : value)
            collectValues(*child, values);
    }
}

// Bytes at random would hardly ever make Japanese.
String insertCharacter(String text, Random& random)
{
    static constexpr StringRef alphabet = "あ ん っ ゃ を ア ン ッ ャ ヴ ー ァ ｶ ﾞ \u3099 \u200D 々 雨 😀 "
                                          "一 十 万 人 日 月 分 本 円 第 、 。 ？ 「 ０ Ａ 0 1 9 . , - : % a";
    static const auto characters = alphabet.Split(" ");
    std::size_t offset = random() % (text.size() + 1);
    // Steps back over UTF-8 continuation bytes, so as not to split a character. In a text of one
    // three-byte character, offset 2 goes back to 0.
    while (offset > 0 && (text[offset] & 0xC0) == 0x80)
        --offset;
    const StringRef character = Pick(characters, random);
    // Mostly one copy, but one time in eight 0 to 39 of them, and with 0 the text stays as it was.
    for (unsigned count = OneIn(8, random) ? random() % 40 : 1; count > 0; --count)
        text.insert(offset, character);
    return text;
}

// Null and empty arrays or objects are left as they are.
void changeWithinKind(Value& value, Random& random)
{
    static const Value numbers[]
        = {0, -1, 1, 2, 1000, INT_MAX, INT_MIN, INT64_MAX, INT64_MIN, 1e-39, 1e18, 1e39, -1e39};
    if (value.IsBool()) {
        value = !value.ToBool();
    } else if (value.IsNumber()) {
        value = OneIn(3, random) ? Value(random() % 200) : Pick(numbers, random);
    } else if (value.IsString()) {
        value = OneIn(2, random) ? MutateBytes(value.AsString()) : insertCharacter(value.AsString(), random);
    } else if (value.IsArray() && value.Size() > 0) {
        auto& elements = value.AsArray();
        const auto place = elements.begin() + random() % elements.size();
        if (OneIn(2, random))
            elements.erase(place);
        else
            elements.insert(place, Value(Pick(elements, random)));
    } else if (value.IsObject() && value.Size() > 0) {
        // Objects only lose members here, so no new key is made up.
        value.AsObject().erase(std::next(value.AsObject().begin(), random() % value.Size()));
    }
}

}

String MutateJson(StringRef text, Random& random)
{
    Property::ParseResult result;
    Value root = Value::ParseJson(text, result);
    if (!result.success || OneIn(10, random))
        return MutateBytes(text);

    List<Value*> values;
    collectValues(root, values);
    Value& value = *Pick(values, random);
    // One time in five the kind may change too: to null in a third of these cases, otherwise to a
    // value from elsewhere in the tree.
    if (OneIn(5, random))
        value = OneIn(3, random) ? Value::Null : *Pick(values, random);
    else
        changeWithinKind(value, random);
    return root.ToJsonString();
}

}

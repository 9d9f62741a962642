/*
 * Checks how a Value takes its kind from what it is built from, what it can be read as, and how it
 * behaves as a container. Reading with the wrong kind mostly throws, and the tests pin the
 * exceptions where a default or a warning comes instead. Const and non-const access differ: the
 * latter may insert members, so several tests look at the same Value through both.
 */
#include "ZorlinCore/Property/Value.h"
#include "Tests/Support/Basics/ExpectFailure.h"
#include "Tests/Support/Log/LogCapture.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Graphics/Color.h"
#include "ZorlinCore/Graphics/Geometry.h"

#include <gmock/gmock.h>

using namespace Zorlin;
using Zorlin::Property::Value;
using Zorlin::Property::ValueKind;

TEST(Value, ConstructorsChooseTheKind)
{
    // A Value built from nothing is an empty object, while nullptr gives null. The StringRef
    // covers just the first of its two characters.
    const auto all = Value::CreateArray({Value(), nullptr, true, std::uint8_t{7}, std::size_t{8}, -9L, 0.5, "a",
        StringRef("bc", 1), Vector2{1, 2}, RectF{1, 2, 3, 4}, List<String>{"s"}, List<Path>{"/p"}, List<float>{1}});
    EXPECT_EQ(
        all.ToJsonString(), R"([{},null,true,7,8,-9,0.5,"a","b",[1.0,2.0],[1.0,2.0,3.0,4.0],["s"],["/p"],[1.0]])");
    // Even an unsigned size becomes an Int. The unsigned kind comes from CreateUInt, and ToInt64
    // refuses it.
    EXPECT_EQ(all[4].GetKind(), ValueKind::Int);
}

TEST(Value, ReadsScalarsOnlyWhereTheKindAllows)
{
    // The fraction is cut towards zero. Numbers beyond the range stop at its ends, and NaN becomes
    // 0, where a plain cast would be undefined.
    EXPECT_EQ(Value(-2.7).ToInt64(), -2);
    EXPECT_EQ(Value(1e30).ToInt64(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(Value(-1e30).ToInt64(), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(Value(std::numeric_limits<float>::quiet_NaN()).ToInt64(), 0);
    // A bool counts as an integer but not as a float, as the failures below show.
    EXPECT_EQ(Value::True.ToInt64(), 1);
    EXPECT_EQ(Value(3).ToFloat(), 3);
    // Null reads as zero or as empty text instead of throwing.
    EXPECT_EQ(Value::Null.ToFloat(), 0);
    EXPECT_EQ(Value::Null.AsString(), "");

    EXPECT_FAILURE(Value::True.ToFloat(), InvalidFormatException, "value is not number");
    EXPECT_FAILURE(Value("1").ToInt64(), InvalidFormatException, "value is not number");
    EXPECT_FAILURE(Value::CreateUInt(1).ToInt64(), InvalidFormatException, "value is not number");
    EXPECT_FAILURE(Value(1).AsString(), InvalidFormatException, "value is not string");
    EXPECT_FAILURE(Value(1).ToBool(), InvalidFormatException, "value is not bool");
}

TEST(Value, ReadsGeometryAndColours)
{
    const auto pair = Value::CreateArray({1, 2.5});
    EXPECT_EQ(pair.ToVector2(), (Vector2{1, 2.5}));
    EXPECT_EQ(pair.ToSizeF(), (SizeF{1, 2.5}));
    EXPECT_EQ(Value(RectF{1, 2, 3, 4}).ToRectF(), (RectF{1, 2, 3, 4}));
    EXPECT_EQ(Value(Color{1, 0.5, 0, 0.25}).ToColor(), (Color{1, 0.5, 0, 0.25}));
    // Three numbers are a colour with full alpha. With two, the result is all zeros instead of an
    // exception, unlike ToRectF, which insists on its four.
    EXPECT_EQ(Value::CreateArray({0.5, 0.25, 1}).ToColor(), (Color{0.5, 0.25, 1, 1}));
    EXPECT_EQ(pair.ToColor(), (Color{0, 0, 0, 0}));

    EXPECT_FAILURE(pair.ToRectF(), InvalidFormatException, "can't read as RectF");
    EXPECT_FAILURE(Value::Null.ToVector2(), InvalidFormatException, "can't read as Vector2");
    EXPECT_FAILURE(Value("red").ToColor(), InvalidFormatException, "can't read as Color");
}

TEST(Value, OnlyNonConstAccessInsertsMissingMembers)
{
    Value object = Value::CreateObject({{"null", nullptr}});
    // Calls through this reference pick the const overloads, which return the default and leave
    // the object as it is.
    const Value& constant = object;
    EXPECT_TRUE(constant["x"].IsNull());
    EXPECT_TRUE(constant.GetBool("x", true));
    EXPECT_EQ(constant.GetString("x", "d"), "d");
    // A member that is present but null counts as found: the result is empty text, not the
    // default.
    EXPECT_EQ(constant.GetString("null", "d"), "");
    EXPECT_EQ(constant.GetInt("null", 5), 0);
    EXPECT_EQ(object.Size(), 1U);

    // Merely naming a member inserts it as an empty object.
    object["o"];
    object.GetBool("b");
    object.GetFloat("f", 2);
    object.GetString("s", "d");
    // The call with default 2 has stored that value, so the 3 given here has no effect.
    EXPECT_EQ(object.GetFloat("f", 3), 2);
    EXPECT_EQ(object.ToJsonString(), R"({"b":false,"f":2.0,"null":null,"o":{},"s":"d"})");
}

TEST(Value, MisuseAsAContainerWarnsOrThrows)
{
    const Testing::LogCapture log;
    Value number = 1;
    // Access through a non-const Value of the wrong kind logs a warning and hands out a Value that
    // isn't part of it, so the assignment goes nowhere.
    number["a"] = "lost";
    EXPECT_TRUE(number[0].IsNull());
    EXPECT_EQ(number.GetInt("a", 5), 5);
    // There are exactly two lines, so the read by index above gave null without a warning.
    EXPECT_THAT(log.GetLines(),
        testing::ElementsAre(testing::StartsWith("このValueはオブジェクト型ではありません: GetMember[Value.cpp("),
            testing::HasSubstr(": GetInt[")));

    // The same access through a const Value throws.
    EXPECT_FAILURE(std::as_const(number)["a"], InvalidOperationException, "value is not ObjectType");
    EXPECT_FAILURE(number.HasMember("a"), InvalidOperationException, "value is not ObjectType");
    EXPECT_FAILURE(number.Size(), InvalidOperationException, "value is not Array or Object");
    EXPECT_FAILURE(number.Resize(1), InvalidOperationException, "value is not array");
    EXPECT_FAILURE(number.begin(), InvalidOperationException, "this Value is not Object or Array");
    EXPECT_EQ(number, 1);
}

TEST(Value, IteratesInByteOrderAndResizesToNulls)
{
    const auto describe = [](const Value& container) {
        String text;
        for (const auto [key, value] : container)
            text += key + "=" + value->ToJsonString() + " ";
        return text;
    };
    // The order is that of the UTF-8 bytes: capitals come before small letters, and letters beyond
    // ASCII follow both.
    EXPECT_EQ(describe(Value::CreateObject({{"あ", 0}, {"b", 1}, {"a", 2}, {"B", 3}})), "B=3 a=2 b=1 あ=0 ");
    EXPECT_EQ(describe(Value::CreateArray()), "");

    auto array = Value::CreateArray({"a", "b", "c"});
    // Resizing drops the old contents as well: the first element ends up null, not "a".
    array.Resize(2);
    array[1] = 4;
    // Writing past the end is ignored and doesn't make the array grow.
    array[2] = "beyond the end";
    EXPECT_EQ(describe(array), "=null =4 ");
}

TEST(Value, CopiesAreDeepAndAValueMayBeAssignedItsOwnPart)
{
    // A string stored inline would hide the use of freed memory, so the text is long enough to
    // need its own allocation.
    Value tree = Value::ParseJson(R"({"a":{"b":["a text too long to be stored inline"]}})");
    const Value copy = tree;
    // The source lives inside the target, so it must be taken over before the old tree is
    // released.
    tree = tree["a"];
    tree = std::move(tree["b"]);
    // Growing the array may move its elements while the argument still refers to one of them.
    tree.Append(tree[0]);
    // The copy taken at the start still holds the whole tree, so the two share nothing.
    EXPECT_EQ(tree, Value::CreateArray({copy["a"]["b"][0], copy["a"]["b"][0]}));
}

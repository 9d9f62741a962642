#include "ZorlinCore/Serialization/MemberList.h"
#include "ZorlinCore/Serialization/ObjectGraphReader.h"
#include "ZorlinCore/Serialization/ObjectGraphWriter.h"

#include <gmock/gmock.h>
#include <limits>

namespace Zorlin::Serialization {

using namespace testing;
using Property::Value;

namespace {

struct Leaf : Serializable {
    static constexpr StringRef TypeName = "Leaf";
    StringRef GetTypeName() const override { return TypeName; }
};

struct Node : Serializable {
    static constexpr StringRef TypeName = "Node";
    StringRef GetTypeName() const override { return TypeName; }

    void describeMembers(MemberList& members) override
    {
        members.Add("Parent", Parent);
        members.Add("Children", Children);
        members.Add("Favorite", Favorite);
    }

    std::weak_ptr<Node> Parent;
    List<std::shared_ptr<Node>> Children;
    std::shared_ptr<Node> Favorite;
};

struct Record : Serializable {
    static constexpr StringRef TypeName = "Record";
    StringRef GetTypeName() const override { return TypeName; }

    void describeMembers(MemberList& members) override
    {
        members.Add("Text", Text);
        members.Add("Flag", Flag);
        members.Add("Count", Count);
        members.Add("Level", Level);
        members.Add("Area", Area);
        members.Add("Tree", Tree);
        members.Add("Rows", Rows);
        members.Add("Link", Link);
    }

    String Text = "あ\"";
    bool Flag = true;
    std::int64_t Count = -5;
    float Level = 0.3f;
    RectF Area{1, 2, 3, 4};
    Value Tree = Value::CreateObject({{"k", nullptr}});
    List<List<String>> Rows{{"a", "b"}, {}};
    std::shared_ptr<Leaf> Link;
};

template <typename T>
std::shared_ptr<T> read(const Value& document)
{
    TypeRegistry registry;
    registry.Register<Leaf>();
    return ObjectGraphReader::Deserialize<T>(registry, document, nullptr);
}

// A Node with the given members as object 1, and further entries.
Value nodeDocument(StringRef members, StringRef entries = "")
{
    return Value::ParseJson(String::Format(
        R"({{"obj":1,"types":["Node","List<Node>","Leaf","Other"],"objects":{{"1":{{"t":0,"m":{}}}{}}}}})", members,
        entries));
}

// A Record whose one stored member has the given type and entry.
Value recordDocument(StringRef member, StringRef type, StringRef content)
{
    return Value::ParseJson(String::Format(
        R"({{"obj":1,"types":["Record","{}"],"objects":{{"1":{{"t":0,"m":{{"{}":2}}}},"2":{{"t":1{}}}}}}})", type,
        member, content));
}

template <typename Exception>
auto failsWith(const String& message)
{
    return ThrowsMessage<Exception>(StrEq(message));
}

auto isRefused(StringRef reason)
{
    return failsWith<InvalidFormatException>("Value format is incorrect: " + reason);
}

}

TEST(ObjectGraph, WritesTheExactText)
{
    EXPECT_EQ(ObjectGraphWriter::Serialize(std::make_shared<Record>()).ToJsonString(),
        R"({"obj":1,"objects":{)"
        R"("1":{"m":{"Area":6,"Count":4,"Flag":3,"Level":5,"Link":null,"Rows":8,"Text":2,"Tree":7},"t":6},)"
        R"("10":{"t":8,"v":"a"},"11":{"t":8,"v":"b"},"12":{"arr":[],"t":5},"2":{"t":8,"v":"あ\""},)"
        R"("3":{"t":0,"v":true},"4":{"t":2,"v":-5},"5":{"t":1,"v":0.30000001192092896},)"
        R"("6":{"t":7,"v":[1.0,2.0,3.0,4.0]},"7":{"t":9,"val":{"k":null}},"8":{"arr":[9,12],"t":4},)"
        R"("9":{"arr":[10,11],"t":5}},)"
        R"("types":["Bool","Float","Int64","Leaf","List<List<String>>","List<String>","Record","Rect","String","Value"]})");
    EXPECT_EQ(ObjectGraphWriter::Serialize(nullptr).ToJsonString(), R"({"objects":{},"types":[]})");
}

TEST(ObjectGraph, WritesEveryObjectWhateverTheirCount)
{
    const auto list = std::make_shared<BoxingObject<List<String>>>();
    for (int count = 0; count < 220; list->Content.Add(std::to_string(count++)))
        ASSERT_EQ(read<BoxingObject<List<String>>>(ObjectGraphWriter::Serialize(list))->Content, list->Content);
}

TEST(ObjectGraph, KeepsSharingAndBackReferencesWithoutLeaking)
{
    const auto root = std::make_shared<Node>();
    root->Children = {std::make_shared<Node>(), std::make_shared<Node>()};
    root->Favorite = root->Children[1];
    root->Favorite->Parent = root;

    auto copy = read<Node>(ObjectGraphWriter::Serialize(root));
    ASSERT_EQ(copy->Children.size(), 2u);
    EXPECT_EQ(copy->Favorite, copy->Children[1]);
    EXPECT_EQ(copy->Favorite->Parent.lock(), copy);
    EXPECT_THAT(FindObjectsOfType<Node>(*copy), ElementsAre(copy.get(), copy->Children[0].get(), copy->Favorite.get()));
    EXPECT_THAT(FindObjectsOfType<Node>(*copy->Favorite), SizeIs(1));
    const std::weak_ptr favorite = copy->Favorite;
    copy.reset();
    EXPECT_TRUE(favorite.expired());

    // Entered through a back reference, the parent owns an object that is already read. That is no circle.
    EXPECT_TRUE(read<Node>(ObjectGraphWriter::Serialize(root->Favorite))->Parent.expired());

    root->Children.Add(nullptr);
    EXPECT_THROW(ObjectGraphWriter::Serialize(root), InvalidOperationException);
}

TEST(ObjectGraph, ReadsOlderAndNewerDocuments)
{
    EXPECT_EQ(read<Record>(recordDocument("Count", "Int64", R"(,"v":-2.0)"))->Count, -2);
    EXPECT_EQ(read<Record>(recordDocument("Level", "Float", R"(,"v":3)"))->Level, 3);
    EXPECT_TRUE(read<Record>(recordDocument("Tree", "Value", R"(,"val":null)"))->Tree.IsNull());
    EXPECT_EQ(read<Record>(recordDocument("Unknown", "Unknown", ""))->Count, -5);
    EXPECT_EQ(read<Node>(nodeDocument(R"({"Favorite":2.0})", R"(,"2":{"t":0.0})"))->Favorite->Favorite, nullptr);
    EXPECT_EQ(read<Node>(ObjectGraphWriter::Serialize(std::make_shared<Leaf>())), nullptr);
}

// Every number is read as the number that it is, by one rule: a whole-number member or an object's number takes a
// whole number of 64 bits, and nothing is cut to another number; a float member takes any number, a float's nearest.
TEST(ObjectGraph, ReadsEveryStoredNumberAsItIs)
{
    const auto count = [](StringRef number) {
        return read<Record>(recordDocument("Count", "Int64", String(R"(,"v":)") + number))->Count;
    };
    const auto level = [](StringRef number) {
        return read<Record>(recordDocument("Level", "Float", String(R"(,"v":)") + number))->Level;
    };
    EXPECT_EQ(count("9223372036854775807"), INT64_MAX);
    EXPECT_EQ(count("-9223372036854775808"), INT64_MIN);
    EXPECT_EQ(count("4.0e3"), 4000);
    for (StringRef number : {"9223372036854775808", "18446744073709551615", "18446744073709551616", "1e19", "1e39",
             "-1e39", "-9223372036854775809", "4096.5", "-0.5", "8193.9"}) {
        EXPECT_THAT([&] { count(number); }, Throws<InvalidFormatException>()) << number;
        EXPECT_THAT([&] { read<Node>(nodeDocument(String(R"({"Favorite":)") + number + "}")); },
            Throws<InvalidFormatException>())
            << number;
    }
    // Named as the file writes them, not as their floats, which are whole.
    for (StringRef number : {"4096.5", "2.9999999", "1.00000001", "24.0000001"})
        EXPECT_THAT([&] { count(number); }, isRefused(number + " is no whole number of 64 bits")) << number;
    EXPECT_THAT(
        [&] { count("18446744073709551615"); }, isRefused("18446744073709551615 is no whole number of 64 bits"));

    constexpr float twoTo63 = 9223372036854775808.0f;
    for (const auto& [number, nearest] : {std::pair("9223372036854775808", twoTo63),
             std::pair("18446744073709551615", 2 * twoTo63), std::pair("18446744073709551616", 2 * twoTo63)})
        EXPECT_EQ(level(number), nearest) << number;
    EXPECT_EQ(level("-9223372036854775809"), -9223372036854775808.0f);
    EXPECT_EQ(level("1e39"), std::numeric_limits<float>::infinity());
}

TEST(ObjectGraph, NamesWhatIsWrongWithADocument)
{
    const auto format = failsWith<InvalidFormatException>;
    const auto operation = failsWith<InvalidOperationException>;
    const std::pair<Value, Matcher<std::function<void()>>> cases[] = {
        {Value::CreateArray(), operation("value is not ObjectType")},
        {ObjectGraphWriter::Serialize(nullptr), format("Value format is incorrect")},
        {Value::ParseJson(R"({"obj":1,"objects":{},"types":{}})"), isRefused("types is not array")},
        {Value::ParseJson(R"({"obj":1,"objects":[],"types":[]})"), isRefused("objects is not Object")},
        {Value::ParseJson(R"({"obj":"1","objects":{},"types":[]})"), isRefused("obj is not number")},
        {nodeDocument("7"), operation("value is not ObjectType")},
        {nodeDocument(R"({"Favorite":true})"), isRefused("object ref is not number")},
        {nodeDocument(R"({"Parent":2})", R"(,"02":{"t":0})"), isRefused("invalid object Value")},
        {nodeDocument(R"({"Favorite":2})", R"(,"2":{"t":4})"), isRefused("type index is out of range")},
        {nodeDocument(R"({"Favorite":2})", R"(,"2":{"t":3})"),
            operation("type Other is not registerd. Serializer type name is Node.")},
        {nodeDocument(R"({"Children":2})", R"(,"2":{"t":1})"), isRefused(R"(val has not "arr")")},
        {nodeDocument(R"({"Children":2})", R"(,"2":{"t":1,"arr":["1"]})"), format("value is not number")},
        {nodeDocument(R"({"Children":2})", R"(,"2":{"t":1,"arr":[null]})"), format("value is not number")},
        {nodeDocument(R"({"Children":2})", R"(,"2":{"t":1,"arr":[true]})"), format("value is not number")},
        {nodeDocument(R"({"Children":2})", R"(,"2":{"t":1,"arr":[1.5]})"),
            isRefused("1.5 is no whole number of 64 bits")},
        {nodeDocument(R"({"Children":2})", R"(,"2":{"t":1,"arr":{}})"), isRefused(R"("arr" is not array)")},
        {nodeDocument(R"({"Children":2})", R"(,"2":{"t":1,"arr":null})"), isRefused(R"("arr" is not array)")},
        {nodeDocument(R"({"Children":null})"), isRefused("member Children is null")},
        {nodeDocument(R"({"Children":2})", R"(,"2":{"t":2})"), isRefused("member Children is of another type")},
        {nodeDocument(R"({"Favorite":2})", R"(,"2":{"t":2})"), isRefused("member Favorite is of another type")},
        {nodeDocument(R"({"Parent":2})", R"(,"2":{"t":2})"), isRefused("member is of another type")},
        {nodeDocument(R"({"Favorite":2})", R"(,"2":{"t":0.5})"), isRefused("0.5 is no whole number of 64 bits")},
        {Value::ParseJson(R"({"obj":1.5,"objects":{},"types":[]})"), isRefused("1.5 is no whole number of 64 bits")},
        {nodeDocument(R"({"Children":2})", R"(,"2":{"t":1,"arr":[3]},"3":{"t":2})"),
            isRefused("list element is of another type")},
        {nodeDocument(R"({"Favorite":1})"), isRefused("object contains itself")},
        {nodeDocument(R"({"Children":2})", R"(,"2":{"t":1,"arr":[1]})"), isRefused("object contains itself")},
    };
    for (const auto& [document, failure] : cases)
        EXPECT_THAT(std::function<void()>([&] { read<Node>(document); }), failure) << document;

    const std::tuple<StringRef, StringRef, StringRef, Matcher<std::function<void()>>> boxes[] = {
        {"Flag", "Bool", R"(,"v":1)", operation("initialize Value is not number")},
        {"Count", "Int64", "", operation("initialize Value is not number")},
        {"Count", "Leaf", "", isRefused("member Count is of another type")},
        {"Level", "Float", R"(,"v":"1")", operation("initialize Value is not number")},
        {"Text", "String", R"(,"v":null)", operation("initialize Value is not string")},
        {"Area", "Rect", R"(,"v":[1,2,3])", operation("initialize Value is not Rect")},
        {"Tree", "Value", "", isRefused(R"(this Value donesn't have "val")")},
    };
    for (const auto& [member, type, content, failure] : boxes) {
        const Value document = recordDocument(member, type, content);
        EXPECT_THAT(std::function<void()>([&] { read<Record>(document); }), failure) << document;
    }
}

TEST(ObjectGraph, RefusesGraphsThatNoWalkWouldSurvive)
{
    constexpr int length = 50'000;
    String chain;
    String fromTheFarEnd = std::to_string(length);
    for (int number = length - 1; number >= 2; --number) {
        chain += String::Format(R"(,"{}":{{"t":0,"m":{{"Favorite":{}}}}})", number, number + 1);
        fromTheFarEnd += String::Format(",{}", number);
    }
    chain += String::Format(R"(,"{}":{{"t":0}},"0":{{"t":1,"arr":[{}]}})", length, fromTheFarEnd);
    EXPECT_THAT(
        [&] { read<Node>(nodeDocument(R"({"Favorite":2})", chain)); }, isRefused("objects are nested too deeply"));
    EXPECT_THROW(read<Node>(nodeDocument(R"({"Children":0})", chain)), InvalidFormatException);

    auto doubling = std::make_shared<Node>();
    for (int level = 0; level < 100; ++level) {
        const auto parent = std::make_shared<Node>();
        parent->Children = {doubling, doubling};
        doubling = parent;
    }
    EXPECT_THAT([&] { read<Node>(ObjectGraphWriter::Serialize(doubling)); }, isRefused("objects are shared too often"));
}

TEST(PlainValue, HasOneKeyForEachOwnedMember)
{
    const auto node = std::make_shared<Node>();
    node->Parent = node;
    EXPECT_EQ(node->ToValue().ToJsonString(), R"({"Children":[],"Favorite":null})");

    const Value value = Value::ParseJson(R"({"Area":[0.0,0.5,8.0,9.0],"Count":7,"Flag":false,"Level":1.5,"Link":{},)"
                                         R"("Rows":[[],["x"]],"Text":"t","Tree":[1]})");
    EXPECT_EQ(Serializable::FromValue<Record>(value)->ToValue(), value);
    EXPECT_EQ(Serializable::FromValue<Record>(Value("no object"))->ToValue(), Record().ToValue());
    EXPECT_THAT([] { Serializable::FromValue<Record>(Value::ParseJson(R"({"Rows":[1]})")); },
        failsWith<InvalidFormatException>("Value is not array"));
}

}

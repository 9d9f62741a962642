/*
 * Times how Value parses and writes JSON, and sets the results against RapidJSON on the same text
 * and against an input a tenth the size. The texts are generated first, then each library goes
 * through measure, which keeps the fastest of several runs. The reported figures are ratios, so
 * the speed of the machine largely cancels out.
 */
#include "Benchmarks/Support/Figures.h"
#include "ZorlinCore/Property/Value.h"

#include <malloc.h>
#include <random>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

using namespace Zorlin;
using Property::Value;

namespace {

constexpr std::size_t Megabyte = 1'000'000;
constexpr int Runs = 9;

/// Shaped like a project file: many small objects of short texts, integers and floats.
Value makeBlock(std::mt19937& random)
{
    std::uniform_real_distribution<float> parameter(-1, 1);
    Value tokens = Value::CreateArray();
    for (int token = 0; token < 8; ++token) {
        Value syllables = Value::CreateArray();
        for (const char* sound : {"シ", "リョ", "ウ"})
            syllables.Append(Value::CreateObject({{"s", sound}, {"a", random() % 8192}, {"i", parameter(random)}}));
        tokens.Append(Value::CreateObject({{"surface", "資料"}, {"edited", false}, {"syllables", syllables}}));
    }
    return Value::CreateObject({{"id", random()}, {"text", "本日は、お手元の資料に沿ってご説明いたします。"},
        {"speed", parameter(random)}, {"tokens", tokens}});
}

String makeJson(std::size_t size)
{
    // The fixed seed gives the same text at each start, and the small text matches the beginning
    // of the large one.
    std::mt19937 random(1);
    String text = "[";
    // Blocks are added whole, so the text ends somewhat above the requested size.
    while (text.size() < size)
        text += makeBlock(random).ToJsonString() + ",";
    // The comma after the last block becomes the closing bracket. The size must be above 1, or no
    // block is added and the opening bracket is overwritten.
    text.back() = ']';
    return text;
}

/// The time to produce a result, without releasing it. Every run starts with no free memory in hand, as when a file
/// is opened: otherwise the allocator would keep its pages for small inputs and give them back for large ones.
double measure(auto produce)
{
    double fastest = std::numeric_limits<double>::infinity();
    for (int run = 0; run < Runs; ++run) {
        malloc_trim(0);
        // Declared inside the loop but outside the timed call: the result is freed after the clock
        // stops, yet before the next run trims the heap.
        std::optional<decltype(produce())> result;
        fastest = std::min(fastest, Bench::MeasureCpuSeconds([&] { result.emplace(produce()); }, 1));
        Bench::DoNotOptimize(result);
    }
    return fastest;
}

struct Times {
    double parse;
    double write;
};

Times measureValue(const String& text)
{
    const double parse = measure([&] { return Value::ParseJson(text); });
    // Parsed once more outside the measurement, so the writing time holds no parsing.
    const Value value = Value::ParseJson(text);
    return {parse, measure([&] { return value.ToJsonString(); })};
}

Times measureRapidJson(const String& text)
{
    const auto parseDocument = [&] {
        rapidjson::Document document;
        document.Parse(text.data(), text.size());
        return document;
    };
    const double parse = measure(parseDocument);
    const rapidjson::Document document = parseDocument();
    const double write = measure([&] {
        rapidjson::StringBuffer buffer;
        rapidjson::Writer writer(buffer);
        document.Accept(writer);
        // Handing the buffer back leaves its release outside the timed call, as with the string
        // that Value writes.
        return buffer;
    });
    return {parse, write};
}

}

int main()
{
    const String text = makeJson(10 * Megabyte);
    const Times tenth = measureValue(makeJson(Megabyte));
    const Times bare = measureRapidJson(text);
    const Times whole = measureValue(text);

    Bench::ReportAtMost("parse 10 MB of JSON / RapidJSON's DOM parse", whole.parse / bare.parse, 4);
    Bench::ReportAtMost("write 10 MB of JSON / RapidJSON's writer", whole.write / bare.write, 3);
    // Ten times the text should take about ten times as long, so 12 leaves a fifth to spare, while
    // quadratic work would come near 100.
    Bench::ReportAtMost("parse 10 MB / parse 1 MB", whole.parse / tenth.parse, 12);
    Bench::ReportAtMost("write 10 MB / write 1 MB", whole.write / tenth.write, 12);
}

// Reads a settings file, writes it and reads it again: what was read has to come back whole, or the next start would
// lose the settings.

#include "Tests/Fuzz/Fuzzer.h"
#include "ZorlinCore/Property/Value.h"

namespace Fuzzing {

using namespace Zorlin;
using Property::Value;

void Consume(StringRef input)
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

String Mutate(StringRef input, Random&)
{
    return MutateBytes(input);
}

}

/*
 * Turns an install plan into one JSON object and back, so that a later process can read what an
 * earlier one set out to do. Both directions share the member names "folders", "moves" and
 * "record", which must stay the same in each.
 */
#include "ZorlinCore/Files/InstallPlan.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Property/Value.h"

namespace Zorlin {

using Property::Value;

namespace {

List<String> readTexts(const Value& texts)
{
    List<String> result;
    for (const Value& text : texts.AsArray())
        result.Add(text.AsString());
    return result;
}

}

void InstallPlan::Write(const Path& file) const
{
    Value moves = Value::CreateArray();
    // A move becomes an array such as ["bin/a", "0", true], which Read takes apart by position, so
    // the order must match there.
    for (const Move& move : Moves)
        moves.Append(Value::CreateArray({move.Target, move.Staged, move.Replaces}));
    const Value plan = Value::CreateObject({{"folders", Folders}, {"moves", std::move(moves)}, {"record", Record}});
    FileSystem::WriteAtomically(file, plan.ToJsonString());
}

InstallPlan InstallPlan::Read(const Path& file)
{
    const Value plan = Value::ParseJson(FileSystem::ReadAllBytes(file));
    // Valid JSON with another top level, such as an array, is refused before members are looked up
    // by name.
    if (!plan.IsObject())
        ZORLIN_THROW(InvalidFormatException(String::Format("failed to read the install plan {}", file)));
    InstallPlan result{.Folders = readTexts(plan["folders"]), .Record = readTexts(plan["record"])};
    for (const Value& move : plan["moves"].AsArray())
        result.Moves.Add({move[0].AsString(), move[1].AsString(), move[2].ToBool()});
    return result;
}

}

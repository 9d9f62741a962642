/*
 * Converts between zip files and the plain list of entries that stands for them. Splitting and
 * joining undo each other as long as no name holds a line feed and neither names nor bytes hold a
 * form feed.
 */
#include "Tests/Fuzz/Entries.h"

namespace Fuzzing {

using namespace Zorlin;

bool IsZip(StringRef input)
{
    return input.starts_with("PK");
}

String ToZip(StringRef input)
{
    // Compressing would take most of a run's time.
    return IsZip(input) ? String(input) : Testing::MakeZip(SplitEntries(input), Testing::ZipMethod::Store);
}

Testing::PackageEntries SplitEntries(StringRef input)
{
    Testing::PackageEntries entries;
    for (const StringRef entry : input.Split("\f")) {
        // The first line feed ends the name, so the bytes may hold more of them. A piece without
        // one, such as the empty rest after the last form feed, is dropped.
        if (const std::size_t nameEnd = entry.find('\n'); nameEnd != entry.npos)
            entries.emplace_back(entry.substr(0, nameEnd), entry.substr(nameEnd + 1));
    }
    return entries;
}

String JoinEntries(const Testing::PackageEntries& entries)
{
    String input;
    for (const auto& [name, bytes] : entries)
        input += name + "\n" + bytes + "\f";
    return input;
}

}

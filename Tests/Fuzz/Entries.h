#pragma once

#include "Tests/Drivers/MakePackage/ZipMaker.h"

// Checksums stop most changes to a zip file's bytes. So an input that is no zip file stands for a sound one: it lists
// the entries, each as its name, a line feed, its bytes and a form feed.
namespace Fuzzing {

bool IsZip(Zorlin::StringRef input);

// The input itself, or the zip file that it stands for.
Zorlin::String ToZip(Zorlin::StringRef input);

Testing::PackageEntries SplitEntries(Zorlin::StringRef input);
Zorlin::String JoinEntries(const Testing::PackageEntries& entries);

}

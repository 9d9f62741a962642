#pragma once

#include "QuillonLib/App/Content/ContentPackage.h"

#include <vector>

namespace Testing {

// Names and bytes. The names go into the archive unchecked.
using PackageEntries = std::vector<std::pair<Zorlin::String, Zorlin::String>>;

// The bytes of a ".qlna" file around any payload.
Zorlin::String SealPackage(
    Zorlin::StringRef payload, Zorlin::StringRef keyText = Quillon::ContentPackage::DefaultKeyText);

// The same around a zip archive of the entries.
Zorlin::String MakePackage(
    const PackageEntries& entries, Zorlin::StringRef keyText = Quillon::ContentPackage::DefaultKeyText);

}

#pragma once

#include "QuillonLib/App/Content/ContentPackage.h"
#include "Tests/Drivers/MakePackage/ZipMaker.h"

namespace Testing {

// The bytes of a ".qlna" file around any payload.
Zorlin::String SealPackage(
    Zorlin::StringRef payload, Zorlin::StringRef keyText = Quillon::ContentPackage::DefaultKeyText);

// The same around a zip archive of the entries.
Zorlin::String MakePackage(
    const PackageEntries& entries, Zorlin::StringRef keyText = Quillon::ContentPackage::DefaultKeyText);

}

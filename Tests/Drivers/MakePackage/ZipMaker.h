#pragma once

#include "ZorlinCore/Text/String.h"

#include <vector>

namespace Testing {

// Names and bytes. The names go into the archive unchecked.
using PackageEntries = std::vector<std::pair<Zorlin::String, Zorlin::String>>;

enum class ZipMethod { Deflate, Store };

Zorlin::String MakeZip(const PackageEntries& entries, ZipMethod method = ZipMethod::Deflate);

}

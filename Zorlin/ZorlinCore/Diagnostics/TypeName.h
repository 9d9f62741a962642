#pragma once

#include "ZorlinCore/Text/String.h"

#include <typeinfo>

namespace Zorlin {

/// The type's name as the source code spells it, with its namespaces.
String GetTypeName(const std::type_info& type);

}

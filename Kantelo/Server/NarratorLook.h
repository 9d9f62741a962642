#pragma once

#include "ZorlinCore/Property/Value.h"

namespace Kantelo {

/// A narrator as the user meets it. Voice files hold no picture, so its colour and icon follow from its name.
Zorlin::Property::Value DescribeNarrator(const std::string& name, const std::vector<std::string>& emotions);

}

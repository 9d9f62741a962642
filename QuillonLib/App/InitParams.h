#pragma once

#include "ZorlinCore/Text/String.h"

#include <cstdint>

namespace Quillon {

struct InitParams {
    /// Those of the product as it was built.
    static InitParams ForProduct();

    /// Packed; see Version.h.
    std::int64_t Version = 32768;
    /// Also names the folder that holds the logs.
    Zorlin::String Name;
    /// The origin of the content service. Without one, nothing goes to the network.
    Zorlin::String ContentsHost;
};

}

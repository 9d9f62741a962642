#pragma once

#include "Kantelo/Voice/Speaker.h"
#include "ZorlinCore/Files/Path.h"

namespace Kantelo {

struct Narrator {
    std::string name;
    std::vector<std::string> emotions; ///< Their keys, in the order of the speaker's files after the first.
    Speaker speaker;
};

/// The Japanese voices in the system's and the user's folder, then the English one that stands in for them.
/// A file that cannot be used is reported on the standard error and left out.
std::vector<Narrator> LoadNarrators(const Zorlin::Path& systemData, const Zorlin::Path& userVoices);

}

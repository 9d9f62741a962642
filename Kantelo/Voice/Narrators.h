#pragma once

#include "Kantelo/Voice/Speaker.h"
#include "ZorlinCore/Files/Path.h"

#include <optional>

namespace Kantelo {

struct Narrator {
    std::string name;
    std::vector<std::string> emotions; ///< Their keys, in the order of the files after the first.
    std::vector<std::string> files;
    std::optional<Speaker> loadedSpeaker;

    /// Loads the files on first use: that takes a while, and most narrators are never asked. Throws as Speaker does.
    Speaker& GetSpeaker();
};

/// The Japanese voices in the system's and the user's folder, then the English one that stands in for them.
/// A file that cannot be used is reported on the standard error and left out.
std::vector<Narrator> FindNarrators(const Zorlin::Path& systemData, const Zorlin::Path& userVoices);

}

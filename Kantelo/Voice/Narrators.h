#pragma once

#include "Kantelo/Voice/Speaker.h"
#include "ZorlinCore/Files/Path.h"

#include <chrono>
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

/// A voice file that was left out, and why, in the system's words.
struct LeftOutVoice {
    std::string file;
    std::string reason;
};

/// The system's and the user's folder of voices.
class VoiceFolders {
public:
    VoiceFolders(Zorlin::Path systemData, Zorlin::Path userVoices);

    /// The Japanese voices, then the English one that stands in for them. A file that cannot be used, or that could
    /// not be tried in the few seconds that all trials share, is reported on the standard error and left out.
    std::vector<Narrator> FindNarrators();
    /// The files that the last FindNarrators left out, so that the user can be told of them too.
    const std::vector<LeftOutVoice>& GetLeftOut() const { return m_leftOut; }
    /// Whether a file was added, removed or rewritten since FindNarrators. This is much quicker than that.
    bool HaveChanged() const { return list() != m_listing; }

private:
    using Listing = std::vector<std::pair<Zorlin::Path, std::optional<std::chrono::system_clock::time_point>>>;

    Listing list() const;

    Zorlin::Path m_systemData;
    Zorlin::Path m_userVoices;
    Listing m_listing;
    std::vector<LeftOutVoice> m_leftOut;
};

}

#pragma once

#include "ZorlinCore/Text/StringRef.h"

#include <memory>

namespace Quillon {

class AudioItem;
class QlnSeBase;

/// The sound libraries, as far as the building of a recording needs them. The project editor implements it.
class AudioItemSource {
public:
    virtual ~AudioItemSource() = default;

    /// Both are empty when the library has no such item.
    virtual std::shared_ptr<AudioItem> FindAudioItem(const QlnSeBase& soundEffect) const = 0;
    virtual std::shared_ptr<AudioItem> FindBgmItem(Zorlin::StringRef key) const = 0;

    /// In seconds; negative while it is not known yet.
    virtual double GetAudioItemLength(const AudioItem& item) const = 0;
};

}

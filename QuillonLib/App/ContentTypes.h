#pragma once

#include "ZorlinCore/Text/String.h"

#include <cstdint>

namespace Quillon {

/// A content package that the content service offers.
struct DownloadResourceInfo {
    Zorlin::String Key;
    Zorlin::String Url;

    bool operator==(const DownloadResourceInfo&) const = default;
};

enum class DownloadResult {
    Completed, ///< Every item is installed.
    Canceled,
    Failed, ///< At least one item is not; the log says why.
};

/// The newest published version.
struct UpdateInfo {
    Zorlin::String VersionText;
    std::int64_t VersionNumber = 0; ///< Packed; see Version.h.
    Zorlin::String Url; ///< The page that offers it.
};

}

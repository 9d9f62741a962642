#pragma once

#include "ZorlinCore/List.h"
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

/// What the user reads of a failed download: the fixed sentence, then what became of each item that failed, a line
/// to each.
inline Zorlin::String ExplainDownloadFailures(const Zorlin::List<Zorlin::String>& failures)
{
    Zorlin::String text = "コンテンツダウンロードに失敗しました";
    for (const Zorlin::String& failure : failures)
        text += "\r\n" + failure;
    return text;
}

/// The newest published version.
struct UpdateInfo {
    Zorlin::String VersionText;
    std::int64_t VersionNumber = 0; ///< Packed; see Version.h.
    Zorlin::String Url; ///< The page that offers it.
};

}

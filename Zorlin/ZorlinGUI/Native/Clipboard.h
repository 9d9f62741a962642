#pragma once

#include "ZorlinCore/Text/String.h"
#include "ZorlinGUI/Native/DataFormat.h"

#include <map>
#include <memory>

namespace Zorlin {
class MemoryStream;
}

namespace Zorlin::GUI {

/// The desktop's clipboard. GUI thread only.
class Clipboard {
public:
    Clipboard() = delete;

    /// Replaces the content with all the given formats at once. The bytes are copied.
    static void SetData(const std::map<DataFormat, StringRef>& data);
    static void SetText(StringRef text) { SetData({{DataFormats::Text, text}}); }

    /// The bytes of one format, positioned at their start; null when the clipboard does not offer it.
    static std::shared_ptr<MemoryStream> GetData(DataFormat format);

    /// Empty when the clipboard holds no text.
    static String GetText();
};

}

#pragma once

#include "ZorlinCore/Files/Path.h"
#include "ZorlinCore/List.h"
#include "ZorlinCore/Ptr.h"
#include "ZorlinGUI/Native/DataFormat.h"

#include <memory>

namespace Zorlin {
class MemoryStream;
}

namespace Zorlin::GUI {

/// The content of a drag in one format, on its way out or as it was received.
class DropData : public ReferenceCountableObject {
public:
    /// Stores bytes of a registered format; the caller sets `format`.
    void SetData(const void* bytes, int size);
    void SetText(StringRef text);
    void SetFiles(const List<Path>& paths);

    /// All the bytes of `stream`, wherever it is positioned; empty without one.
    String GetBytes() const;

    DataFormat format = 0;
    std::shared_ptr<MemoryStream> stream; ///< Positioned at its start. Null for files, and when fetching failed.
    List<Path> files;
};

}

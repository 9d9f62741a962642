#pragma once

#include "Ostrel/Presentation/EmbeddedSlideAudio.h"
#include "Ostrel/Presentation/PowerPointPresentation.h"
#include "ZorlinCore/Files/Path.h"

#include <functional>
#include <memory>

namespace Ostrel {

/// The way into presentation files and to the program that draws and plays them. Any thread may use it.
class PowerPointManager {
public:
    virtual ~PowerPointManager() = default;

    /// Cheap: it only looks for the program, which is started when a call needs it.
    /// Throws std::runtime_error "failed to CreateInstance: {}", naming what is missing.
    static std::shared_ptr<PowerPointManager> Create();

    /// Such as "LibreOffice 7.4".
    virtual Zorlin::String GetVersion() const = 0;

    /// Opens a ".pptx" or ".ppt" file. Whatever the flags say, no document window appears and the file is never
    /// written. Throws Zorlin::IOException for a file that cannot be read, Zorlin::InvalidFormatException for one that
    /// is damaged, encrypted or no presentation, and ComException when a ".ppt" cannot be converted. A ".ppt" is copied
    /// and converted by the program first; `checkpoint` is then as for PowerPointPresentation::ExportSlideImages.
    virtual std::shared_ptr<PowerPointPresentation> Open(
        const Zorlin::Path& file, bool withWindow, bool readOnly, const std::function<void()>& checkpoint = {})
        = 0;

    /// Saves a copy of `source` that plays by itself, with one record for each slide, hidden ones included.
    /// The extension of `output`, "pptx" or "ppt", names its format. A failure leaves an existing `output` as it was.
    /// `checkpoint`, when given, is called often while the deck's parts and the copy are written, however large they
    /// are; what it throws ends the work, removes what it wrote and passes through.
    virtual void CreateAutoPlayPpt(const Zorlin::Path& source, const Zorlin::Path& output,
        const Zorlin::List<EmbeddedSlideAudio>& slides, const std::function<void()>& checkpoint = {})
        = 0;
};

/// Whether the file is a presentation of the open XML format, whatever its extension (a ".pptm" or ".ppsx", say).
/// It reads only the package's main part, and never throws.
bool IsPresentationPackage(const Zorlin::Path& file);

}

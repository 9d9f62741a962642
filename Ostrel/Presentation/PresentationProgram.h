#pragma once

#include "Ostrel/Presentation/EmbeddedSlideAudio.h"
#include "Ostrel/Presentation/PowerPointSlide.h"
#include "Ostrel/Presentation/SlideShow.h"
#include "ZorlinCore/Files/Path.h"

#include <functional>
#include <memory>
#include <optional>

namespace Ostrel {

/// The installed program that draws, plays and converts presentations. Each operation starts an instance of its own and
/// ends it again, and throws ComException when that fails. The files that it reads must be private copies.
/// `checkpoint`, when given, throws once the work is no longer wanted. It is called often, also from another thread and
/// while LibreOffice is inside one long call; what it throws ends the instance within a second and passes through. What
/// the work has written by then is the caller's to remove.
class PresentationProgram {
public:
    /// What a ".ppt" file says about its slides and the converted file does not keep. One element for each slide.
    struct LostInConversion {
        Zorlin::List<std::uint32_t> slideIds;
        Zorlin::List<std::optional<float>> advanceTimes; ///< Seconds.
    };

    /// Throws std::runtime_error when the program is not installed.
    static PresentationProgram Find();

    Zorlin::String GetVersion() const;

    /// Unlike the others, this starts the user's own instance on the file itself, and leaves it running.
    /// Throws Zorlin::IOException when it cannot be started.
    void OpenForEditing(const Zorlin::Path& file) const;

    /// Throws Zorlin::InvalidFormatException for a file that is encrypted, damaged or of another kind.
    LostInConversion ConvertFromPpt(
        const Zorlin::Path& ppt, const Zorlin::Path& pptx, const std::function<void()>& checkpoint = {}) const;
    /// `pptx` is the narrated copy that was made from the records.
    void ConvertToPpt(const Zorlin::Path& pptx, const Zorlin::List<EmbeddedSlideAudio>& records,
        const Zorlin::Path& ppt, const std::function<void()>& checkpoint = {}) const;
    /// Draws the first slides into one PNG file each.
    void DrawSlides(const Zorlin::Path& pptx, Zorlin::SizeI size, const Zorlin::List<Zorlin::Path>& images,
        const std::function<void()>& checkpoint = {}) const;
    /// `pptx` holds the slides and one more, which is shown before and after them. A cancel while the show starts
    /// ends the instance; see PowerPointPresentation::RunSlideShow.
    std::unique_ptr<SlideShow> StartShow(const Zorlin::Path& pptx, Zorlin::SizeI size,
        const Zorlin::List<PowerPointSlide>& slides, std::function<bool()> isCancelled) const;

private:
    explicit PresentationProgram(const Zorlin::Path& folder);

    Zorlin::Path m_folder;
};

}

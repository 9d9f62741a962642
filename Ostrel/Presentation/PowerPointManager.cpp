/*
 * Opens presentations, writes copies that play by themselves and recognises presentation packages.
 * A copy takes a fixed path: the names are checked, openSource reads the deck, the narrated
 * package is saved in a temporary folder, convertToPpt turns it into a ".ppt" if that is wanted,
 * and the result is copied to the output last. The only state is the program found at
 * construction, which opening and converting share. IsPresentationPackage needs no program.
 */
#include "Ostrel/Presentation/PowerPointManager.h"

#include "Ostrel/Presentation/Ooxml/Relationships.h"
#include "Ostrel/Presentation/Ooxml/ShowCopy.h"
#include "Ostrel/Presentation/PowerPointPresentationImpl.h"
#include "Ostrel/Utility/ComException.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"

namespace Ostrel {

using namespace Zorlin;

namespace {

class PowerPointManagerImpl final : public PowerPointManager {
public:
    String GetVersion() const override { return m_program.GetVersion(); }

    std::shared_ptr<PowerPointPresentation> Open(
        const Path& file, bool, bool, const std::function<void()>& checkpoint) override
    {
        return std::make_shared<PowerPointPresentationImpl>(m_program, file, checkpoint);
    }

    void CreateAutoPlayPpt(const Path& source, const Path& output, const List<EmbeddedSlideAudio>& slides,
        const std::function<void()>& checkpoint) override
    {
        const String format = output.GetExtension();
        if (format != "pptx" && format != "ppt")
            ZORLIN_THROW(InvalidArgumentException(String::Format("not the name of a .pptx or .ppt file: {}", output)));
        // Canonical paths are compared, so that two spellings of one file count as the same.
        if (FileSystem::GetCanonicalPath(source) == FileSystem::GetCanonicalPath(output))
            ZORLIN_THROW(InvalidArgumentException("the copy must not replace its source"));

        try {
            // The source is read first: what keeps it from being read is the user's to hear, before any other step.
            const auto presentation = openSource(source, checkpoint);
            // Everything is built in here and the output is not touched until the final copy, so a
            // failure or a cancel before then leaves an existing file as it was.
            const TemporaryDirectory folder("sprevik-narrated");
            presentation->SaveNarratedCopy(slides, folder / "copy.pptx", checkpoint);
            if (format == "ppt")
                convertToPpt(folder / "copy.pptx", slides, folder / "copy.ppt", checkpoint);
            // For "pptx" this takes the narrated package itself. For "ppt" that package was only
            // the input of the conversion, and its result is taken.
            FileSystem::CopyFile(folder / ("copy." + format), output, checkpoint);
        } catch (const ComException& exception) {
            ZORLIN_LOG_EXCEPTION(exception);
            throw;
        }
    }

private:
    std::unique_ptr<PowerPointPresentationImpl> openSource(
        const Path& source, const std::function<void()>& checkpoint) const
    {
        // Handlers are tried in order, so the first two let their exceptions through unchanged
        // before the general one can reword them. Only other runtime errors become "failed to open
        // ppt file".
        try {
            return std::make_unique<PowerPointPresentationImpl>(m_program, source, checkpoint);
        } catch (const ComException&) {
            throw;
        } catch (const SystemCallException&) {
            // What kept the file from being read, such as a want of descriptors, is the reason to tell.
            throw;
        } catch (const std::runtime_error& exception) {
            ZORLIN_LOG_EXCEPTION(exception);
            // A cancel that ended the reading is the caller's to hear as a cancel, not as a file that cannot be read.
            if (checkpoint)
                checkpoint();
            ZORLIN_THROW(InvalidOperationException(String::Format("failed to open ppt file: {}", source)));
        }
    }

    void convertToPpt(const Path& pptx, const List<EmbeddedSlideAudio>& slides, const Path& ppt,
        const std::function<void()>& checkpoint) const
    {
        // Reads the narrated package back from disk and saves a conversion copy of it beside it,
        // in the same temporary folder. The program gets that copy together with the records.
        const Ooxml::Package package(pptx);
        const Path plain = pptx.GetParent() / "plain.pptx";
        Ooxml::SaveConversionCopy(package, Ooxml::ReadDeck(package), plain, checkpoint);
        m_program.ConvertToPpt(plain, slides, ppt, checkpoint);
    }

    // Found once, while the manager is constructed, so a program that cannot be found shows in
    // Create and not in a later call.
    const PresentationProgram m_program = PresentationProgram::Find();
};

}

std::shared_ptr<PowerPointManager> PowerPointManager::Create()
{
    return std::make_shared<PowerPointManagerImpl>();
}

bool IsPresentationPackage(const Path& file)
{
    // Whatever goes wrong while reading answers false, so a caller cannot tell a missing or
    // damaged file from one of another kind.
    try {
        const Ooxml::Package package(file);
        const auto mainPart = Ooxml::Relationships(package, "").FindTargetOfKind("officeDocument");
        if (!mainPart)
            return false;
        // It throws unless the root is a presentation.
        package.ReadXml(*mainPart, "presentation");
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}

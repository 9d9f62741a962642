/*
 * Finds an installed LibreOffice and uses it to convert presentations to and from PPT, draw slides
 * as pictures, start a show or open a file for editing. The conversions and the drawing each start
 * an Instance of their own, load the file and work on its pages inside Call. They run under a
 * CheckpointCancel, whose check is handed to the instance. All jobs use the program folder that
 * Find settles on.
 */
#include "Ostrel/Presentation/PresentationProgram.h"

#include "Ostrel/Presentation/DamagedPresentationException.h"
#include "Ostrel/Presentation/EncryptedPresentationException.h"
#include "Ostrel/Presentation/MissingPresentationProgramException.h"
#include "Ostrel/Presentation/Office/CheckpointCancel.h"
#include "Ostrel/Presentation/Office/EffectSounds.h"
#include "Ostrel/Presentation/Office/OfficeSlideShow.h"
#include "Ostrel/Presentation/PptSlideIds.h"
#include "Ostrel/Utility/ComException.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinCore/Files/TemporaryDirectory.h"

#include <algorithm>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/drawing/GraphicExportFilter.hpp>
#include <com/sun/star/embed/OLESimpleStorage.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/ucb/SimpleFileAccess.hpp>

namespace Ostrel {

using namespace Office;
using namespace Zorlin;

namespace {

constexpr sal_Int32 StreamChunkSize = 1 << 20;
constexpr StringRef DocumentStreamName = "PowerPoint Document";

// Reads until a call returns no bytes. A chunk may come back shorter than asked for, so its own
// length is appended, not StreamChunkSize.
String readToEnd(const Reference<css::io::XInputStream>& stream)
{
    String bytes;
    for (css::uno::Sequence<sal_Int8> chunk; stream->readBytes(chunk, StreamChunkSize) > 0;)
        bytes.append(reinterpret_cast<const char*>(chunk.getConstArray()), chunk.getLength());
    return bytes;
}

// Gives the raw bytes of the stream that ReadPptSlideIds later takes the slide IDs from, or an
// empty string when the file has no such stream. It looks into the storage itself, so an encrypted
// file is reported as such before LibreOffice is asked to load it.
String readDocumentStream(const Instance& office, const Path& ppt)
{
    const auto& context = office.GetContext();
    try {
        const auto file = css::ucb::SimpleFileAccess::create(context)->openFileRead(ToUno(ToFileUrl(ppt)));
        const auto storage = css::embed::OLESimpleStorage::createFromInputStream(context, file, false);
        if (storage->hasByName("EncryptedPackage") || storage->hasByName("EncryptedSummary"))
            ZORLIN_THROW(EncryptedPresentationException());
        // Files older than the format that this stream follows have none; LibreOffice may still read them.
        if (!storage->hasByName(ToUno(DocumentStreamName)))
            return {};
        // The call that runs this cannot return a value, so the caller moves the result out
        // through a captured variable.
        return readToEnd(As<css::io::XInputStream>(storage->getByName(ToUno(DocumentStreamName))));
    } catch (const css::lang::DisposedException&) {
        // DisposedException is itself a UNO exception, so it has to be caught before the general
        // case. It tells of a lost connection or a disposed object, and would otherwise be
        // reported as a damaged file.
        throw;
    } catch (const css::uno::Exception&) {
        ZORLIN_THROW(DamagedPresentationException());
    }
}

// Gives the seconds after which a slide moves on by itself, or nothing when it waits for a click.
// A duration alone is not enough, since a page can hold one without changing automatically.
std::optional<float> readAdvanceTime(const Reference<css::drawing::XDrawPage>& page)
{
    constexpr sal_Int32 changesAutomatically = 1;
    const auto properties = As<css::beans::XPropertySet>(page);
    double seconds = 0;
    const bool hasDuration = properties->getPropertyValue("HighResDuration") >>= seconds;
    if (hasDuration && properties->getPropertyValue("Change") == changesAutomatically)
        return static_cast<float>(seconds);
    return std::nullopt;
}

// Exports one page as a PNG of exactly the given pixel size. The index counts from 0 and the error
// message from 1, so index 4 is reported as slide 5.
void drawSlide(const Instance& office, int index, SizeI size, const Path& image)
{
    const auto filter = css::drawing::GraphicExportFilter::create(office.GetContext());
    filter->setSourceDocument(As<css::lang::XComponent>(office.GetPages()[index]));
    const Properties options = MakeProperties({
        MakeProperty("URL", ToFileUrl(image)),
        MakeProperty("MediaType", "image/png"),
        MakeProperty("FilterData",
            MakeProperties({MakeProperty("PixelWidth", size.width), MakeProperty("PixelHeight", size.height)})),
    });
    if (!filter->filter(options))
        ZORLIN_THROW(ComException("ExportSlideImages", String::Format("LibreOffice cannot draw slide {}", index + 1)));
}

}

PresentationProgram::PresentationProgram(const Path& folder)
    : m_folder(folder)
{
}

PresentationProgram PresentationProgram::Find()
{
    for (const StringRef launcher : {"soffice", "libreoffice"}) {
        // The launcher on the search path is often a symbolic link, so its canonical path is what
        // leads to the program's own folder. When that folder lacks one of the two files, the next
        // launcher name is tried.
        const Path found = Process::FindProgram(launcher);
        if (found.IsEmpty())
            continue;
        // Impress is packaged apart from the rest, and this is its library.
        const Path folder = FileSystem::GetCanonicalPath(found).GetParent();
        if (FileSystem::IsFile(folder / "soffice.bin") && FileSystem::IsFile(folder / "libsdlo.so"))
            return PresentationProgram(folder);
    }
    ZORLIN_THROW(MissingPresentationProgramException());
}

void PresentationProgram::OpenForEditing(const Path& file) const
{
    // An absolute path cannot pass for an option or an address.
    Process::StartDetached(
        {.arguments = {(m_folder / "soffice").ToString(), "--impress", FileSystem::GetAbsolutePath(file).ToString()},
            .isSilent = true});
}

// The version is only told, so a settings file that cannot be read gives the name alone.
String PresentationProgram::GetVersion() const
{
    constexpr StringRef key = "ProductKey=";
    constexpr StringRef name = "LibreOffice";
    const Path settings = m_folder / "bootstraprc";
    if (!FileSystem::IsFile(settings))
        return name;
    try {
        for (const String& line : FileSystem::ReadAllBytes(settings, FileSystem::MaxSettingsFileBytes).Split("\n")) {
            // The first line with the key wins, and only what follows the 11 characters of the key
            // is returned, trimmed. Without such a line the loop falls through to the bare name.
            if (line.starts_with(key))
                return String(line.substr(key.size())).Trim();
        }
    } catch (const IOException& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
    }
    return name;
}

// Stores the PPT as PPTX and returns what the new file would not tell: the slide IDs from the
// original's bytes, and the advance time of each page in page order.
PresentationProgram::LostInConversion PresentationProgram::ConvertFromPpt(
    const Path& ppt, const Path& pptx, const std::function<void()>& checkpoint) const
{
    CheckpointCancel cancel(checkpoint);
    LostInConversion lost;
    cancel.Run([&] {
        Instance office(m_folder, nullptr, cancel.GetCheck());
        String documentStream;
        office.Call("Open", LongLimit, [&] { documentStream = readDocumentStream(office, ppt); });
        office.Load(ppt, FileFormat::Ppt);
        // Declared outside the call so that the folder and the sound files in it still exist when
        // Store writes the presentation.
        const TemporaryDirectory sounds("sprevik-sounds");
        office.Call("Open", LongLimit, [&] {
            KeepSoundsOfCuts(office.GetPages());
            GivePlainNamesToSounds(office.GetPages(), sounds.GetPath());
        });
        office.Store(pptx, FileFormat::Pptx);

        lost.slideIds = ReadPptSlideIds(documentStream);
        // One entry is added for each page, empty where the slide does not advance by itself, so
        // positions in the list match those of the pages.
        office.Call("Open", LongLimit,
            [&] { std::ranges::transform(office.GetPages(), std::back_inserter(lost.advanceTimes), readAdvanceTime); });
    });
    return lost;
}

// Each entry of records belongs to the page at the same index. More records than pages makes at()
// throw, while pages beyond the last record are left as PrepareSoundsForPpt made them.
void PresentationProgram::ConvertToPpt(const Path& pptx, const List<EmbeddedSlideAudio>& records, const Path& ppt,
    const std::function<void()>& checkpoint) const
{
    CheckpointCancel cancel(checkpoint);
    cancel.Run([&] {
        Instance office(m_folder, nullptr, cancel.GetCheck());
        office.Load(pptx, FileFormat::Pptx);
        const TemporaryDirectory sounds("sprevik-sounds");
        office.Call("ConvertToPpt", LongLimit, [&] {
            PrepareSoundsForPpt(office.GetDocument(), office.GetPages(), sounds.GetPath());
            for (int index = 0; index < records.Count(); ++index)
                MoveSoundsIntoEffects(office.GetContext(), office.GetPages().at(index), records[index]);
        });
        office.Store(ppt, FileFormat::Ppt);
    });
}

void PresentationProgram::DrawSlides(
    const Path& pptx, SizeI size, const List<Path>& images, const std::function<void()>& checkpoint) const
{
    CheckpointCancel cancel(checkpoint);
    cancel.Run([&] {
        Instance office(m_folder, nullptr, cancel.GetCheck());
        office.Load(pptx, FileFormat::Pptx);
        // Checked before anything is drawn. Extra pages are accepted, and only as many are drawn
        // as there are image paths.
        if (office.GetPages().size() < images.size())
            ZORLIN_THROW(ComException("ExportSlideImages", "LibreOffice did not read every slide"));
        // Each slide is a call of its own, so LongLimit applies to one slide and not to the whole
        // deck.
        for (int index = 0; index < images.Count(); ++index)
            office.Call("ExportSlideImages", LongLimit, [&] { drawSlide(office, index, size, images[index]); });
    });
}

// Returns only once the first visible slide has been drawn, because the constructor of
// OfficeSlideShow waits for that. A failure on the way there is thrown from here.
std::unique_ptr<SlideShow> PresentationProgram::StartShow(
    const Path& pptx, SizeI size, const List<PowerPointSlide>& slides, std::function<bool()> isCancelled) const
{
    return std::make_unique<OfficeSlideShow>(m_folder, pptx, size, slides, std::move(isCancelled));
}

}

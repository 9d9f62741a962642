/*
 * Keeps a deck in memory, read once when the object is built, and hands the presentation program
 * copies in temporary folders to convert, draw and play. Setters change the deck or the list of
 * replaced sounds, and the next copy for drawing or a show is written from the open package
 * together with that state. One thread makes the calls, except that another may end the show's
 * program, which is why the show changes hands under a mutex. After Close the deck can still be
 * described, but whatever needs the package throws.
 */
#include "Ostrel/Presentation/PowerPointPresentationImpl.h"

#include "Ostrel/Presentation/Ooxml/NarratedCopy.h"
#include "Ostrel/Presentation/Ooxml/ShowCopy.h"
#include "Ostrel/Utility/ComException.h"
#include "Ostrel/Utility/FileTime.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Files/FileStream.h"
#include "ZorlinCore/Property/ValueLists.h"
#include "ZorlinCore/ScopeGuard.h"

#include <algorithm>
#include <cmath>

namespace Ostrel {

using namespace Zorlin;

namespace {

constexpr StringRef FolderPrefix = "sprevik-deck";
constexpr int DefaultShowHeight = 720;

// The container of ".ppt" files, and of encrypted ".pptx" files. The extension is no guide: files get renamed.
bool isCompoundFile(const Path& file)
{
    constexpr StringRef signature = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    String start(signature.size(), '\0');
    // Whatever the read leaves unfilled stays zero, and the signature has no zero byte, so a file
    // that is too short cannot match.
    FileStream(file, FileMode::Read).Read(start.data(), start.size());
    return start == signature;
}

SizeI chooseShowSize(const RectI& rect, SizeF slideSize)
{
    if (!rect.IsEmpty())
        return rect.Size();
    // Keeps the proportions of the slide: one of 960 by 540 points gives 720 * 960 / 540 = 1280,
    // so 1280 by 720 pixels.
    return {static_cast<int>(std::lround(DefaultShowHeight * slideSize.width / slideSize.height)), DefaultShowHeight};
}

}

// The write time is taken from the given file before any conversion, so a converted deck still
// reports that of its source.
PowerPointPresentationImpl::PowerPointPresentationImpl(
    const PresentationProgram& program, const Path& file, const std::function<void()>& checkpoint)
    : m_program(program)
    , m_lastWriteTime(GetFileLastWriteTime(file))
{
    if (isCompoundFile(file))
        readPpt(file, checkpoint);
    else
        readPptx(file);
}

void PowerPointPresentationImpl::readPptx(const Path& file)
{
    // The package stays open in the member, because sounds, drawings and shows read from it again
    // later.
    m_deck = Ooxml::ReadDeck(m_package.emplace(file));
}

void PowerPointPresentationImpl::readPpt(const Path& file, const std::function<void()>& checkpoint)
{
    // The package keeps the converted file open, so the folder need not outlive this function.
    const TemporaryDirectory folder(FolderPrefix);
    FileSystem::CopyFile(file, folder / "deck.ppt", checkpoint);
    const auto lost = m_program.ConvertFromPpt(folder / "deck.ppt", folder / "deck.pptx", checkpoint);
    readPptx(folder / "deck.pptx");

    // Ids are matched to slides by position, so they are of use only when the counts agree.
    // Otherwise the slides keep the names that the converted file gave them.
    if (lost.slideIds.Count() == GetSlideCount())
        m_deck.NameSlides(lost.slideIds);
    // A slide with a time of 2.5 gets advanceOnTime and 2.5, one without gets false and 0. Slides
    // beyond the shorter count keep what the converted file says.
    for (int index = 0; index < std::min(GetSlideCount(), lost.advanceTimes.Count()); ++index) {
        SlideTransition& transition = m_deck.slides[index].transition;
        transition.advanceOnTime = lost.advanceTimes[index].has_value();
        transition.advanceTime = lost.advanceTimes[index].value_or(0);
    }
}

Property::Value PowerPointPresentationImpl::ToValue() const
{
    Property::Value value;
    value["SlideWidth"] = m_deck.slideSize.width;
    value["SlideHeight"] = m_deck.slideSize.height;
    value["LastWriteTime"] = m_lastWriteTime;
    value["Slides"] = Property::ToValueArray(m_deck.slides);
    return value;
}

void PowerPointPresentationImpl::ExportSlideImages(const Path& folder, int width, int height,
    const std::function<void()>& checkpoint, const std::function<void()>& drawingBegins)
{
    if (width < 1 || height < 1)
        ZORLIN_THROW(InvalidArgumentException("the size of the slide images is empty"));

    // The images are drawn here and copied out at the end, so a cancel or a failure while drawing
    // leaves none in the caller's folder. The destructor removes the work on every way out.
    const TemporaryDirectory workingFolder(FolderPrefix);
    Ooxml::SaveDrawingCopy(package(), m_deck, workingFolder / "deck.pptx", checkpoint);
    List<Path> images;
    for (const PowerPointSlide& slide : m_deck.slides)
        images.Add(workingFolder / String::Format("Slide{}.png", slide.number));
    if (drawingBegins)
        drawingBegins();
    m_program.DrawSlides(workingFolder / "deck.pptx", {width, height}, images, checkpoint);
    // The last chance to stop: what follows is quick, and leaves the images in the folder.
    if (checkpoint)
        checkpoint();
    FileSystem::CreateDirectories(folder);
    for (const Path& image : images)
        FileSystem::CopyFile(image, folder / image.GetFileName());
}

bool PowerPointPresentationImpl::PlaysSoundsOfItsOwn() const
{
    // The first slide with a transition sound (stSnd) or an effect sound (sndTgt) ends the search;
    // a deck with neither has the XML of every slide read.
    return std::ranges::any_of(m_deck.slideParts, [this](const String& part) {
        const pugi::xml_document slide = package().ReadXml(part, "sld");
        return !Ooxml::Descendants(slide.document_element(), "stSnd").IsEmpty()
            || !Ooxml::Descendants(slide.document_element(), "sndTgt").IsEmpty();
    });
}

List<SlideSound> PowerPointPresentationImpl::GetSoundsOfItsOwn() const
{
    return Ooxml::FindSlideSounds(package(), m_deck);
}

String PowerPointPresentationImpl::ReadSoundOfItsOwn(const String& name) const
{
    return package().ReadBytes(name);
}

void PowerPointPresentationImpl::ReplaceSoundOfItsOwn(const String& name, const Path& file)
{
    // The entry stays for later shows too, and a second call for the same name takes its place.
    m_showSounds[name] = file;
}

void PowerPointPresentationImpl::SetAllSlidesShow()
{
    // This changes the deck itself, so ToValue also reports the slides as shown from now on.
    for (PowerPointSlide& slide : m_deck.slides)
        slide.isHidden = false;
}

void PowerPointPresentationImpl::SetAdvaneModeToClick()
{
    // The three go together: a slide that left by itself after 5 seconds becomes one that waits
    // for a click and has a time of 0.
    for (PowerPointSlide& slide : m_deck.slides) {
        slide.transition.advanceOnClick = true;
        slide.transition.advanceOnTime = false;
        slide.transition.advanceTime = 0;
    }
}

void PowerPointPresentationImpl::RunSlideShow(const RectI& rect, std::function<bool()> isCancelled)
{
    // A closed or empty presentation throws before the running show is touched.
    const Ooxml::Package& source = package();
    if (m_deck.slides.IsEmpty())
        ZORLIN_THROW(InvalidOperationException("the presentation has no slides"));
    // The old program must have ended before emplace below removes the folder that holds its file.
    endShow();
    // The copy holds every sound of the show, which can come to hundreds of megabytes, and is of no use to a show
    // that did not start.
    ScopeGuard removeCopy([this] { m_showFolder.reset(); });
    const Path file = m_showFolder.emplace(FolderPrefix) / "show.pptx";
    // Turns the answer of isCancelled into the exception that stops the copying. The reference is
    // good only until isCancelled is moved into StartShow.
    Ooxml::SaveShowCopy(source, m_deck, file, m_showSounds, [&isCancelled] {
        if (isCancelled && isCancelled())
            ZORLIN_THROW(ComException("RunSlideShow", "the show was cancelled while its copy was written"));
    });
    // The show stays in a local while it starts, without the lock. EndShowProgram finds no show
    // until then, so isCancelled is the way to stop a start.
    auto show
        = m_program.StartShow(file, chooseShowSize(rect, m_deck.slideSize), m_deck.slides, std::move(isCancelled));
    // From here the show needs its copy, which stays until Close or the next RunSlideShow.
    removeCopy.Dismiss();
    const std::scoped_lock lock(m_showMutex);
    m_show = std::move(show);
}

void PowerPointPresentationImpl::Close()
{
    // The show goes first, since its program uses the file in the folder. A second Close finds all
    // three empty and does nothing.
    endShow();
    m_showFolder.reset();
    m_package.reset();
}

void PowerPointPresentationImpl::EndShowProgram()
{
    // The lock keeps endShow from taking the show away and destroying it while End runs.
    const std::scoped_lock lock(m_showMutex);
    if (m_show)
        m_show->End();
}

// The show is destroyed outside the lock, for that waits until its program has ended.
void PowerPointPresentationImpl::endShow()
{
    std::unique_ptr<SlideShow> show;
    {
        const std::scoped_lock lock(m_showMutex);
        // m_show is null after the move, so EndShowProgram on another thread returns at once while
        // the show is still closing here.
        show = std::move(m_show);
    }
}

void PowerPointPresentationImpl::SaveNarratedCopy(
    const List<EmbeddedSlideAudio>& records, const Path& file, const std::function<void()>& checkpoint) const
{
    // Hidden slides need a record too: 10 slides with 9 records throw before anything is written.
    if (records.Count() != GetSlideCount())
        ZORLIN_THROW(InvalidArgumentException("the slide count is not matched to the count of timings"));
    Ooxml::SaveNarratedCopy(package(), m_deck, records, file, checkpoint);
}

const Ooxml::Package& PowerPointPresentationImpl::package() const
{
    if (!m_package)
        ZORLIN_THROW(InvalidOperationException("the presentation is closed"));
    return *m_package;
}

// Reads m_show without the lock, for the thread that calls this is also the one that changes it. A
// show whose program was ended is still returned until endShow takes it.
SlideShow& PowerPointPresentationImpl::show()
{
    if (!m_show)
        ZORLIN_THROW(InvalidOperationException("the slide show is not running"));
    return *m_show;
}

}

#include "Ostrel/Presentation/Office/OfficeSlideShow.h"

#include "Ostrel/Presentation/ProgramWaits.h"
#include "Ostrel/Utility/ComException.h"

#include <com/sun/star/awt/Toolkit.hpp>
#include <com/sun/star/awt/XToolkitExperimental.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/presentation/XPresentation2.hpp>
#include <com/sun/star/presentation/XPresentationSupplier.hpp>

namespace Ostrel::Office {

using namespace Zorlin;
using namespace css::presentation;

constexpr std::chrono::milliseconds EnginePollInterval{5};

OfficeSlideShow::OfficeSlideShow(const Path& programFolder, const Path& file, SizeI size,
    const List<PowerPointSlide>& slides, Instance::CancelCheck isCancelled)
    : m_display(size)
    , m_office(programFolder, &m_display, std::move(isCancelled))
    , m_listener(new ShowListener)
{
    m_office.Load(file, FileFormat::Pptx);
    watchSlides(slides);
    startOnBlackSlide();
    enterFirstSlide();
    // The show runs, and its caller ends it on a cancel only where that is needed.
    m_office.StopWatchingCancel();

    // The display must not outlive the show, or a recording would go on with an empty picture.
    m_exitWatcher = std::jthread([this] {
        m_office.WaitForExit();
        m_listener->NoteEnd();
        m_display.Stop();
    });
}

OfficeSlideShow::~OfficeSlideShow()
{
    m_office.Kill();
}

void OfficeSlideShow::watchSlides(const List<PowerPointSlide>& slides)
{
    const auto& pages = m_office.GetPages();
    if (pages.size() != slides.size() + 1)
        ZORLIN_THROW(ComException("RunSlideShow", "LibreOffice did not read every slide"));
    m_office.Call("RunSlideShow", LongLimit, [&] {
        for (const PowerPointSlide& slide : slides) {
            m_slides.Add({slide.isHidden, slide.transition.duration, slide.GetClickCount(),
                m_listener->WatchSlide(slide.number, pages[slide.number - 1])});
        }
    });
}

// A listener can only be added to a show that is already running. Starting on the black slide loses no report.
void OfficeSlideShow::startOnBlackSlide()
{
    m_office.Call("RunSlideShow", LongLimit, [&] {
        // A show that starts while the document's window is still being built hangs behind that window.
        const auto toolkit = As<css::awt::XToolkitExperimental>(css::awt::Toolkit::create(m_office.GetContext()));
        toolkit->processEventsToIdle();

        const auto presentation
            = As<XPresentation2>(As<XPresentationSupplier>(m_office.GetDocument())->getPresentation());
        presentation->startWithArguments(MakeProperties({
            MakeProperty("FirstPage", As<css::container::XNamed>(m_office.GetPages().back())->getName()),
            MakeProperty("IsFullScreen", true),
            MakeProperty("AllowAnimations", true),
            MakeProperty("IsEndless", false),
            MakeProperty("IsMouseVisible", false),
        }));
        while (!m_controller.is() || !m_controller->getSlideShow().is()) {
            std::this_thread::sleep_for(EnginePollInterval);
            m_controller = presentation->getController();
        }
        toolkit->processEventsToIdle();
        m_controller->addSlideShowListener(m_listener.get());
    });
}

void OfficeSlideShow::enterFirstSlide()
{
    enterSlideAfter(0);
    // The show's copy has no transition on its first slide, so the first picture that anyone captures should be the
    // slide and not the black before it.
    await("RunSlideShow", 0, &ShowProgress::isSlideDrawn);
    // That is the show's own account: its window holds the slide once LibreOffice has dealt with what it painted,
    // which a busy machine can hold back.
    m_office.Call("RunSlideShow", ShortLimit, [&] {
        As<css::awt::XToolkitExperimental>(css::awt::Toolkit::create(m_office.GetContext()))->processEventsToIdle();
    });
}

int OfficeSlideShow::GetPosition()
{
    Reference<css::drawing::XDrawPage> current;
    m_office.Call("SlideShowCurrentPosition", ShortLimit, [&] { current = m_controller->getCurrentSlide(); });
    const auto& pages = m_office.GetPages();
    const auto found = std::ranges::find(pages, current.get(), [](const auto& page) { return page.get(); });
    if (found == pages.end())
        ZORLIN_THROW(ComException("SlideShowCurrentPosition", "the slide show has ended"));
    return static_cast<int>(found - pages.begin()) + 1;
}

void OfficeSlideShow::Click()
{
    const int position = GetPosition();
    if (position > m_slides.Count())
        return;
    const Slide& slide = m_slides[position - 1];
    const int clickIndex = m_listener->GetClickIndex(position) + 1;
    if (clickIndex > slide.clickCount)
        return enterSlideAfter(position);
    if (clickIndex <= slide.playableClickCount)
        playClick(position, clickIndex);
    m_listener->SetClickIndex(position, clickIndex);
}

void OfficeSlideShow::enterSlideAfter(int position)
{
    int index = position;
    while (m_slides.IsValidIndex(index) && m_slides[index].isHidden)
        ++index;
    const int enteredBefore = m_listener->GetSlidesEntered();
    m_office.Call("NextSlide", LongLimit, [&] { m_controller->gotoSlide(m_office.GetPages()[index]); });
    await("NextSlide", 0, [&](const ShowProgress& progress) { return progress.slidesEntered > enteredBefore; });
}

void OfficeSlideShow::playClick(int position, int clickIndex)
{
    // Once the transition is over, and while a click is left, "next" finishes what is running and starts that click.
    await("NextSlide", m_slides[position - 1].transitionSeconds,
        [&](const ShowProgress& progress) { return progress.areEffectsOver || progress.clicks.contains(position); });

    const auto isDone = [&](const ShowProgress& progress) {
        return progress.areEffectsOver || progress.clicks.at(position) >= clickIndex;
    };
    if (m_listener->WaitUntil({}, isDone))
        return;
    m_office.Call("NextSlide", ShortLimit, [&] { m_controller->gotoNextEffect(); });
    await("NextSlide", 0, isDone);
}

void OfficeSlideShow::await(
    StringRef step, float extraSeconds, const std::function<bool(const ShowProgress&)>& condition)
{
    const auto limit
        = ShortLimit + std::chrono::ceil<std::chrono::milliseconds>(std::chrono::duration<float>(extraSeconds));
    const auto start = std::chrono::steady_clock::now();
    const bool hasHappened = m_office.WaitWhileWorking(
        limit, [&](std::chrono::milliseconds period) { return m_listener->WaitUntil(period, condition); });
    NoteProgramWait(
        {step, std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start), limit});
    if (hasHappened)
        return;
    // Where the show stands is no longer known, and every later call would wait as long again.
    m_office.Kill();
    m_office.ThrowIfCancelled(step);
    ZORLIN_THROW(ComException(step, "LibreOffice did not move the slide show on", ComException::Unanswered));
}

}

/*
 * Turns LibreOffice's reports about a running show into a ShowProgress that other threads can read
 * or wait on. WatchSlide first records which animation nodes stand for which click; later reports
 * look them up. All changes go through update, which holds the mutex and wakes the waiters.
 */
#include "Ostrel/Presentation/Office/ShowListener.h"

namespace Ostrel::Office {

int ShowListener::WatchSlide(int number, const Reference<css::drawing::XDrawPage>& page)
{
    const AnimationNode sequence = FindMainSequence(page);
    if (!sequence.is())
        return 0;
    Zorlin::List<AnimationNode> nodes = GetChildren(sequence);
    nodes.RemoveIf(std::not_fn(WaitsForClick));
    // The main sequence stands for click 0, so its beginning lists the slide as ready. With two
    // click nodes the indexes are 0, 1 and 2, and the answer is 2.
    nodes.Insert(0, sequence);

    const std::lock_guard lock(m_mutex);
    for (int clickIndex = 0; clickIndex < nodes.Count(); ++clickIndex)
        m_milestones[nodes[clickIndex].get()] = {nodes[clickIndex], number, clickIndex};
    return nodes.Count() - 1;
}

int ShowListener::GetClickIndex(int slideNumber) const
{
    const std::lock_guard lock(m_mutex);
    // Looked up without adding an entry, since a listed slide counts as ready for its first click.
    const auto found = m_progress.clicks.find(slideNumber);
    return found == m_progress.clicks.end() ? 0 : found->second;
}

void ShowListener::SetClickIndex(int slideNumber, int clickIndex)
{
    update([&](ShowProgress& progress) { progress.clicks[slideNumber] = clickIndex; });
}

int ShowListener::GetSlidesEntered() const
{
    const std::lock_guard lock(m_mutex);
    return m_progress.slidesEntered;
}

void ShowListener::NoteEnd()
{
    update([](ShowProgress& progress) { progress.hasEnded = true; });
}

// The condition runs with the mutex held, so it must not call this object's locking methods. A
// limit of zero just tests the present state.
bool ShowListener::WaitUntil(
    std::chrono::milliseconds limit, const std::function<bool(const ShowProgress&)>& condition) const
{
    std::unique_lock lock(m_mutex);
    m_changed.wait_for(lock, limit, [&] { return m_progress.hasEnded || condition(m_progress); });
    return condition(m_progress);
}

void ShowListener::update(const std::function<void(ShowProgress&)>& change)
{
    const std::lock_guard lock(m_mutex);
    change(m_progress);
    m_changed.notify_all();
}

void ShowListener::beginEvent(const AnimationNode& node)
{
    update([&](ShowProgress& progress) {
        progress.isSlideDrawn = true;
        if (const auto found = m_milestones.find(node.get()); found != m_milestones.end()) {
            int& clicks = progress.clicks[found->second.slideNumber];
            // A late report cannot take the count back: with 3 noted, the beginning of click 2
            // leaves 3.
            clicks = std::max(clicks, found->second.clickIndex);
        }
    });
}

void ShowListener::slideTransitionStarted()
{
    update([](ShowProgress& progress) {
        ++progress.slidesEntered;
        progress.isSlideDrawn = progress.areEffectsOver = false;
    });
}

// For a slide without effects this comes as soon as it has been drawn.
void ShowListener::slideAnimationsEnded()
{
    update([](ShowProgress& progress) { progress.isSlideDrawn = progress.areEffectsOver = true; });
}

}

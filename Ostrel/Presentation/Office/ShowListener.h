#pragma once

#include "Ostrel/Presentation/Office/AnimationNodes.h"

#include <com/sun/star/presentation/XSlideShowListener.hpp>
#include <condition_variable>
#include <cppuhelper/implbase1.hxx>
#include <functional>
#include <map>
#include <mutex>

namespace Ostrel::Office {

/// What the show has reported so far.
struct ShowProgress {
    /// A slide is entered when its transition begins, and drawn in full when that has ended.
    int slidesEntered = 0;
    bool isSlideDrawn = false;
    /// The slide has nothing left to play. That is so at once when LibreOffice cannot build its effects.
    bool areEffectsOver = false;
    /// By slide number: the clicks whose effects have begun. A slide is listed once it is ready for its first click.
    std::map<int, int> clicks;
    bool hasEnded = false;
};

/// LibreOffice has no click index. But it reports each animation node that begins, and every click has a node of its
/// own, so knowing those nodes tells exactly how far a slide has come. Reports arrive on the connection's threads.
class ShowListener final : public cppu::WeakImplHelper1<css::presentation::XSlideShowListener> {
public:
    /// Learns the nodes of a slide, before the show starts, and answers how many clicks they take.
    int WatchSlide(int number, const Reference<css::drawing::XDrawPage>& page);

    int GetClickIndex(int slideNumber) const;
    void SetClickIndex(int slideNumber, int clickIndex);
    int GetSlidesEntered() const;
    void NoteEnd();
    /// False when the time runs out or the show ends first.
    bool WaitUntil(std::chrono::milliseconds limit, const std::function<bool(const ShowProgress&)>& condition) const;

private:
    struct Milestone {
        AnimationNode node; ///< Holding it keeps its address, by which it is recognised.
        int slideNumber;
        int clickIndex;
    };

    void update(const std::function<void(ShowProgress&)>& change);

    void beginEvent(const AnimationNode& node) override;
    void slideTransitionStarted() override;
    void slideAnimationsEnded() override;
    void disposing(const css::lang::EventObject&) override { NoteEnd(); }
    void endEvent(const AnimationNode&) override { }
    void repeat(const AnimationNode&, sal_Int32) override { }
    void paused() override { }
    void resumed() override { }
    void slideTransitionEnded() override { }
    void slideEnded(sal_Bool) override { }
    void hyperLinkClicked(const rtl::OUString&) override { }

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::map<const void*, Milestone> m_milestones;
    ShowProgress m_progress;
};

}

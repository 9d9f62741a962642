#pragma once

#include "ZorlinCore/Text/String.h"
#include "ZorlinCore/Threads/Thread.h"

#include <condition_variable>
#include <deque>
#include <future>
#include <optional>
#include <set>

namespace Ostrel {
class PowerPointPresentation;
}

namespace Zorlin {
class ProgressInfo;
}

namespace Quillon {

/// Owns the presentation thread of a recording, on which every call into the presentation program runs.
class SlideShowDriver {
public:
    /// Runs first on the thread. It stores the presentation as soon as that is open, so that it is closed whatever
    /// happens next, and starts the show.
    using Preparation = std::function<void(std::shared_ptr<Ostrel::PowerPointPresentation>&)>;

    /// Told on the calling thread when a call has taken longer than such a call takes, and again when it has
    /// returned. Either may be empty.
    struct LateAnswers {
        std::function<void(Zorlin::StringRef call)> Begin;
        std::function<void(Zorlin::StringRef call)> End;
    };

    /// A call of NextSlide or CheckSlidePosition counts as late after this long. LibreOffice answers most of them in
    /// under 30 ms, and a change of slide at 1920 x 1080 in up to 160 ms, also with half the cores busy besides.
    /// What a late call waits beyond this is left out of the video, so this much of it stays in.
    static constexpr std::chrono::milliseconds LateAnswer{250};
    /// Once a call has been late, the next ones of its kind count as late after this long, until one answers within
    /// LateAnswer: a LibreOffice that has fallen behind is late click after click, and each would leave its first
    /// LateAnswer in. A quick position check after a late click says nothing of the next click, which makes it draw.
    static constexpr std::chrono::milliseconds LateAnswerWhileBehind{50};

    SlideShowDriver(Preparation prepare, const Zorlin::ProgressInfo& progress, LateAnswers lateAnswers = {});
    ~SlideShowDriver();

    /// Clicks until the show has moved, and gives up silently after two seconds.
    void NextSlide();
    /// Gives the show a second to reach the position, then throws InvalidSlideOrClickPositonException.
    /// False when the recording was cancelled or closed before.
    bool CheckSlidePosition(int slideIndex, int clickIndex);
    // Both throw the ComException of a call on which the presentation program was given up for not answering, unless
    // the recording was cancelled; other failures of the program are only logged.

    /// Releases the callers that wait, refuses later ones, and returns when the presentation is closed.
    void Close();

    /// The failure of the call on which the presentation program was given up for not answering; empty when there
    /// was none. Any thread may ask.
    Zorlin::String GetUnansweredCall() const;

private:
    using Call = std::function<void(Ostrel::PowerPointPresentation&)>;

    /// Returns when the call has run, whose exception is only logged but for one that was not answered; false when it
    /// was refused.
    bool callPptMethod(Zorlin::StringRef name, Call call);
    void waitForAnswer(Zorlin::StringRef name, const std::future<void>& answered);
    void awaitUnlessCancelled(const std::future<void>& answered);
    std::shared_ptr<Ostrel::PowerPointPresentation> getPresentation() const;
    bool isLate(Zorlin::StringRef call) const;
    void setLate(Zorlin::StringRef call, bool isLate);
    void run(const Preparation& prepare);
    std::optional<std::packaged_task<void()>> takeCall();
    void refuseCalls();
    void closePresentation(std::shared_ptr<Ostrel::PowerPointPresentation> presentation);

    const Zorlin::ProgressInfo& m_progress;
    const LateAnswers m_lateAnswers;
    /// Once prepared. The presentation thread holds m_mutex to change it, for a waiting caller may end its program.
    std::shared_ptr<Ostrel::PowerPointPresentation> m_presentation;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::packaged_task<void()>> m_calls;
    bool m_isClosing = false;
    Zorlin::String m_unansweredCall;
    /// The calls that took LateAnswer or longer the last time that they were late.
    std::set<std::string, std::less<>> m_lateCalls;
    Zorlin::Thread m_thread;
};

}

#pragma once

#include "QuillonLib/Editor/Preview/LatestJobThread.h"
#include "QuillonLib/Editor/Preview/PreviewEvent.h"

#include <atomic>
#include <optional>

namespace Quillon {

/// Plays preview events against the clock, on a thread of its own. It belongs to the GUI thread; once it is destroyed,
/// its operator hears no more of it.
class PreviewPlayer {
public:
    explicit PreviewPlayer(PreviewOperator& previewOperator);

    /// Plays sorted events between two of their times. The clock starts when the first voices are ready; when one of
    /// them fails, the host shows the error instead. Ignored while playing.
    void StartPreview(PreviewEventList events, double startTime, double endTime, bool wholeProject);
    /// No further event starts. The state changes a moment later.
    void RequestStop() { m_isStopRequested = true; }
    bool IsPlaying() const { return m_isPlaying; }

private:
    class Run;

    void play(Run& run);
    void finish(const std::optional<Zorlin::String>& error);
    void post(std::function<void()> call) const;

    PreviewOperator& m_operator;
    /// Lets a posted call find out whether the player still exists.
    const std::shared_ptr<const void> m_lifetime = std::make_shared<char>();
    bool m_isPlaying = false;
    std::atomic<bool> m_isStopRequested = false;
    LatestJobThread m_thread;
};

}

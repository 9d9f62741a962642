#pragma once

#include "QuillonLib/Editor/Preview/PreviewEvent.h"
#include "QuillonLib/Model/QlnProject.h"

namespace Quillon {

class AudioItemSource;

/// Turns slides into the events of a preview. Sounds that the libraries lack are left out.
class PreviewTimeline {
public:
    PreviewTimeline(const QlnProject& project, const AudioItemSource& sounds);

    /// `isFirst` and `isLast` tell whether the preview begins or ends with the slide, whatever the project does.
    void CreateSlidePreviewEvents(const QlnSlide& slide, double startTime, bool isFirst, bool isLast);

    /// Sorted by start time; simultaneous events keep the order of their adding.
    PreviewEventList TakeEvents();

private:
    template <typename Event, typename... Arguments>
    void add(Arguments&&... arguments)
    {
        m_events.Add(std::make_shared<Event>(std::forward<Arguments>(arguments)...));
    }

    void addOpeningMusic(const QlnSlide& slide, double startTime, bool isFirst);
    void addMusicOf(const QlnSlide& slide, double time);
    bool addEffect(const QlnSeBase& effect, double time);
    void addScript(const QlnScript& script, double time);
    bool continuesMusicAfter(const QlnSlide& slide) const;

    const QlnProject& m_project;
    const AudioItemSource& m_sounds;
    PreviewEventList m_events;
};

}

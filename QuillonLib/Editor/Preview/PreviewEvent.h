#pragma once

#include "QuillonLib/Editor/Preview/PreviewOperator.h"
#include "ZorlinCore/List.h"

namespace Quillon {

/// Something that happens at a time of a preview. Times are seconds on the preview's timeline.
class PreviewEvent {
public:
    /// That of the kinds that have no length of their own.
    static constexpr double NominalDuration = 1;

    explicit PreviewEvent(double startTime, double duration = NominalDuration)
        : m_startTime(startTime)
        , m_duration(duration)
    {
    }
    virtual ~PreviewEvent() = default;

    double GetStartTime() const { return m_startTime; }
    double GetDuration() const { return m_duration; }
    double GetEndTime() const { return m_startTime + m_duration; }

    /// Begins whatever must be under way before the event can start. It may be called many times.
    virtual void Prepare(PreviewOperator&, double /*now*/) { }
    /// Whether a prepared event can start. Throws when it never will.
    virtual bool IsReady() const { return true; }
    /// Returns at once, however long the event lasts.
    virtual void Start(PreviewOperator&, double /*now*/) { }

protected:
    double m_startTime;
    double m_duration;
};

using PreviewEventList = Zorlin::List<std::shared_ptr<PreviewEvent>>;

/// Keeps the timeline running to the end of a slide.
class PreviewEmptyEvent final : public PreviewEvent {
public:
    using PreviewEvent::PreviewEvent;
};

class PreviewWaitEvent final : public PreviewEvent {
public:
    using PreviewEvent::PreviewEvent;
};

class PreviewPlaySEEvent final : public PreviewEvent {
public:
    PreviewPlaySEEvent(double startTime, std::shared_ptr<AudioItem> item, float volume);
    void Start(PreviewOperator& previewOperator, double now) override;

private:
    const std::shared_ptr<AudioItem> m_item;
    const float m_volume;
};

/// Joined midway, it speaks on from there.
class PreviewPlayVoiceEvent final : public PreviewEvent {
public:
    PreviewPlayVoiceEvent(double startTime, double duration, Zorlin::Property::Value request);
    void Prepare(PreviewOperator& previewOperator, double now) override;
    bool IsReady() const override;
    void Start(PreviewOperator& previewOperator, double now) override;

private:
    void request(PreviewOperator& previewOperator, double now);

    const Zorlin::Property::Value m_request;
    double m_offset = 0; ///< Seconds into the voice from which it was requested.
    PreviewOperator::Voice m_voice;
    Zorlin::String m_error;
};

/// A change of the music. The player makes it last until the next one, so that a preview can join in between.
class PreviewBgmEvent : public PreviewEvent {
public:
    using PreviewEvent::PreviewEvent;
    void SetDuration(double duration) { m_duration = duration; }
};

/// Joined midway, the music still plays from its beginning.
class PreviewStartBgmEvent final : public PreviewBgmEvent {
public:
    PreviewStartBgmEvent(double startTime, Zorlin::Path file, float volume);
    void Start(PreviewOperator& previewOperator, double now) override;

private:
    const Zorlin::Path m_file;
    const float m_volume;
};

class PreviewStopBgmEvent final : public PreviewBgmEvent {
public:
    using PreviewBgmEvent::PreviewBgmEvent;
    void Start(PreviewOperator& previewOperator, double) override { previewOperator.StopBGM(); }
};

/// Fades the music out.
class PreviewBgmGradientEvent final : public PreviewBgmEvent {
public:
    static constexpr float FadeSeconds = 1;

    using PreviewBgmEvent::PreviewBgmEvent;
    void Start(PreviewOperator& previewOperator, double) override { previewOperator.BgmGradient(-1 / FadeSeconds); }
};

}

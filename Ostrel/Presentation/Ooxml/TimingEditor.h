#pragma once

#include "Ostrel/Presentation/Ooxml/Xml.h"

namespace Ostrel::Ooxml {

/// A sound shape that starts by itself.
struct SoundCue {
    int shapeId = 0;
    double delay = 0; ///< Seconds from the start of the slide.
    int musicSlideCount = 0; ///< Above 0 for music, which loops through this many slides.
};

/// Changes a slide's "timing" element, creating whatever it lacks.
class TimingEditor {
public:
    explicit TimingEditor(Node timing);

    void AddSound(const SoundCue& cue);
    /// LibreOffice starts every sound and video with its slide. This stops those that are to wait for an effect.
    void HoldBackMedia();
    /// LibreOffice dims or hides a shape at once when that is to happen "on the next click". This hands such changes to
    /// the effect of that click.
    void PostponeAfterEffects();
    /// Starts the effects of each click at a time instead, given in seconds from the start of the slide; the clicks
    /// beyond the list come at `lastTime`, and endless effects end then. Answers when the last effect ends.
    double ReplaceClicksByTimes(const Zorlin::List<double>& clickTimes, double lastTime);

private:
    Node getRoot();
    Node getMainSequence();
    Node getOpeningStep();
    void addMediaCommand(Zorlin::StringRef command, int shapeId, double delay);
    unsigned makeId() { return ++m_lastId; }

    Node m_timing;
    unsigned m_lastId = 0;
};

}

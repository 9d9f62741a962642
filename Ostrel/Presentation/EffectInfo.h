#pragma once

#include "ZorlinCore/Property/Value.h"

namespace Ostrel {

enum class EffectTrigger { OnPageClick = 1, WithPrevious = 2, AfterPrevious = 3 };

/// One effect of a slide's main sequence. Times are in seconds.
struct EffectInfo {
    static constexpr int WholeShape = -1;

    int shapeId = 0;
    EffectTrigger trigger = EffectTrigger::OnPageClick;
    float duration = 0; ///< Of one repetition.
    float triggerDelayTime = 0;
    int repeatCount = 0; ///< 0 when it does not repeat, or repeats without end.
    float repeatDuration = 0;
    int targetParagraph = WholeShape; ///< From 1.
    int entryEffect = 0; ///< Not 0 when the effect brings its shape in.
    bool controlsMedia = false; ///< Whether it plays, pauses or stops a sound or video.

    Zorlin::Property::Value ToValue() const;
};

}

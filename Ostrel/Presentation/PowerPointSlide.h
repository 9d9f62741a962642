#pragma once

#include "Ostrel/Presentation/EffectInfo.h"
#include "Ostrel/Presentation/PowerPointShape.h"

#include <map>

namespace Ostrel {

/// How a slide comes in and when it is left. Times are in seconds.
struct SlideTransition {
    int entryEffect = 0; ///< Above 0 exactly when there is a transition.
    float duration = 0;
    bool advanceOnClick = true;
    bool advanceOnTime = false;
    float advanceTime = 0;

    Zorlin::Property::Value ToValue() const;
};

struct PowerPointSlide {
    /// Not empty, unique, without a comma, and kept when the slide is edited or moved.
    Zorlin::String name;
    int number = 0; ///< From 1, counting hidden slides.
    bool isHidden = false;
    SlideTransition transition;
    std::map<Zorlin::String, Zorlin::String> tags;
    Zorlin::String noteText; ///< Paragraphs are separated by "\r", and a soft break is "\v".
    Zorlin::List<PowerPointShape> shapes;
    Zorlin::List<EffectInfo> mainSequence;

    /// The clicks that the slide's effects take, without the one that leaves it.
    int GetClickCount() const;
    Zorlin::Property::Value ToValue() const;
};

}

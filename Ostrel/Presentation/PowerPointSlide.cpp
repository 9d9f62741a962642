/*
 * Turns a slide, with its transition, shapes and effects, into a tree of named values, and counts
 * the clicks that its effects wait for.
 */
#include "Ostrel/Presentation/PowerPointSlide.h"

#include "ZorlinCore/Property/ValueLists.h"

#include <algorithm>

namespace Ostrel {

using Zorlin::Property::ToValueArray;
using Zorlin::Property::Value;

Value SlideTransition::ToValue() const
{
    Value value;
    value["Duration"] = duration;
    value["AdvanceTime"] = advanceTime;
    value["AdvanceOnClick"] = advanceOnClick;
    value["AdvanceOnTime"] = advanceOnTime;
    value["EntryEffect"] = entryEffect;
    return value;
}

int PowerPointSlide::GetClickCount() const
{
    // Effects with another trigger add nothing: a sequence of a click effect, one that starts
    // without a click and another click effect gives 2.
    return static_cast<int>(std::ranges::count(mainSequence, EffectTrigger::OnPageClick, &EffectInfo::trigger));
}

Value PowerPointSlide::ToValue() const
{
    Value value;
    value["Name"] = name;
    value["SlideNumber"] = number;
    value["Hidden"] = isHidden;
    value["Transision"] = transition.ToValue();
    value["Tags"] = Zorlin::Property::ValueMap(tags.begin(), tags.end());
    value["NoteText"] = noteText;
    value["Shapes"] = ToValueArray(shapes);
    value["TimeLine"]["MainSequence"] = ToValueArray(mainSequence);
    return value;
}

}

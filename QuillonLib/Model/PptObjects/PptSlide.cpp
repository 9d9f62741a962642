/*
 * Describes slides and their transitions to the serializer, and works out a slide's timing from
 * its transition. GetAutoAdvanceTime builds on GetTransitionTime, and both accept a slide that has
 * no transition object.
 */
#include "QuillonLib/Model/PptObjects/PptSlide.h"

#include "QuillonLib/Model/QlnValueRanges.h"
#include "ZorlinCore/Serialization/MemberList.h"

namespace Quillon::PptObjects {

void PptTransision::describeMembers(Zorlin::Serialization::MemberList& members)
{
    members.Add("AdvanceOnClick", AdvanceOnClick);
    members.Add("AdvanceOnTime", AdvanceOnTime);
    members.Add("AdvanceTime", AdvanceTime, ValueRanges::TransitionSeconds);
    members.Add("Duration", Duration, ValueRanges::TransitionSeconds);
    members.Add("EntryEffect", EntryEffect, ValueRanges::PresentationNumber<PptEntryEffect>);
}

void PptSlide::describeMembers(Zorlin::Serialization::MemberList& members)
{
    members.Add("Name", Name);
    members.Add("SlideNumber", SlideNumber, ValueRanges::SlideNumber);
    members.Add("Hidden", Hidden);
    members.Add("Transision", Transision);
    members.Add("NoteText", NoteText);
    members.Add("Shapes", Shapes);
    members.Add("TimeLine", TimeLine);
}

float PptSlide::GetTransitionTime() const
{
    // The test is for greater, not unequal, so a negative effect number counts as no transition
    // and its Duration is ignored.
    return Transision && Transision->EntryEffect > PptEntryEffect::None ? Transision->Duration : 0;
}

std::optional<float> PptSlide::GetAutoAdvanceTime() const
{
    // No value is distinct from 0, which a slide that advances by itself gives when its times are
    // 0.
    if (!Transision || !Transision->AdvanceOnTime)
        return std::nullopt;
    // An AdvanceTime of 5 with a transition of 1.5 gives 6.5; with no entry effect it stays 5,
    // whatever Duration holds.
    return Transision->AdvanceTime + GetTransitionTime();
}

std::shared_ptr<PptShape> PptSlide::FindTargetShape(const PptEffectInfo& effect) const
{
    const auto found = std::ranges::find(Shapes, static_cast<std::int32_t>(effect.ShapeId), &PptShape::ShapeId);
    return found == Shapes.end() ? nullptr : *found;
}

}

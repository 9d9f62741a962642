/*
 * Describes a slide's animation to the serializer: a timeline holds its effects in sequence, and
 * an effect refers to its shape by ShapeId, the form in which that link is stored.
 */
#include "QuillonLib/Model/PptObjects/PptTimeLine.h"

#include "QuillonLib/Model/QlnValueRanges.h"
#include "ZorlinCore/Serialization/MemberList.h"

namespace Quillon::PptObjects {

void PptEffectInfo::describeMembers(Zorlin::Serialization::MemberList& members)
{
    // Held to the same range as PptShape's own ShapeId, so an id accepted for a shape is accepted
    // here too.
    members.Add("ShapeId", ShapeId, ValueRanges::ShapeId);
    members.Add("Trigger", Trigger, ValueRanges::PresentationNumber<PptTrigger>);
    members.Add("Duration", Duration, ValueRanges::PresentationSeconds);
    members.Add("TriggerDelayTime", TriggerDelayTime, ValueRanges::PresentationSeconds);
    members.Add("RepeatDuration", RepeatDuration, ValueRanges::PresentationSeconds);
    members.Add("RepeatCount", RepeatCount, ValueRanges::RepeatCount);
    members.Add("TargetParagraph", TargetParagraph, ValueRanges::TargetParagraph);
    members.Add("IsTextEffect", IsTextEffect);
}

void PptTimeLine::describeMembers(Zorlin::Serialization::MemberList& members)
{
    members.Add("MainSequence", MainSequence);
}

}

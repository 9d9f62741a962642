#include "QuillonLib/Model/PptObjects/PptTimeLine.h"

#include "ZorlinCore/Serialization/MemberList.h"

namespace Quillon::PptObjects {

void PptEffectInfo::describeMembers(Zorlin::Serialization::MemberList& members)
{
    members.Add("ShapeId", ShapeId);
    members.Add("Trigger", Trigger);
    members.Add("Duration", Duration);
    members.Add("TriggerDelayTime", TriggerDelayTime);
    members.Add("RepeatDuration", RepeatDuration);
    members.Add("RepeatCount", RepeatCount);
    members.Add("TargetParagraph", TargetParagraph);
    members.Add("IsTextEffect", IsTextEffect);
}

void PptTimeLine::describeMembers(Zorlin::Serialization::MemberList& members)
{
    members.Add("MainSequence", MainSequence);
}

}

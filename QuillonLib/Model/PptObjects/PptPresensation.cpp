/*
 * Lists the stored members of a presentation snapshot for the serializer and rebuilds a snapshot
 * from a value tree; a member that is not listed keeps its default when read.
 */
#include "QuillonLib/Model/PptObjects/PptPresensation.h"

#include "QuillonLib/Model/QlnValueRanges.h"
#include "ZorlinCore/Serialization/MemberList.h"

namespace Quillon::PptObjects {

void PptPresensation::describeMembers(Zorlin::Serialization::MemberList& members)
{
    // Both sides are held to one range.
    members.Add("SlideWidth", SlideWidth, ValueRanges::SlideSide);
    members.Add("SlideHeight", SlideHeight, ValueRanges::SlideSide);
    members.Add("LastWriteTime", LastWriteTime);
    members.Add("Slides", Slides);
}

std::shared_ptr<PptPresensation> DeserializePresentation(const Zorlin::Property::Value& value)
{
    return Zorlin::Serialization::Serializable::FromValue<PptPresensation>(value);
}

}

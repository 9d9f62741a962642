/*
 * Describes text frames, tables and shapes to the serializer, and collects a shape's text. Shapes
 * nest through GroupeItems and through a table's Rows, and GetText follows only the groups.
 */
#include "QuillonLib/Model/PptObjects/PptShape.h"

#include "QuillonLib/Model/QlnValueRanges.h"
#include "ZorlinCore/Serialization/MemberList.h"

namespace Quillon::PptObjects {

void PptTextFrame::describeMembers(Zorlin::Serialization::MemberList& members)
{
    members.Add("Paragraphs", Paragraphs);
}

void PptTable::describeMembers(Zorlin::Serialization::MemberList& members)
{
    // The counts are stored beside Rows, not derived from its length.
    members.Add("RowCount", RowCount, ValueRanges::TableLineCount);
    members.Add("ColumnCount", ColumnCount, ValueRanges::TableLineCount);
    members.Add("Rows", Rows);
}

void PptShape::describeMembers(Zorlin::Serialization::MemberList& members)
{
    members.Add("Name", Name);
    members.Add("ShapeId", ShapeId, ValueRanges::ShapeId);
    members.Add("Bounds", Bounds, ValueRanges::ShapeBounds);
    members.Add("IsGroupe", IsGroupe);
    members.Add("GroupeItems", GroupeItems);
    members.Add("HasTable", HasTable);
    members.Add("Table", Table);
    members.Add("TextFrame", TextFrame);
    members.Add("AnimationEntryEffectType", AnimationEntryEffectType, ValueRanges::PresentationNumber<PptEntryEffect>);
    members.Add("PlaceholderType", PlaceholderType, ValueRanges::PresentationNumber<PptPlaceholderType>);
    members.Add("HasEntryEffect", HasEntryEffect);
    members.Add("HasTextEffect", HasTextEffect);
    members.Add("IsAudio", IsAudio);
    members.Add("IsVideo", IsVideo);
}

Zorlin::String PptShape::GetText() const
{
    // Without a text frame the text is empty. Paragraphs "A\r" and "B" give "A\rB": the join adds
    // no separator, and a paragraph's own ending stays in.
    if (!IsGroupe)
        return TextFrame ? Zorlin::String::Join(TextFrame->Paragraphs, "") : Zorlin::String();

    // An item may be a group itself, so this recurses, in list order; the group's own TextFrame is
    // not read.
    Zorlin::String text;
    for (const auto& item : GroupeItems)
        text += item->GetText();
    return text;
}

}

/*
 * Turns a shape into a tree of named values, going down through the items of groups and the cells
 * of tables, which are shapes themselves. The kind decides which branches the tree has, so a
 * reader should test flags such as "HasTable" before looking for the branch.
 */
#include "Ostrel/Presentation/PowerPointShape.h"

#include "ZorlinCore/Property/ValueLists.h"

namespace Ostrel {

using Zorlin::Property::ToValueArray;
using Zorlin::Property::Value;

static Value describeTable(const PowerPointShape& shape)
{
    Value table;
    table["RowCount"] = shape.tableRows.Count();
    // The first row stands for all of them; a table without rows has 0 columns.
    table["ColumnCount"] = shape.tableRows.IsEmpty() ? 0 : shape.tableRows.front().Count();
    Value& rows = table["Rows"] = Value::CreateArray();
    for (const auto& row : shape.tableRows)
        rows.Append(ToValueArray(row));
    return table;
}

static Value describeTextFrame(const PowerPointShape& shape)
{
    Value frame;
    // A shape without text gives a frame that lacks "Paragraphs", not one with an empty list.
    if (!shape.paragraphs.IsEmpty())
        frame["Paragraphs"] = shape.paragraphs;
    return frame;
}

static Value describeAnimation(const PowerPointShape& shape)
{
    Value settings;
    settings["Animate"] = shape.isAnimated;
    settings["TextLevelEffect"] = shape.hasTextEffect ? 1 : 0;
    settings["EntryEffect"] = shape.entryEffect;
    // Other kinds have no "PlaySettings" at all.
    if (shape.kind == ShapeKind::Audio || shape.kind == ShapeKind::Video)
        settings["PlaySettings"]["PlayOnEntry"] = shape.playsOnEntry;
    return settings;
}

Value PowerPointShape::ToValue() const
{
    Value value;
    value["Name"] = name;
    value["ShapeId"] = id;
    value["Bounds"] = bounds;
    value["IsGroupe"] = kind == ShapeKind::Group;
    // A group has items and no "TextFrame"; every other kind has the reverse.
    if (kind == ShapeKind::Group)
        value["GroupeItems"] = ToValueArray(groupItems);
    else
        value["TextFrame"] = describeTextFrame(*this);
    value["HasTable"] = kind == ShapeKind::Table;
    if (kind == ShapeKind::Table)
        value["Table"] = describeTable(*this);
    value["HasSmartArt"] = kind == ShapeKind::SmartArt;
    value["AnimationEntryEffectType"] = entryEffect;
    // Stored as the enum's number, such as 1 for a title and -128 for Other, so renumbering would
    // change what saved projects mean.
    value["PlaceholderType"] = static_cast<int>(placeholderType);
    value["HasEntryEffect"] = entryEffect != 0;
    value["HasTextEffect"] = hasTextEffect;
    value["IsAudio"] = kind == ShapeKind::Audio;
    value["IsVideo"] = kind == ShapeKind::Video;
    value["AnimationSettings"] = describeAnimation(*this);
    return value;
}

}

/*
 * Holds a recording quality in three forms: the fields, the property value that it is read from
 * and written as, and the row that a select box draws. CreateItemVisual has to make a row's
 * elements before UpdateItemVisual can fill and place them. Numbers that come in from a value pass
 * LimitVideoNumber, so the fields set from one are never negative.
 */
#include "QuillonLib/Views/Dialogs/VideoTemplate.h"

#include "ZorlinGUI/Skin/CurrentSkin.h"
#include "ZorlinGUI/Skin/Figures.h"
#include "ZorlinGUI/Skin/SkinElements.h"

#include <algorithm>

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;
using Property::Value;

namespace {

constexpr Vector2 TextInset{8, 4};

struct VideoTemplateSkinElem : SkinElem {
    using SkinElem::SkinElem;

    Ptr<RectElement> background = figure.AddNew<RectElement>("Background");
    Ptr<MutableTextElement> name = figure.AddNew<MutableTextElement>("Name");
    Ptr<MutableTextElement> description = figure.AddNew<MutableTextElement>("Desc");
};

}

VideoTemplate::VideoTemplate(const Value& element)
    : Name(element.GetString("Name", ""))
    , Desc(element.GetString("Desc", ""))
    , AudioBitrate(LimitVideoNumber(element.GetFloat("AudioBitrate", 0)))
    , VideoBitrate(LimitVideoNumber(element.GetFloat("VideoBitrate", 0)))
    , VideoHeight(LimitVideoNumber(element.GetFloat("VideoHeight", 0)))
{
}

// Numbers go out as float, which holds whole numbers exactly up to 16,777,216; a larger one may be
// rounded.
Value VideoTemplate::ToValue() const
{
    return Value::CreateObject({
        {"Name", Name},
        {"Desc", Desc},
        {"AudioBitrate", static_cast<float>(AudioBitrate)},
        {"VideoBitrate", static_cast<float>(VideoBitrate)},
        {"VideoHeight", static_cast<float>(VideoHeight)},
    });
}

void VideoTemplate::CreateItemVisual(SelectItemLayoutStatus& row)
{
    row.figure = MakePtr<GroupElement>();
    row.skinElem = MakePtr<VideoTemplateSkinElem>(*row.figure);
}

void VideoTemplate::UpdateItemVisual(
    SelectBoxStyle boxStyle, const Ptr<const Font>&, const SelectItemLayoutStatus& row, const SelectItemDrawStatus&)
{
    const auto skin = row.skinElem.As<VideoTemplateSkinElem>();
    const auto& colors = CurrentStyle().SelectBox;
    const InteractionState state = row.GetState();
    // Only in the List style does a selected row take the selected colours; in any other it looks
    // like the rest.
    const bool looksSelected = row.selected && boxStyle == SelectBoxStyle::List;

    SetBox(
        *skin->background, row.rect, (looksSelected ? colors.SelectedItemBackColor : colors.ItemBackColor).Get(state));

    SetCaption(*skin->name, CurrentSkin().GetNormalFont(), Name, CurrentStyle().Menu.ItemTextColor.Get(state));
    skin->name->SetPosition(row.rect.Position() + TextInset);

    SetCaption(*skin->description, CurrentSkin().GetSmallFont(), Desc,
        (looksSelected ? colors.SelectedItemTextColor : colors.ItemTextColor).Get(state));
    skin->description->SetPosition({row.rect.x + TextInset.x, row.rect.Center().y});
}

int LimitVideoNumber(double number)
{
    // Fits in an int of 32 bits, and the cut comes before the cast because casting a double beyond
    // the int's range is undefined. 720.9 gives 720, -3 gives 0 and 5e9 gives 1,000,000,000.
    constexpr double Largest = 1e9;
    // The comparison is also false for what is not a number.
    return number > 0 ? static_cast<int>(std::min(number, Largest)) : 0;
}

int FindVideoTemplate(const VideoTemplates& templates, StringRef name, int fallback)
{
    const auto found = std::ranges::find_if(templates, [&](const auto& item) { return item->Name == name; });
    return found == templates.end() ? fallback : static_cast<int>(found - templates.begin());
}

}

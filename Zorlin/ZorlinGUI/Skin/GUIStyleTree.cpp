// GUIStyle::Save and GUIStyle::Load: the style's exchange form.

#include "ZorlinGUI/Skin/GUIStyle.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Property/Value.h"
#include "ZorlinGUI/Skin/StyleValueReader.h"

namespace Zorlin::GUI {

using Property::Value;

namespace {

/// Calls `visit(groupName, keyName, member)` for every exchangeable value, in the order in which they are loaded.
template <typename Style, typename Visitor>
void forEachKey(Style& style, Visitor visit)
{
#define KEY(group, key) visit(#group, #key, style.group.key)
#define BUTTON_KEYS(group)                                                                                             \
    KEY(group, DefaultSize);                                                                                           \
    KEY(group, BackColor);                                                                                             \
    KEY(group, BorderColor);                                                                                           \
    KEY(group, TextColor);                                                                                             \
    KEY(group, Round);                                                                                                 \
    KEY(group, BorderWidth)

    KEY(Base, BackColor);
    KEY(Base, ForeColor);
    KEY(Base, BorderColor);
    KEY(Base, InputBackColor);
    KEY(Base, InputForeColor);
    KEY(Base, InputBorderColor);
    KEY(Base, ScrollBackColor);
    KEY(Base, ScrollKnobColor);
    KEY(Base, MainColor);
    KEY(Base, SubColor);
    KEY(Base, AccentColor);
    KEY(Base, ActiveColor);
    KEY(Base, ErrorColor);
    KEY(Base, ButtonHeight);
    KEY(Base, InputHeight);
    KEY(Base, LabelHeight);
    KEY(Base, ScrollWidth);
    KEY(Base, InputRound);

    KEY(FontSize, Normal);
    KEY(FontSize, Small);
    KEY(FontSize, Large);

    KEY(Window, BackColor);

    BUTTON_KEYS(PrimaryButton);
    BUTTON_KEYS(SecondaryButton);
    BUTTON_KEYS(CancelButton);
    BUTTON_KEYS(DangerButton);

    KEY(Label, DefaultHeight);
    KEY(Label, TextColor);

    KEY(CheckBox, DefaultHeight);
    KEY(CheckBox, TextColor);
    KEY(CheckBox, BoxBackColor);
    KEY(CheckBox, BoxBorderColor);
    KEY(CheckBox, BoxCheckColor);
    KEY(CheckBox, BoxRound);
    KEY(CheckBox, BoxSize);
    KEY(CheckBox, TextLeftMargin);

    KEY(TextBox, DefaultSize);
    KEY(TextBox, BackColor);
    KEY(TextBox, BorderColor);
    KEY(TextBox, TextColor);
    KEY(TextBox, SelectRangeColor);
    KEY(TextBox, Round);
    KEY(TextBox, BorderWidth);

    KEY(NumInput, DefaultSize);
    KEY(NumInput, BackColor);
    KEY(NumInput, BorderColor);
    KEY(NumInput, Round);
    KEY(NumInput, BorderWidth);

    KEY(Menu, PanelBackColor);
    KEY(Menu, PanelBorderColor);
    KEY(Menu, PanelBorderWidth);
    KEY(Menu, ItemBackColor);
    KEY(Menu, ItemTextColor);
    KEY(Menu, ItemShortcutTextColor);
    KEY(Menu, SeparatorColor);
    KEY(Menu, ItemHeight);
    KEY(Menu, SeparatorHeight);
    KEY(Menu, ItemIconAreaSize);
    KEY(Menu, ItemRightMargin);
    KEY(Menu, ItemRound);
    KEY(Menu, PanelMargin);
    KEY(Menu, BarBackColor);
    KEY(Menu, BarHeight);
    KEY(Menu, BarItemMargin);
    KEY(Menu, BarItemRound);
    KEY(Menu, BarItemBackColor);
    KEY(Menu, BarItemTextColor);
    KEY(Menu, ItemFontSize);

    KEY(ScrollBar, BackColor);
    KEY(ScrollBar, ButtonColor);
    KEY(ScrollBar, ButtonForeColor);
    KEY(ScrollBar, KnobColor);
    KEY(ScrollBar, DefaultWidth);
    KEY(ScrollBar, DefaultLength);
    KEY(ScrollBar, ButtonSize);
    KEY(ScrollBar, KnobSideMargin);
    KEY(ScrollBar, KnobRound);

    KEY(Slider, DefaultSize);
    KEY(Slider, BarColor);
    KEY(Slider, KnobColor);
    KEY(Slider, TextBoxBackColor);
    KEY(Slider, BarSideMargin);
    KEY(Slider, BarWidth);
    KEY(Slider, KnobSize);
    KEY(Slider, TextBoxWidth);
    KEY(Slider, TextBoxMargin);
    KEY(Slider, TextBoxBorderWidth);
    KEY(Slider, TextBoxRound);

    KEY(SelectBox, DefaultItemHeight);
    KEY(SelectBox, DefaultIconSize);
    KEY(SelectBox, DefaultBoxRound);
    KEY(SelectBox, FrameMargin);
    KEY(SelectBox, BackColor);
    KEY(SelectBox, BorderColor);
    KEY(SelectBox, ItemBackColor);
    KEY(SelectBox, ItemTextColor);
    KEY(SelectBox, SelectedItemBackColor);
    KEY(SelectBox, SelectedItemTextColor);
    KEY(SelectBox, DownMarkColor);

    KEY(Dock, SplitterFillColor);
    KEY(Dock, SplitterBorderColor);
    KEY(Dock, TabContainerBackColor);
    KEY(Dock, SplitterWidth);
    KEY(Dock, TabHeight);
    KEY(Dock, TabBackColor);
    KEY(Dock, TabBorderColor);
    KEY(Dock, TabForeColor);
    KEY(Dock, TabActiveBackColor);
    KEY(Dock, TabActiveBorderColor);
    KEY(Dock, TabActiveForeColor);
    KEY(Dock, TabBorderWidth);
    KEY(Dock, TabLabelSideMargin);

    KEY(LabelItemList, OuterMarign);
    KEY(LabelItemList, LabelItemMargin);
    KEY(LabelItemList, RowMargin);
    KEY(LabelItemList, ItemMargin);

#undef BUTTON_KEYS
#undef KEY
}

Value toValue(const auto& plainValue)
{
    return plainValue;
}

Value toValue(const Margin& margin)
{
    return Value::CreateArray({margin.top, margin.right, margin.bottom, margin.left});
}

Value toValue(const GUIColorSet& set)
{
    return Value::CreateObject(
        {{"Normal", set.Normal}, {"Hovered", set.Hovered}, {"Pressed", set.Pressed}, {"Disabled", set.Disabled}});
}

Value toValue(const FontSize& size)
{
    return Value::CreateObject({{"Pt", size.pt}, {"Dpi", size.dpi}});
}

}

Value GUIStyle::Save() const
{
    Value tree;
    forEachKey(*this, [&](StringRef group, StringRef key, const auto& member) { tree[group][key] = toValue(member); });
    return tree;
}

void GUIStyle::Load(const Value& tree)
{
    const StyleValueReader reader(tree["Base"]);
    forEachKey(*this, [&](StringRef group, StringRef key, auto& member) {
        if (const Value* groupValue = StyleValueReader::FindMember(tree, group)) {
            if (const Value* value = StyleValueReader::FindMember(*groupValue, key))
                reader.Read(*value, member);
        }
    });
}

}

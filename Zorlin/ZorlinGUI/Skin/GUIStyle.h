#pragma once

#include "ZorlinCore/Fonts/FontSize.h"
#include "ZorlinCore/Graphics/Geometry.h"
#include "ZorlinCore/Ptr.h"
#include "ZorlinGUI/Skin/GUIColorSet.h"

namespace Zorlin::Property {
class Value;
}

namespace Zorlin::GUI {

/// The look-and-feel values that every standard control is drawn from, grouped by control. Lengths are logical units.
/// An application derives its own style and overwrites values in its constructor.
///
/// Several groups share their name with a type, so inside a derived class write `Zorlin::FontSize` for the type.
class GUIStyle : public ReferenceCountableObject {
public:
    struct BaseGroup {
        GUIColorSet BackColor;
        GUIColorSet ForeColor;
        GUIColorSet BorderColor;
        GUIColorSet InputBackColor;
        GUIColorSet InputForeColor;
        GUIColorSet InputBorderColor;
        GUIColorSet ScrollBackColor;
        GUIColorSet ScrollKnobColor;
        GUIColorSet MainColor;
        GUIColorSet SubColor;
        GUIColorSet AccentColor;
        GUIColorSet ActiveColor;
        GUIColorSet ErrorColor;
        float ButtonHeight;
        float InputHeight;
        float LabelHeight;
        float ScrollWidth;
        float InputRound;
    };

    struct FontSizeGroup {
        Zorlin::FontSize Normal;
        Zorlin::FontSize Small;
        Zorlin::FontSize Large;
        Zorlin::FontSize Extra1; ///< Text of `Button4`.
        Zorlin::FontSize Extra2; ///< Text of `Button5`.
        Zorlin::FontSize Extra3; ///< Text of `Button6`.
    };

    struct WindowGroup {
        Color BackColor;
    };

    struct ButtonGroup {
        SizeF DefaultSize;
        GUIColorSet BackColor;
        GUIColorSet BorderColor;
        GUIColorSet TextColor; ///< Also tints the icon.
        float Round;
        float BorderWidth;
        Zorlin::Margin IconMargin;
    };

    struct LabelGroup {
        float DefaultHeight;
        GUIColorSet TextColor;
    };

    struct CheckGroup {
        float DefaultHeight;
        GUIColorSet TextColor;
        GUIColorSet BoxBackColor;
        GUIColorSet BoxBorderColor;
        GUIColorSet BoxCheckColor;
        GUIColorSet BoxCheckedBackColor;
        float BoxRound;
        float BoxSize;
        float TextLeftMargin;
        float BoxBorderWidth;
    };

    struct TextBoxGroup {
        SizeF DefaultSize;
        GUIColorSet BackColor;
        GUIColorSet BorderColor;
        GUIColorSet TextColor;
        GUIColorSet SelectRangeColor;
        GUIColorSet PlaceholderColor;
        float InnerMarginX;
        float InnerMarginY;
        float Round;
        float BorderWidth;
    };

    struct NumInputGroup {
        SizeF DefaultSize;
        GUIColorSet BackColor;
        GUIColorSet BorderColor;
        GUIColorSet SelectRangeColor;
        float Round;
        float BorderWidth;
        float UnitAreaWidth;
        GUIColorSet UnitTextColor;
    };

    struct MenuGroup {
        Color PanelBackColor;
        Color PanelBorderColor;
        float PanelBorderWidth;
        GUIColorSet ItemBackColor;
        GUIColorSet ItemTextColor;
        GUIColorSet ItemShortcutTextColor;
        Color SeparatorColor;
        float ItemHeight;
        float SeparatorHeight;
        float ItemIconAreaSize;
        float ItemRightMargin;
        float ItemRound;
        Zorlin::Margin PanelMargin;
        Color BarBackColor;
        float BarHeight;
        float BarItemMargin;
        float BarItemRound;
        float BarLeftMargin;
        Color BarLineColor;
        float BarLineWidth;
        float BarLogoLeft;
        GUIColorSet BarItemBackColor;
        GUIColorSet BarItemTextColor;
        Zorlin::FontSize ItemFontSize;
    };

    struct ScrollBarGroup {
        GUIColorSet BackColor;
        GUIColorSet ButtonColor;
        GUIColorSet ButtonForeColor;
        GUIColorSet KnobColor;
        float DefaultWidth;
        float DefaultLength;
        float ButtonSize;
        float KnobSideMargin;
        float KnobRound;
    };

    struct SliderGroup {
        SizeF DefaultSize;
        GUIColorSet BarColor;
        GUIColorSet KnobColor;
        GUIColorSet TextBoxBackColor;
        float BarSideMargin;
        float BarWidth;
        float KnobSize;
        float TextBoxWidth;
        float TextBoxMargin;
        float TextBoxBorderWidth;
        float TextBoxRound;
    };

    struct SelectBoxGroup {
        float DefaultItemHeight;
        SizeF DefaultIconSize;
        float DefaultBoxRound;
        float ItemIndent; ///< Width of the left column of a list that has one.
        Zorlin::Margin FrameMargin;
        GUIColorSet BackColor;
        GUIColorSet BorderColor;
        GUIColorSet ItemBackColor;
        GUIColorSet ItemTextColor;
        GUIColorSet SelectedItemBackColor;
        GUIColorSet SelectedItemTextColor;
        GUIColorSet DownMarkColor;
    };

    struct DockGroup {
        GUIColorSet SplitterFillColor;
        GUIColorSet SplitterBorderColor;
        GUIColorSet TabContainerBackColor;
        float SplitterWidth;
        float TabHeight;
        GUIColorSet TabBackColor;
        GUIColorSet TabBorderColor;
        GUIColorSet TabForeColor;
        GUIColorSet TabActiveBackColor;
        GUIColorSet TabActiveBorderColor;
        GUIColorSet TabActiveForeColor;
        float TabBorderWidth;
        float TabLabelSideMargin;
    };

    struct ProgressBarGroup {
        SizeF DefaultSize;
        GUIColorSet BackColor;
        GUIColorSet BorderColor;
        GUIColorSet BarColor;
        float Round;
        float BorderWidth;
        float BlockWidth; ///< Width of the block that runs through an indeterminate bar.
    };

    struct SeparatorGroup {
        SizeF DefaultSize;
        GUIColorSet TextColor;
        GUIColorSet LineColor;
        float LineGap;
        float LineLength; ///< Of the line in front of the text; 0 for none.
        float TrailLineGap;
        float LineWidth;
        float IconWidth;
        float IconHeight;
        float IconGap;
        Color IconColor;
    };

    struct LabelItemListGroup {
        Zorlin::Margin OuterMarign; ///< Spelled as in stored styles.
        float LabelItemMargin;
        float RowMargin;
        float ItemMargin;
    };

    struct DialogGroup {
        Zorlin::Margin Margin;
        float RowMargin;
        float Width;
    };

    GUIStyle();

    /// The exchangeable values as an object of groups. Not every value is exchangeable; see GUIStyleTree.cpp.
    virtual Property::Value Save() const;

    /// Assigns the values present in `tree` and leaves the others. A string names a member of the tree's "Base" group.
    /// Throws on a malformed value; what was assigned before it stays.
    virtual void Load(const Property::Value& tree);

    BaseGroup Base;
    FontSizeGroup FontSize;
    WindowGroup Window;
    ButtonGroup PrimaryButton;
    ButtonGroup SecondaryButton;
    ButtonGroup CancelButton;
    ButtonGroup DangerButton;
    ButtonGroup Button4;
    ButtonGroup Button5;
    ButtonGroup Button6;
    ButtonGroup IconButton;
    ButtonGroup TransparentIconButton;
    ButtonGroup ToggledIconButton;
    LabelGroup Label;
    CheckGroup CheckBox;
    CheckGroup RadioButton;
    TextBoxGroup TextBox;
    NumInputGroup NumInput;
    MenuGroup Menu;
    ScrollBarGroup ScrollBar;
    SliderGroup Slider;
    SelectBoxGroup SelectBox;
    DockGroup Dock;
    ProgressBarGroup ProgressBar;
    SeparatorGroup Separator;
    LabelItemListGroup LabelItemList;
    DialogGroup Dialog;
};

}

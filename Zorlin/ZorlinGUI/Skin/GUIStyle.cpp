#include "ZorlinGUI/Skin/GUIStyle.h"

namespace Zorlin::GUI {

namespace {

constexpr Color Background = Color::FromBytes(242, 236, 233);
constexpr Color Foreground = Color::FromBytes(63, 40, 26);
constexpr Color Border = Color::FromBytes(100, 59, 37);
constexpr Color Main = Color::FromBytes(167, 126, 94);
constexpr Color OrangeRed = Color::FromBytes(255, 69, 0);
constexpr Color Black = Color::Black();
constexpr Color White = Color::White();
constexpr Color Gray = Color::FromBytes(128, 128, 128);
constexpr Color DimGray = Color::FromBytes(105, 105, 105);
constexpr Color LightGray = Color::FromBytes(211, 211, 211);
constexpr Color Clear = Color::Transparent();

using Base = GUIStyle::BaseGroup;

Base makeBase()
{
    return {
        .BackColor = GUIColorSet::FromValueSteps(Background, -0.1f, -0.2f, -0.3f),
        .ForeColor = GUIColorSet::Uniform(Foreground),
        .BorderColor = GUIColorSet::Uniform(Border),
        .InputBackColor = GUIColorSet::FromValueSteps(Background, 0, 0, -0.05f),
        .InputForeColor = GUIColorSet::Uniform(Foreground),
        .InputBorderColor = GUIColorSet::Uniform(Border),
        .ScrollBackColor = GUIColorSet::Uniform(StepValue(Background, -0.1f)),
        .ScrollKnobColor = GUIColorSet::FromColor(Main),
        .MainColor = GUIColorSet::FromColor(Main),
        .SubColor = GUIColorSet::FromColor(Border),
        .AccentColor = GUIColorSet::FromColor(Main),
        .ActiveColor = GUIColorSet::Uniform(StepValue(Main, 0.2f)),
        .ErrorColor = GUIColorSet::FromColor(OrangeRed),
        .ButtonHeight = 32,
        .InputHeight = 32,
        .LabelHeight = 32,
        .ScrollWidth = 18,
        .InputRound = 6,
    };
}

GUIStyle::FontSizeGroup makeFontSizes()
{
    return {FontSize(10.5f), FontSize(9), FontSize(13), FontSize(16), FontSize(16), FontSize(16)};
}

GUIStyle::ButtonGroup makeTextButton(const Base& base, const GUIColorSet& backColor, float borderWidth = 0)
{
    return {
        .DefaultSize = {128, base.ButtonHeight},
        .BackColor = backColor,
        .BorderColor = base.MainColor,
        .TextColor = base.ForeColor,
        .Round = 16,
        .BorderWidth = borderWidth,
        .IconMargin = {},
    };
}

GUIStyle::ButtonGroup makeIconButton(const Base& base, const GUIColorSet& backColor)
{
    return {
        .DefaultSize = {base.ButtonHeight, base.ButtonHeight},
        .BackColor = backColor,
        .BorderColor = base.MainColor,
        .TextColor = base.ForeColor,
        .Round = 4,
        .BorderWidth = 2,
        .IconMargin = {4, 4, 4, 4},
    };
}

GUIStyle::CheckGroup makeCheck(const Base& base)
{
    return {
        .DefaultHeight = base.LabelHeight,
        .TextColor = base.ForeColor,
        .BoxBackColor = GUIColorSet::FromColor(Background),
        .BoxBorderColor = base.BorderColor,
        .BoxCheckColor = base.SubColor,
        .BoxCheckedBackColor = GUIColorSet::FromColor(Background),
        .BoxRound = 4,
        .BoxSize = 16,
        .TextLeftMargin = 5,
        .BoxBorderWidth = 1,
    };
}

GUIStyle::TextBoxGroup makeTextBox(const Base& base)
{
    return {
        .DefaultSize = {160, base.InputHeight},
        .BackColor = base.InputBackColor,
        .BorderColor = base.InputBorderColor,
        .TextColor = base.InputForeColor,
        .SelectRangeColor = base.ActiveColor,
        .PlaceholderColor = GUIColorSet::Uniform(Foreground.WithAlpha(0.4f)),
        .InnerMarginX = 5,
        .InnerMarginY = 3,
        .Round = base.InputRound,
        .BorderWidth = 1,
    };
}

GUIStyle::NumInputGroup makeNumInput(const Base& base)
{
    return {
        .DefaultSize = {160, base.InputHeight},
        .BackColor = base.InputBackColor,
        .BorderColor = base.InputBorderColor,
        .SelectRangeColor = base.ActiveColor,
        .Round = base.InputRound,
        .BorderWidth = 1,
        .UnitAreaWidth = base.InputHeight,
        .UnitTextColor = base.ForeColor,
    };
}

GUIStyle::MenuGroup makeMenu()
{
    return {
        .PanelBackColor = Background,
        .PanelBorderColor = Border,
        .PanelBorderWidth = 1,
        .ItemBackColor = GUIColorSet::FromValueSteps(Background, -0.15f, -0.2f, 0),
        .ItemTextColor = {Foreground, Foreground, Foreground, Gray},
        .ItemShortcutTextColor = GUIColorSet::Uniform(Gray),
        .SeparatorColor = DimGray,
        .ItemHeight = 32,
        .SeparatorHeight = 16,
        .ItemIconAreaSize = 32,
        .ItemRightMargin = 32,
        .ItemRound = 6,
        .PanelMargin = {8, 8, 8, 8},
        .BarBackColor = Border,
        .BarHeight = 32,
        .BarItemMargin = 16,
        .BarItemRound = 6,
        .BarLeftMargin = 0,
        .BarLineColor = Clear,
        .BarLineWidth = 0,
        .BarLogoLeft = 0,
        .BarItemBackColor = {Clear, {1, 1, 1, 0.3f}, StepValue(Border, -0.2f), Clear},
        .BarItemTextColor = {White, White, White, Gray},
        .ItemFontSize = FontSize(10.5f),
    };
}

GUIStyle::ScrollBarGroup makeScrollBar(const Base& base)
{
    return {
        .BackColor = base.ScrollBackColor,
        .ButtonColor = GUIColorSet::FromColor(base.ScrollBackColor.Normal),
        .ButtonForeColor = base.ForeColor,
        .KnobColor = base.ScrollKnobColor,
        .DefaultWidth = base.ScrollWidth,
        .DefaultLength = 256,
        .ButtonSize = 16,
        .KnobSideMargin = 3,
        .KnobRound = 6,
    };
}

GUIStyle::SliderGroup makeSlider(const Base& base)
{
    return {
        .DefaultSize = {256, base.InputHeight},
        .BarColor = GUIColorSet::Uniform(LightGray),
        .KnobColor = base.MainColor,
        .TextBoxBackColor = base.InputBackColor,
        .BarSideMargin = 2,
        .BarWidth = 2,
        .KnobSize = 12,
        .TextBoxWidth = 50,
        .TextBoxMargin = 8,
        .TextBoxBorderWidth = 1,
        .TextBoxRound = base.InputRound,
    };
}

GUIStyle::SelectBoxGroup makeSelectBox(const Base& base)
{
    return {
        .DefaultItemHeight = 24,
        .DefaultIconSize = {32, 32},
        .DefaultBoxRound = base.InputRound,
        .ItemIndent = 24,
        .FrameMargin = {4, 4, 4, 4},
        .BackColor = base.InputBackColor,
        .BorderColor = base.BorderColor,
        .ItemBackColor = GUIColorSet::FromColor(Background),
        .ItemTextColor = base.ForeColor,
        .SelectedItemBackColor = base.ActiveColor,
        .SelectedItemTextColor = base.ForeColor,
        .DownMarkColor = GUIColorSet::Uniform(Gray),
    };
}

GUIStyle::DockGroup makeDock(const Base& base)
{
    const auto tabBorder = GUIColorSet::Uniform(StepValue(Border, -0.2f));
    return {
        .SplitterFillColor = base.SubColor,
        .SplitterBorderColor = base.SubColor,
        .TabContainerBackColor = base.SubColor,
        .SplitterWidth = 8,
        .TabHeight = 32,
        .TabBackColor = GUIColorSet::FromColor(StepValue(Border, 0.05f)),
        .TabBorderColor = tabBorder,
        .TabForeColor = GUIColorSet::Uniform(White),
        .TabActiveBackColor = GUIColorSet::FromColor(StepValue(Border, 0.2f)),
        .TabActiveBorderColor = tabBorder,
        .TabActiveForeColor = GUIColorSet::Uniform(White),
        .TabBorderWidth = 1,
        .TabLabelSideMargin = 16,
    };
}

GUIStyle::ProgressBarGroup makeProgressBar(const Base& base)
{
    return {
        .DefaultSize = {256, base.ButtonHeight},
        .BackColor = base.InputBackColor,
        .BorderColor = base.InputBorderColor,
        .BarColor = base.MainColor,
        .Round = 4,
        .BorderWidth = 1,
        .BlockWidth = 64,
    };
}

GUIStyle::SeparatorGroup makeSeparator(const Base& base)
{
    return {
        .DefaultSize = {64, base.LabelHeight},
        .TextColor = base.ForeColor,
        .LineColor = base.ForeColor,
        .LineGap = 8,
        .LineLength = 16,
        .TrailLineGap = 8,
        .LineWidth = 1,
        .IconWidth = 24,
        .IconHeight = 24,
        .IconGap = 8,
        .IconColor = White,
    };
}

}

GUIStyle::GUIStyle()
    : Base(makeBase())
    , FontSize(makeFontSizes())
    , Window{Background}
    , PrimaryButton(makeTextButton(Base, Base.MainColor))
    , SecondaryButton(makeTextButton(Base, Base.BackColor, 2))
    , CancelButton(makeTextButton(Base, Base.MainColor.ToGrayscale()))
    , DangerButton(makeTextButton(Base, Base.ErrorColor))
    , Button4(PrimaryButton)
    , Button5(PrimaryButton)
    , Button6(PrimaryButton)
    , IconButton(makeIconButton(Base, Base.BackColor))
    , TransparentIconButton(IconButton)
    , ToggledIconButton(makeIconButton(Base, Base.MainColor))
    , Label{Base.LabelHeight, Base.ForeColor}
    , CheckBox(makeCheck(Base))
    , RadioButton(CheckBox)
    , TextBox(makeTextBox(Base))
    , NumInput(makeNumInput(Base))
    , Menu(makeMenu())
    , ScrollBar(makeScrollBar(Base))
    , Slider(makeSlider(Base))
    , SelectBox(makeSelectBox(Base))
    , Dock(makeDock(Base))
    , ProgressBar(makeProgressBar(Base))
    , Separator(makeSeparator(Base))
    , LabelItemList{.OuterMarign = {48, 48, 16, 48}, .LabelItemMargin = 32, .RowMargin = 32, .ItemMargin = 16}
    , Dialog{.Margin = {24, 32, 0, 32}, .RowMargin = 24, .Width = 320}
{
    CancelButton.BorderColor = CancelButton.BackColor;
    CancelButton.TextColor = GUIColorSet::Uniform(Black);
    DangerButton.TextColor = GUIColorSet::Uniform(Black);
    TransparentIconButton.BackColor.Normal = Clear;
}

}

/*
 * Fills in the colours, sizes and margins of the framework's style and of the product's own views.
 * The constructor does it in steps, one for each group of controls, starting from a small palette
 * of named colours. Later steps copy values out of Base and out of groups filled before them, so
 * their order matters, and changing Base afterwards does not reach the copies. Views get at the
 * product's own fields through GetQuillonGUIStyle, which works once this style is the current one.
 */
#include "QuillonLib/Style/QuillonGUIStyle.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinGUI/Skin/CurrentSkin.h"

namespace Quillon {

using namespace Zorlin;
using GUI::GUIColorSet;
using GUI::StepValue;

namespace {

// The level is a byte value from 0, black, to 255, white.
constexpr Color grey(int level)
{
    return Color::FromBytes(level, level, level);
}

constexpr Color White = Color::White();
constexpr Color Clear = Color::Transparent();
// Translucent black darkens whatever lies beneath it by a tenth, so white 255 comes out at about
// 230.
constexpr Color HoverShade = Color::Black().WithAlpha(0.1f);
constexpr Color Ink = Color::FromBytes(130, 130, 140);
constexpr Color DarkInk = grey(85);
constexpr Color MainGrey = grey(128);
constexpr Color KnobGrey = grey(150);
constexpr Color FrameGrey = Color::FromBytes(190, 190, 200);
constexpr Color InputFrameGrey = grey(192);
constexpr Color DisabledGrey = grey(210);
constexpr Color BackgroundGrey = grey(245);
constexpr Color Accent = Color::FromBytes(202, 70, 26);

/// The same colour in every state but the disabled one.
constexpr GUIColorSet steady(const Color& enabled, const Color& disabled)
{
    // The disabled colour comes last in a colour set; the first two places are the normal and the
    // hovered state.
    return {enabled, enabled, enabled, disabled};
}

// The usual set for text and symbols, which therefore do not react to the mouse and only fade when
// disabled.
constexpr GUIColorSet InkColors = steady(Ink, DisabledGrey);

}

QuillonGUIStyle::QuillonGUIStyle()
{
    // Must run first, since the steps below copy colours and sizes from Base. Likewise
    // setTextButtons has to precede setDocking, which takes its hover colours from PrimaryButton.
    setBase();
    setTextButtons();
    setIconButtons();
    setLabelsAndChecks();
    setTextEntries();
    setMenus();
    setBars();
    setLists();
    setDocking();
    setViews();
}

void QuillonGUIStyle::setBase()
{
    // The numbers after the colour are steps away from it, one for each of the other three states
    // in the order of a colour set.
    Base.BackColor = GUIColorSet::FromValueSteps(White, -0.1f, -0.2f, -0.3f);
    Base.ForeColor = Base.InputForeColor = InkColors;
    Base.BorderColor = GUIColorSet::Uniform(FrameGrey);
    Base.InputBackColor = GUIColorSet::FromValueSteps(White, 0, 0, -0.05f);
    Base.InputBorderColor = GUIColorSet::Uniform(InputFrameGrey);
    Base.ScrollBackColor = GUIColorSet::Uniform(White);
    Base.ScrollKnobColor = GUIColorSet::FromColor(KnobGrey);
    Base.MainColor = Base.AccentColor = GUIColorSet::FromColor(MainGrey);
    Base.SubColor = GUIColorSet::FromColor(Ink);
    // Copied later to the text selection and to the selected row of a SelectBox. At 0.4 alpha the
    // grey of 128 comes out at about 204 over white.
    Base.ActiveColor = GUIColorSet::Uniform(MainGrey.WithAlpha(0.4f));
    Base.InputHeight = 30;
    Base.LabelHeight = 16;
    Base.ScrollWidth = 10;

    // Within this class FontSize means the member, so the type of that name needs its namespace.
    FontSize.Normal = FontSize.Extra2 = Zorlin::FontSize(9);
    FontSize.Small = Zorlin::FontSize(8);
    FontSize.Large = Zorlin::FontSize(10.5f);
    FontSize.Extra1 = Zorlin::FontSize(14.25f);

    Window.BackColor = White;
}

void QuillonGUIStyle::setTextButtons()
{
    // Sets what these five have in common; the lines below then override single entries.
    // SecondaryButton is left out because it takes a border and text of its own.
    for (ButtonGroup* button : {&PrimaryButton, &CancelButton, &DangerButton, &Button4, &Button5}) {
        button->BorderColor = Base.MainColor;
        button->TextColor = GUIColorSet::Uniform(White);
    }
    for (ButtonGroup* button : {&PrimaryButton, &Button4}) {
        button->BackColor = GUIColorSet::FromValueSteps(Ink, 0.1f, -0.1f, 0.2f);
        // Replaces just the disabled entry of the white set from the loop above, so this has to
        // come after it.
        button->TextColor.Disabled = grey(230);
    }
    for (ButtonGroup* button : {&DangerButton, &Button4}) {
        button->DefaultSize = {300, 56};
        // Half the height of 56, which makes the ends of the button full semicircles.
        button->Round = 28;
    }
    // The same set as its border, so the border does not stand out in any state.
    CancelButton.BackColor = Base.MainColor;
    DangerButton.BackColor = Base.SubColor;

    SecondaryButton.BackColor = GUIColorSet::FromValueSteps(grey(253), -0.1f, -0.2f, -0.1f);
    SecondaryButton.BorderColor = GUIColorSet::FromValueSteps(MainGrey, 0.2f, -0.2f, 0.3f);
    // The disabled text is a step darker than the usual disabled grey, as this button's background
    // is nearly white.
    SecondaryButton.TextColor = steady(Ink, StepValue(DisabledGrey, -0.1f));
    SecondaryButton.BorderWidth = 1;

    Button5.DefaultSize = {24, 24};
    Button5.BackColor = GUIColorSet::FromColor(Accent);
    Button5.Round = 4;
    // The border keeps the grey of Base.MainColor from the first loop, around the accent colour.
    Button5.BorderWidth = 2;
}

void QuillonGUIStyle::setIconButtons()
{
    for (ButtonGroup* button : {&IconButton, &TransparentIconButton, &ToggledIconButton}) {
        button->DefaultSize = {24, 24};
        // The disabled background equals the normal one, so a disabled icon button shows its state
        // by the icon colour alone.
        button->BackColor = {BackgroundGrey, DisabledGrey, StepValue(DisabledGrey, -0.1f), BackgroundGrey};
        button->BorderColor = Base.MainColor;
        button->TextColor = InkColors;
        button->IconMargin = {};
    }
    // Only the normal state is see-through. The hovered background from the loop still appears,
    // which marks the button under the mouse.
    TransparentIconButton.BackColor.Normal = Clear;
    // Replaces both sets from the loop, so the icon stays white even when disabled.
    ToggledIconButton.BackColor = GUIColorSet::FromColor(Accent);
    ToggledIconButton.TextColor = GUIColorSet::Uniform(White);
}

void QuillonGUIStyle::setLabelsAndChecks()
{
    Label.DefaultHeight = Base.LabelHeight;
    Label.TextColor = InkColors;

    for (CheckGroup* check : {&CheckBox, &RadioButton}) {
        check->TextColor = check->BoxBorderColor = InkColors;
        // The third state has zero alpha and lets the surface behind the box show through.
        check->BoxBackColor = {White, DisabledGrey, BackgroundGrey.WithAlpha(0), BackgroundGrey};
        check->BoxBorderWidth = 2;
    }
    CheckBox.BoxCheckColor = steady(White, DisabledGrey);
    // A checked box is filled with ink under a white mark; when disabled it turns to a light fill
    // under a grey mark.
    CheckBox.BoxCheckedBackColor = steady(Ink, BackgroundGrey);
    RadioButton.BoxCheckColor = InkColors;
    // A checked radio button keeps its unchecked background and shows its state by the mark alone.
    // It reads BoxBackColor, so it must follow the loop that sets it.
    RadioButton.BoxCheckedBackColor = RadioButton.BoxBackColor;

    Separator.DefaultSize = {64, 24};
    Separator.TextColor = InkColors;
    Separator.LineColor = GUIColorSet::Uniform(MainGrey);
    Separator.LineGap = Separator.LineLength = Separator.LineWidth = 0;
    Separator.IconColor = Ink;
}

void QuillonGUIStyle::setTextEntries()
{
    // The height comes from Base.InputHeight, 30, which keeps text boxes and number inputs level
    // when they stand side by side.
    TextBox.DefaultSize = NumInput.DefaultSize = {160, Base.InputHeight};
    TextBox.BackColor = NumInput.BackColor = Base.InputBackColor;
    TextBox.BorderColor = NumInput.BorderColor = Base.InputBorderColor;
    TextBox.SelectRangeColor = NumInput.SelectRangeColor = Base.ActiveColor;
    TextBox.TextColor = NumInput.UnitTextColor = InkColors;
    // The same inks as the entered text but at 0.8 alpha, so a placeholder looks a little fainter
    // than real input.
    TextBox.PlaceholderColor = steady(Ink.WithAlpha(0.8f), DisabledGrey.WithAlpha(0.8f));
    TextBox.InnerMarginY = 6;
    NumInput.UnitAreaWidth = 20;
}

void QuillonGUIStyle::setMenus()
{
    Menu.PanelBackColor = Menu.BarBackColor = White;
    Menu.PanelBorderColor = InputFrameGrey;
    Menu.ItemBackColor = GUIColorSet::FromValueSteps(White, -0.15f, -0.2f, 0);
    // The text darkens from the usual ink to DarkInk in the normal and hovered states, and returns
    // to ink in the third.
    Menu.ItemTextColor = Menu.BarItemTextColor = {DarkInk, DarkInk, Ink, DisabledGrey};
    Menu.BarLineColor = grey(235);
    Menu.BarLineWidth = 1;
    Menu.BarLogoLeft = 16;
    // Clear where the item is normal or disabled, so the bar's own background shows there.
    Menu.BarItemBackColor = {Clear, HoverShade, InputFrameGrey, Clear};
    Menu.ItemFontSize = Zorlin::FontSize(10);
}

void QuillonGUIStyle::setBars()
{
    ScrollBar.BackColor = Base.ScrollBackColor;
    ScrollBar.ButtonColor = GUIColorSet::FromColor(White);
    ScrollBar.ButtonForeColor = InkColors;
    ScrollBar.KnobColor = Base.ScrollKnobColor;
    ScrollBar.DefaultWidth = Base.ScrollWidth;
    // Leaves the buttons no room, so the knob has the whole length of the bar.
    ScrollBar.ButtonSize = 0;
    ScrollBar.KnobSideMargin = 2;

    // Shared by the bar and by the disabled knob, so that a disabled knob recedes into its track.
    constexpr Color track = grey(226);
    Slider.DefaultSize = {256, 22};
    Slider.BarColor = {track, StepValue(track, -0.15f), grey(175), StepValue(track, -0.3f).WithAlpha(0.4f)};
    Slider.KnobColor = {Ink, StepValue(Ink, 0.2f), StepValue(Ink, -0.2f), track};
    Slider.TextBoxBackColor = Base.InputBackColor;
    Slider.BarSideMargin = 0;
    Slider.KnobSize = 14;
    Slider.TextBoxWidth = 30;
    Slider.TextBoxBorderWidth = 0;

    ProgressBar.BackColor = Base.InputBackColor;
    ProgressBar.BorderColor = Base.InputBorderColor;
    // A step of 0 keeps the bar's grey unchanged in the hovered and disabled states.
    ProgressBar.BarColor = GUIColorSet::FromValueSteps(MainGrey, 0, -0.2f, 0);
}

void QuillonGUIStyle::setLists()
{
    SelectBox.DefaultItemHeight = 22;
    SelectBox.FrameMargin = {4, 0, 4, 4};
    SelectBox.BackColor = Base.InputBackColor;
    SelectBox.BorderColor = Base.BorderColor;
    SelectBox.ItemBackColor = GUIColorSet::FromColor(White);
    SelectBox.ItemTextColor = SelectBox.SelectedItemTextColor = InkColors;
    SelectBox.SelectedItemBackColor = Base.ActiveColor;

    // The last row brings its own margin, which the bottom margins allow for.
    LabelItemList.RowMargin = 10;
    LabelItemList.LabelItemMargin = LabelItemList.ItemMargin = 8;
    // The third value is the bottom margin. A gap of 20 becomes 10 there, and the last row's own
    // margin of 10 makes up the rest. RowMargin must be set before this is called, and a gap below
    // 10 would give a negative margin.
    const auto around = [this](float gap) { return Margin{gap, gap, gap - LabelItemList.RowMargin, gap}; };
    LabelItemList.OuterMarign = around(PanelPadding);
    ItemListMargin = around(2 * PanelPadding);
}

void QuillonGUIStyle::setDocking()
{
    // The splitter lights up in the accent colour under the mouse, and its fill and border change
    // together, so it looks like one solid bar.
    Dock.SplitterFillColor = Dock.SplitterBorderColor = {grey(199), Accent, StepValue(Accent, -0.1f), grey(199)};
    Dock.SplitterWidth = 3;
    Dock.TabContainerBackColor = Dock.TabActiveForeColor = GUIColorSet::FromColor(White);
    Dock.TabHeight = 35;
    Dock.TabBackColor = GUIColorSet::FromColor(BackgroundGrey);
    Dock.TabBorderColor = Dock.TabActiveBorderColor = GUIColorSet::Uniform(Clear);
    Dock.TabForeColor = GUIColorSet::Uniform(Ink);
    Dock.TabActiveBackColor = Base.SubColor;
    // The derived colours of a hovered active tab are two greys that can hardly be told apart.
    Dock.TabActiveBackColor.Hovered = PrimaryButton.BackColor.Hovered;
    // The text follows the background, so a hovered active tab matches a hovered primary button
    // and stays readable.
    Dock.TabActiveForeColor.Hovered = PrimaryButton.TextColor.Hovered;
    Dock.TabLabelSideMargin = 15;
}

void QuillonGUIStyle::setViews()
{
    EmphasisColor = Accent;
    SubTextColor = DarkInk;

    SlideItemColor = GUIColorSet::Uniform(DarkInk);
    // One less than Accent in each channel and written out separately, so a change of Accent does
    // not reach it.
    SlideItemAccentColor = GUIColorSet::Uniform(Color::FromBytes(201, 69, 25));
    // Dark enough for the white slide text: a white slide beneath comes out at a grey of about 90.
    SlideOverlayColor = grey(20).WithAlpha(0.7f);
    SlideTextColor = White;
    SlidePalette = {Color::FromBytes(230, 120, 90), Color::FromBytes(180, 130, 80), Color::FromBytes(235, 195, 30),
        Color::FromBytes(145, 175, 40), Color::FromBytes(100, 150, 180), Color::FromBytes(190, 110, 160)};

    ScriptLineColor = Color::FromBytes(80, 80, 90);
    ScriptHighlightColor = Color::FromBytes(255, 255, 0);
    ScriptMarkColor = Color::FromBytes(255, 221, 0);

    // Tinted only while hovered; otherwise the surface behind shows through.
    SelectorBackColor = {Clear, HoverShade, Clear, Clear};
    SelectorFrameColor = Base.BorderColor;
    TokenColor = InkColors;
}

const QuillonGUIStyle* GetQuillonGUIStyle()
{
    // A cast of the pointer gives null for a style of another type, where a cast of the reference
    // would throw std::bad_cast. The product's skin must therefore be in place first, as
    // CreateGUIManager arranges.
    const auto* style = dynamic_cast<const QuillonGUIStyle*>(&GUI::CurrentStyle());
    if (!style)
        ZORLIN_THROW(InvalidOperationException("GUIStyle is not QuillonGUIStyle"));
    // Never null. The caller does not own the style and must not keep the pointer beyond its life.
    return style;
}

}

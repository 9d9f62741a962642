/*
 * Checks how widgets are turned into drawing elements and how those follow state, style and input.
 * Some tests build the elements without a window and inspect rectangles, brushes and visibility;
 * others show the widget and use the mouse, the keyboard and captured pixels. Expected colours
 * come from the current style, so a changed palette does not break them. The last test covers the
 * cache that reuses elements within a group.
 */
#include "Tests/Support/Basics/ExpectFailure.h"
#include "Tests/Support/Gui/GuiTest.h"
#include "ZorlinCore/Graphics/ElementCache.h"
#include "ZorlinGUI/Controls/Button.h"
#include "ZorlinGUI/Controls/CheckBox.h"
#include "ZorlinGUI/Controls/ColoredLabel.h"
#include "ZorlinGUI/Controls/MenuButton.h"
#include "ZorlinGUI/Controls/ProgressBar.h"
#include "ZorlinGUI/Controls/RadioButton.h"
#include "ZorlinGUI/Controls/Separator.h"
#include "ZorlinGUI/Skin/CurrentSkin.h"
#include "ZorlinGUI/Skin/Figures.h"
#include "ZorlinGUI/Skin/SkinElements.h"

namespace {

using namespace Zorlin;
using namespace Zorlin::GUI;

using SkinTest = Testing::GuiTest;

template <typename Record>
Record& Built(Widget& widget)
{
    widget.RebuildSkinElements();
    return *FindSkinElem<Record>(widget);
}

TEST_F(SkinTest, IconKeepsItsProportionsAndToggledLook)
{
    const auto button = MakePtr<Button>(Button::Style::FramedIcon);
    const auto& elements = Built<ButtonSkinElem>(*button);
    EXPECT_FALSE(elements.icon->IsVisible());

    button->SetIcon(MakePtr<DrawableBitmap>(MakePtr<Bitmap32>(SizeI{48, 24})));
    // The icon is scaled to fit 24 by 24 and centred at 16,16: 48x24 is halved to 24x12, which
    // leaves 4 at the left and 10 at the top.
    EXPECT_EQ(elements.icon->GetRect(), (RectF{4, 10, 24, 12}));
    button->SetIcon(MakePtr<DrawableBitmap>(MakePtr<Bitmap32>(SizeI{24, 48})));
    EXPECT_EQ(elements.icon->GetRect(), (RectF{10, 4, 12, 24}));

    button->SetToggled(true);
    EXPECT_EQ(elements.background->GetFillBrush(), CurrentStyle().ToggledIconButton.BackColor.Normal);
    button->SetStyle(Button::Style::Secondary);
    // The button is still toggled, but the toggled look belongs to the icon style and must not
    // carry over.
    EXPECT_EQ(elements.background->GetFillBrush(), CurrentStyle().SecondaryButton.BackColor.Normal);
}

TEST_F(SkinTest, ButtonFollowsThePointerAndEnter)
{
    const auto button = MakePtr<Button>(Button::Style::Primary, "OK");
    int clicks = 0;
    button->Click += [&](const MouseEventArg&) { ++clicks; };
    ShowInWindow(button, {200, 100});
    const GUIColorSet& colors = CurrentStyle().PrimaryButton.BackColor;
    const auto shownColor = [&] { return GetPixel(*button, {30, 50}); };

    MoveMouse(CenterOf(*button));
    EXPECT_EQ(shownColor(), colors.Hovered.ToPixel());
    PressButton();
    EXPECT_EQ(shownColor(), colors.Pressed.ToPixel());
    ReleaseButton();
    PressKeys("Enter");
    // One click from releasing the mouse over the button, one from Enter.
    EXPECT_EQ(clicks, 2);
    // Enter may show the button pressed for a moment; this must be over before it is disabled.
    EXPECT_TRUE(PumpUntil([&] { return !button->IsPressed(); }));

    button->SetEnable(false);
    Settle();
    EXPECT_EQ(shownColor(), colors.Disabled.ToPixel());
}

TEST_F(SkinTest, CheckBoxTogglesOnAnyButtonAndOnEnter)
{
    const auto checkBox = MakePtr<CheckBox>("Check");
    std::vector<bool> states;
    checkBox->CheckedChanged += [&] { states.push_back(checkBox->IsChecked()); };
    ShowInWindow(checkBox);

    Click(*checkBox);
    Click(*checkBox, Testing::MouseButton::Right);
    PressKeys("Space");
    PressKeys("Enter");
    checkBox->SetChecked(true);
    // Left click, right click and Enter give the three changes. Space does nothing, and setting a
    // state that already holds raises no event.
    EXPECT_EQ(states, (std::vector{true, false, true}));
    EXPECT_TRUE(FindSkinElem<CheckBoxSkinElem>(*checkBox)->checkMarkGroup->IsVisible());
}

TEST_F(SkinTest, RadioButtonsExcludeOnlyTheirOwnGroup)
{
    const auto parent = MakePtr<Widget>();
    std::string changes;
    const auto add = [&](const char* name, int group) {
        auto button = parent->AddNewChild<RadioButton>(name, name);
        button->SetGroup(group);
        // The name is copied as a pointer to a literal, since the handler outlives this call.
        button->CheckedChanged += [&changes, name] { changes += name; };
        return button;
    };
    const auto a = add("a", 0);
    const auto b = add("b", 0);
    const auto other = add("x", 1);
    for (const auto& button : {other, a, b, b})
        button->SetChecked(true);
    // Checking b first unchecks a, which reports itself again, and then b reports. Checking b a
    // second time is silent, and x in the other group stays untouched.
    EXPECT_EQ(changes, "xaab");
    EXPECT_FALSE(a->IsChecked());
    EXPECT_TRUE(other->IsChecked());
}

TEST_F(SkinTest, LabelTakesTheSizeOfItsLines)
{
    const auto label = MakePtr<ColoredLabel>("one");
    const float lineWidth = label->GetWidth();
    label->SetText("one\r\none\r\none");
    // A carriage return with a line feed counts as one break, so there are three lines, as wide as
    // one.
    EXPECT_EQ(label->GetSize(), (SizeF{lineWidth, 3 * CurrentSkin().GetNormalFont()->GetLineHeight()}));

    label->SetAutoSize(false);
    label->SetText("something longer");
    EXPECT_EQ(label->GetWidth(), lineWidth);

    label->SetColor({1, 0, 0});
    EXPECT_EQ(Built<LabelSkinElem>(*label).text->GetFillBrush(), (Color{1, 0, 0}));
}

TEST_F(SkinTest, ProgressBarFillsOrRunsABlock)
{
    const auto bar = MakePtr<ProgressBar>();
    // Values are clamped to 0 to 1 and scaled to a width of 256: 0.25 gives 64, and 1.5 gives 256.
    for (const auto& [value, width] : {std::pair{-0.2, 0.0f}, {0.25, 64.0f}, {1.5, 256.0f}}) {
        bar->SetValue(value);
        EXPECT_EQ(bar->GetFilledPart().width, width);
    }

    // However often the style is switched, one animation runs.
    bar->SetValue(0);
    using enum ProgressBar::Style;
    for (const auto style : {Indeterminate, Determinate, Indeterminate})
        bar->SetBarStyle(style);
    for (int tick = 0; tick < 50; ++tick)
        bar->UpdateAnimations(0);
    // The position depends on the number of ticks, as the time passed in is always 0. A second
    // animation left over from switching would move the block twice per tick.
    EXPECT_EQ(bar->GetFilledPart(), (RectF{96, 0, 64, 32}));
}

TEST_F(SkinTest, SeparatorDropsItsRuleWhenTheTextFillsIt)
{
    const auto separator = MakePtr<Separator>("Short");
    const auto& elements = Built<SeparatorSkinElem>(*separator);
    EXPECT_TRUE(elements.trailLine->IsVisible());
    separator->SetText("A heading that is wider than the separator");
    EXPECT_FALSE(elements.trailLine->IsVisible());
}

TEST_F(SkinTest, WithoutAStyleThereAreNoFonts)
{
    // Without a style, sizes fall back to 0, while measuring text fails because it needs a font.
    GUISkin skin(nullptr);
    EXPECT_EQ(skin.GetSecondaryButtonHeight(), 0);
    EXPECT_FAILURE(skin.MeasureMenuButton(MenuButton(nullptr)), InvalidOperationException, "font is not set");
}

TEST(ElementCache, ReusesItsElementsAndTakesThemAlong)
{
    const auto group = MakePtr<GroupElement>();
    {
        // The inner block ends the cache's life before the group's, so the last check can see that
        // it removed its elements.
        GroupElement::ElementCache<RectElement> cache(group, [](const auto& rect) { rect->SetCornerRadius(3); });
        cache.Resize(3);
        // Shrinking keeps the third element for reuse, so the group still has three children and
        // At(2) stays valid.
        cache.Resize(2);
        cache.Show(1);
        // An index past the end is ignored here, whereas At throws. ApplyVisibility then hides
        // what was not shown, such as element 0.
        cache.Show(5);
        cache.ApplyVisibility();
        ASSERT_EQ(group->GetChildren().size(), 3u);
        EXPECT_FALSE(cache.At(0)->IsVisible());
        EXPECT_TRUE(cache.At(1)->IsVisible());
        EXPECT_EQ(cache.At(2)->GetCornerRadius(), 3);
        EXPECT_FAILURE(cache.At(3), OutOfRangeException, "Element cache");
    }
    EXPECT_TRUE(group->GetChildren().empty());
}

}

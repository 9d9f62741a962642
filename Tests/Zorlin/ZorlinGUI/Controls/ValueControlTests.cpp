/*
 * Checks the controls that hold a number: scroll bar, slider and number input. Most tests show one
 * control through the fixture, which records its begin, change and end events as a short string
 * that a test takes and compares after each action. Values are set by code, mouse, wheel, keys or
 * typed text, and are expected to stay in range and be reported within one begin and end pair. Two
 * tests use a control without a window, for its geometry or its key handling alone.
 */
#include "Tests/Support/Gui/GuiTest.h"
#include "ZorlinGUI/Controls/ScrollBar.h"
#include "ZorlinGUI/Controls/Slider.h"
#include "ZorlinGUI/Native/Clipboard.h"
#include "ZorlinGUI/Native/VirtualKey.h"

#include <cfloat>

namespace {

using namespace Zorlin;
using namespace Zorlin::GUI;

class ValueControlTest : public Testing::GuiTest {
protected:
    /// Shows the control at its own size, and notes its events as "(" for begin, "c" for changed and ")" for end.
    template <typename Control, typename... Arguments>
    Ptr<Control> open(Arguments... arguments)
    {
        const auto content = MakePtr<Widget>();
        auto control = content->AddNewChild<Control>("control", arguments...);
        control->SetPosition({40, 40});
        control->BeginValueChange += [this] { m_events += '('; };
        // Consecutive changes are noted as one "c", so the result does not depend on how many
        // mouse moves a drag is made of.
        control->ValueChanged += [this] { m_events += m_events.ends_with('c') ? "" : "c"; };
        control->EndValueChange += [this] { m_events += ')'; };
        ShowInWindow(content);
        return control;
    }

    // Empties the record as well, so the next check sees only the events that come after it.
    std::string takeEvents() { return std::exchange(m_events, {}); }

    // Clears the field before typing, and commits with Enter. An empty text therefore commits an
    // empty field.
    void enter(NumInput& input, StringRef text)
    {
        input.Focus();
        PressKeys("Ctrl+A");
        PressKeys("Back");
        Type(text);
        PressKeys("Enter");
    }

private:
    std::string m_events;
};

TEST_F(ValueControlTest, ValueStaysWithinItsRange)
{
    const auto bar = open<ScrollBar>();
    bar->SetValue(150);
    EXPECT_EQ(bar->GetValue(), 100);
    EXPECT_EQ(takeEvents(), "(c)");
    // Neither the value it already has nor a NaN counts as a change, so not even a begin and end
    // pair is raised.
    bar->SetValue(100);
    bar->SetValue(std::nanf(""));
    EXPECT_EQ(takeEvents(), "");
    // Lowering the maximum below the value moves the value along, and this is reported like any
    // other change.
    bar->SetMaximum(50);
    EXPECT_EQ(bar->GetValue(), 50);
    EXPECT_EQ(takeEvents(), "(c)");
}

TEST_F(ValueControlTest, ScrollBarStepsPagesAndDrags)
{
    const auto bar = open<ScrollBar>();
    MoveMouse(At(*bar, bar->GetUpButtonRect().Center()));
    PressButton();
    EXPECT_EQ(bar->GetValue(), 0) << "buttons act on release";
    ReleaseButton();
    EXPECT_EQ(bar->GetValue(), 1);
    // The knob is still near the start, so a click in the middle lands on the track and adds a
    // page of 10: 1 + 10 = 11. The Up key and two wheel steps then take off 3 together.
    Click(*bar);
    EXPECT_EQ(bar->GetValue(), 11);
    PressKeys("Up");
    TurnWheel(CenterOf(*bar), 2);
    EXPECT_EQ(bar->GetValue(), 8);

    takeEvents();
    // Dragging stops at 90, one page short of the 100 that SetValue can reach.
    Drag(At(*bar, bar->GetKnobRect(8).Center()), At(*bar, {60, 400}));
    EXPECT_EQ(bar->GetValue(), 90);
    EXPECT_EQ(takeEvents(), "(c)");
}

TEST_F(ValueControlTest, ScrollBarWithoutRangeHasAFullKnob)
{
    const auto bar = MakePtr<ScrollBar>(true);
    // A range of 5 is shorter than a page and one of 0 has no length to divide by. Both give the
    // same full knob.
    for (const float maximum : {5.0f, 0.0f}) {
        bar->SetMaximum(maximum);
        EXPECT_EQ(bar->GetKnobRect(0), (RectF{16, 3, 224, 12}));
    }
}

TEST_F(ValueControlTest, NumInputCommitsWithinItsRange)
{
    const auto input = open<NumInput>();
    input->SetMinimum(-20);
    input->SetMaximum(100);
    const NumInputArea& area = input->GetArea();
    const std::pair<const char*, const char*> cases[] = {{"+12.5", "12.50"}, {"-35", "-20.00"}, {"150", "100.00"}};
    for (const auto& [typed, shown] : cases) {
        enter(*input, typed);
        // Enter leaves the whole text selected, in its final form with two decimals.
        EXPECT_EQ(area.GetSelectedText(), shown);
        EXPECT_EQ(input->GetValue(), std::stof(shown));
    }

    PressKeys("Up");
    EXPECT_EQ(area.GetFieldText(0), "100.00");
    // From "100.00" to "99.00" the text shrinks from six characters to five, and the caret must
    // not stay behind its end.
    PressKeys("Down");
    EXPECT_EQ(area.GetCaret().column, 5) << "the text has become shorter";
    // Back turns "99.00" into "99.0" and the 7 makes it "99.07". Losing the focus commits it
    // without Enter.
    PressKeys("Right");
    PressKeys("Back");
    Type("7");
    GetManager().SetFocus(nullptr);
    EXPECT_EQ(input->GetValue(), 99.07f);
}

TEST_F(ValueControlTest, NumInputRefusesWhatIsNoNumberAndShowsTheValueKept)
{
    const auto input = open<NumInput>();
    // Leaves room for 1e3, which would otherwise be cut to the maximum and not show that exponents
    // are read.
    input->SetMaximum(2000);
    enum class Way { Typed, Pasted };
    const std::tuple<Way, const char*, std::string> cases[] = {
        {Way::Typed, "1e400", "7.00"},
        {Way::Typed, "1e3", "1000.00"},
        {Way::Typed, "", "7.00"},
        {Way::Typed, "-", "7.00"},
        {Way::Typed, "1.2.3", "7.00"},
        {Way::Pasted, "nan", "7.00"},
        {Way::Pasted, "inf", "7.00"},
        {Way::Pasted, "1e99", "7.00"},
        {Way::Pasted, "abc", "7.00"},
        {Way::Pasted, "12abc", "7.00"},
        {Way::Pasted, " 5 ", "5.00"},
    };
    for (const auto& [way, text, shown] : cases) {
        // Starting each case from 7 makes "7.00" the sign that the input was refused.
        input->SetValue(7);
        if (way == Way::Typed) {
            enter(*input, text);
        } else {
            Clipboard::SetText(text);
            DoubleClick(CenterOf(*input));
            PressKeys("Ctrl+A");
            PressKeys("Ctrl+V");
            // A paste enters the field unchecked; the text is judged only when it is committed.
            EXPECT_EQ(input->GetArea().GetFieldText(0), text);
            PressKeys("Enter");
        }
        EXPECT_EQ(input->GetArea().GetFieldText(0), shown) << text;
        EXPECT_EQ(input->GetValue(), std::stof(shown)) << text;
    }

    input->SetValue(7);
    PressKeys("Ctrl+A");
    PressKeys("Back");
    GetManager().SetFocus(nullptr);
    EXPECT_EQ(input->GetArea().GetFieldText(0), "7.00") << "a text emptied and left";

    input->Focus();
    // The click near the left edge puts the caret before the 7, so two steps right select "7." and
    // cutting leaves "00".
    Click(At(*input, {2, 16}));
    PressKeys("Shift+Right");
    PressKeys("Shift+Right");
    PressKeys("Ctrl+X");
    EXPECT_EQ(Clipboard::GetText(), "7.");
    EXPECT_EQ(input->GetArea().GetFieldText(0), "00");
}

// A number that its field has no room for would show only a part of its digits, which reads as another number.
TEST_F(ValueControlTest, NumInputShowsANumberTooLongForItsFieldInExponentForm)
{
    const auto input = open<NumInput>();
    input->SetWidth(80);
    const NumInputArea& area = input->GetArea();
    // The first two numbers still fit into the width of 80 in plain form, while the last two need
    // the exponent.
    const std::pair<float, const char*> cases[]
        = {{12.5f, "12.50"}, {123456.0f, "123456.00"}, {1e30f, "1.00e+30"}, {FLT_MAX, "3.40e+38"}};
    for (const auto& [value, shown] : cases) {
        input->SetValue(value);
        EXPECT_EQ(area.GetFieldText(0), shown);
    }
    enter(*input, "1000000000000000000000000000000");
    EXPECT_EQ(area.GetFieldText(0), "1.00e+30");
    EXPECT_EQ(input->GetValue(), 1e30f);

    // Widening the field is enough to return to the plain form. The digits are those of the float
    // nearest to 1e30, hence not a one followed by zeros.
    GetManager().SetFocus(nullptr);
    input->SetWidth(600);
    EXPECT_EQ(area.GetFieldText(0), "1000000015047466219876688855040.00");
}

TEST_F(ValueControlTest, SeparatorKeyMovesOnToTheNextField)
{
    NumInputArea area(2);
    area.SetWidth(200);
    area.SelectField(0);
    // The comma moves to field 1 and is not typed. After the 2, the first Left goes to the start
    // of field 1 and the second to the end of field 0, as the fields act like lines of a
    // TextPosition.
    for (const int key : {int{'4'}, VirtualKey::Comma, int{'2'}, VirtualKey::Left, VirtualKey::Left})
        EXPECT_TRUE(area.HandleKey(key, false));
    EXPECT_EQ(area.GetCaret(), (TextPosition{0, 1}));
    EXPECT_EQ(area.GetFieldValue(1), 2);
    EXPECT_EQ(area.HitTest(60), (TextPosition{0, 1}));
    area.SelectAll();
    EXPECT_EQ(area.GetSelectedText(), "4, 2");
}

TEST_F(ValueControlTest, DragEndsWhenItsReleaseGetsLost)
{
    const auto slider = open<Slider>();
    MoveMouse(At(*slider, slider->GetKnobRect().Center()));
    PressButton();
    // Losing the capture ends the drag at once, so the late release and the move after it change
    // nothing and the events are closed without a "c".
    GetManager().CancelMouseCapture();
    ReleaseButton();
    MoveMouse(CenterOf(*slider));
    EXPECT_EQ(slider->GetValue(), 0);
    EXPECT_EQ(takeEvents(), "()");
}

TEST_F(ValueControlTest, SliderAndItsInputFollowEachOther)
{
    const auto slider = open<Slider>();
    NumInput& input = *slider->GetNumInput();
    input.SetDecimalPlaces(0);
    // The first function turns the value into the number shown, the second turns it back: 0.5 is
    // shown as 50, and a typed 200 becomes 2, which is cut to the maximum of 1.
    slider->SetValueFormatter([](float value) { return value * 100; }, [](float shown) { return shown / 100; });

    MoveMouse(At(*slider, slider->GetBarRect().Center()));
    PressButton();
    EXPECT_EQ(input.GetArea().GetFieldText(0), "50");
    // The press on the bar already sets the value, but the end is reported only on release.
    EXPECT_EQ(takeEvents(), "(c");
    MoveMouse(At(*slider, {-30, 60}));
    ReleaseButton();
    EXPECT_EQ(slider->GetValue(), 0);
    EXPECT_EQ(takeEvents(), "c)");

    enter(input, "200");
    EXPECT_EQ(slider->GetValue(), 1);
    EXPECT_EQ(takeEvents(), "(c)");

    // The new minimum lies above the old maximum of 1. After both calls the value is 5, with a
    // single change reported. The input's own value is in the slider's units; only its text is
    // scaled.
    slider->SetMinimum(5);
    slider->SetMaximum(8);
    EXPECT_EQ(input.GetValue(), 5);
    EXPECT_EQ(takeEvents(), "(c)");

    // Hiding the input gives its room to the bar.
    input.SetVisible(false);
    EXPECT_EQ(slider->GetBarRect().width, 256 - 12);
}

}

/*
 * Tests the select box as a drop-down and as a list, through clicks, keys, the wheel and direct
 * calls. The drop-down's popup holds a second select box whose selection is only a highlight until
 * it is taken over, so the tests compare the two indices. The fixture counts selection changes,
 * which shows whether a step changed the box or left it alone. Row positions rest on rows 24 high
 * inside a padding of 4.
 */
#include "ZorlinGUI/Controls/SelectBox.h"

#include "Tests/Support/Basics/ExpectFailure.h"
#include "Tests/Support/Gui/GuiTest.h"
#include "ZorlinCore/Threads/Timer.h"

namespace {

using namespace Zorlin;
using namespace Zorlin::GUI;

using TextSelectBox = SelectBox<TextItem>;

class SelectBoxTest : public Testing::GuiTest {
protected:
    void open(SelectBoxStyle style, int itemCount)
    {
        box = content->AddNewChild<TextSelectBox>("box", style);
        box->SetPosition({20, 20});
        for (int index = 0; index < itemCount; ++index)
            box->AddItem(MakePtr<TextItem>(std::to_string(index)));
        // Connected after the items are added, so filling the box is not counted. A test's own
        // SetSelectedIndex is.
        box->SelectionChanged += [this] { ++selectionChanges; };
        ShowInWindow(content);
    }

    /// Waits out the guard that keeps the press that closed the popup from opening it again.
    Ptr<TextSelectBox> openPopup()
    {
        const auto closedAt = Timer::GetMilliseconds();
        // The wait counts from now, which is no earlier than the last closing, so it can only be
        // longer than needed.
        EXPECT_TRUE(PumpUntil([&] { return Timer::GetMilliseconds() > closedAt + 250; }));
        Click(*box);
        EXPECT_NE(GetManager().GetModalFrame(), nullptr);
        // Returns the list inside the popup, not the box itself. Each opening needs a new call,
        // because the list belongs to that popup.
        return Find<Frame>("box:Popup")->GetMainWidget().As<TextSelectBox>();
    }

    bool isPopupOpen() { return GetManager().GetModalFrame() != nullptr; }

    static Vector2I rowCenter(const SelectBoxBase& list, int index)
    {
        return At(list, list.GetRow(index).rect.Center());
    }

    Ptr<Widget> content = MakePtr<Widget>();
    Ptr<TextSelectBox> box;
    int selectionChanges = 0;
};

TEST_F(SelectBoxTest, DropDownChoosesThroughItsPopup)
{
    open(SelectBoxStyle::DropDown, 20);
    box->SetSelectedIndex(10);

    auto list = openPopup();
    // Eight of the twenty rows fit: 8 * 24 plus 4 of padding above and below is 200.
    EXPECT_EQ(list->GetSize(), (SizeF{150, 8 * 24 + 8}));
    // The list opens scrolled so that the chosen row is the first one in view.
    EXPECT_EQ(list->GetRow(10).rect.y, 4);
    Click(rowCenter(*list, 10));
    EXPECT_FALSE(isPopupOpen()) << "the chosen row, clicked again, closes it";

    list = openPopup();
    Click(rowCenter(*list, 12));
    EXPECT_EQ(GetManager().GetModalFrame(), nullptr);
    EXPECT_EQ(box->GetSelectedItem()->GetText(), "12");

    openPopup();
    PressKeys("Enter");
    EXPECT_EQ(GetManager().GetModalFrame(), nullptr) << "Return closes it";

    openPopup();
    Click(At(*content, {400, 400}));
    EXPECT_EQ(GetManager().GetModalFrame(), nullptr);
    EXPECT_EQ(box->GetSelectedIndex(), 12);
    // The changes are to 10 and to 12. Choosing the current row again, Return without a move, and
    // the press outside add none.
    EXPECT_EQ(selectionChanges, 2);
}

// Down and Up only move the highlight; Return takes it, and Escape or a press outside leave the box as it was.
TEST_F(SelectBoxTest, KeysMoveThroughAnOpenDropDown)
{
    open(SelectBoxStyle::DropDown, 20);
    box->SetSelectedIndex(10);
    box->SetItemVisible(12, false);

    auto list = openPopup();
    PressKeys("Down");
    PressKeys("Down");
    EXPECT_TRUE(isPopupOpen()) << "moving the highlight chooses nothing";
    // From 10 the first press goes to 11, and the second skips 12 and lands on 13.
    EXPECT_EQ(list->GetSelectedIndex(), 13) << "the hidden row is passed over";
    EXPECT_EQ(box->GetSelectedIndex(), 10);
    PressKeys("Enter");
    EXPECT_FALSE(isPopupOpen());
    EXPECT_EQ(box->GetSelectedIndex(), 13);

    list = openPopup();
    PressKeys("Up");
    EXPECT_EQ(list->GetSelectedIndex(), 11);
    PressKeys("Escape");
    EXPECT_FALSE(isPopupOpen());
    EXPECT_EQ(box->GetSelectedIndex(), 13);

    list = openPopup();
    PressKeys("Down");
    Click(At(*content, {400, 400}));
    EXPECT_FALSE(isPopupOpen());
    EXPECT_EQ(box->GetSelectedIndex(), 13) << "a press outside is no choice";
    // Only the initial choice of 10 and Return on 13 count. Moving the highlight in the popup does
    // not touch the box.
    EXPECT_EQ(selectionChanges, 2);

    // The highlight stays in view a row at a time, and stops at either end.
    list = openPopup();
    // A row is in view only if it lies wholly between the paddings, so one that is cut off fails.
    const auto isInView = [&](int index) {
        const RectF row = list->GetRow(index).rect;
        return row.y >= 4 && row.Bottom() <= list->GetHeight() - 4;
    };
    // From 13 six presses reach row 19, and the other four must neither wrap round nor clear the
    // highlight.
    for (int press = 0; press < 10; ++press)
        PressKeys("Down");
    EXPECT_EQ(list->GetSelectedIndex(), 19);
    EXPECT_TRUE(isInView(19));
    EXPECT_EQ(list->GetRow(19).rect.Bottom(), list->GetHeight() - 4);
    // With row 12 hidden, 18 presses lead from 19 to 0, so the last two test the upper end.
    for (int press = 0; press < 20; ++press)
        PressKeys("Up");
    EXPECT_EQ(list->GetSelectedIndex(), 0);
    EXPECT_TRUE(isInView(0));
    PressKeys("Enter");
    EXPECT_EQ(box->GetSelectedIndex(), 0);

    // A row that goes meanwhile leaves the keys' starting row in its place.
    box->SetSelectedIndex(5);
    list = openPopup();
    PressKeys("Down");
    // Without its first item the list has the starting row at index 4. Escape must not carry that
    // shifted index, or the highlight, over to the box.
    list->RemoveItem(list->GetItems()[0]);
    PressKeys("Escape");
    EXPECT_EQ(box->GetSelectedIndex(), 5);
}

TEST_F(SelectBoxTest, ListReportsThePointerRowByRow)
{
    open(SelectBoxStyle::List, 3);
    box->leftColumn = box->dragEnabled = true;
    // The flags are plain fields, so the layout is updated by an explicit call after they are set.
    box->UpdateListLayout();
    std::string events;
    const auto note = [&](const char* what) {
        // The trailing pack swallows whatever else an event passes, so one helper serves events
        // with different arguments.
        return [&events, what](TextItem* item, auto&&...) { events += what + item->GetText() + " "; };
    };
    box->ItemMouseEnter += note("enter");
    box->ItemMouseLeave += note("leave");
    box->ItemClick += note("click");
    box->ItemLeftColumnClick += note("column");
    box->ItemDragStart += note("drag");
    // Refusing the press on item 2 keeps it from being selected, though its click is still
    // reported.
    box->ItemMouseDown += [](TextItem* item, auto, auto, bool& accept) { accept = item->GetText() != "2"; };

    // This point lies in the left column of row 0, which spans y 4 to 28, so a column event
    // follows the click.
    Click(At(*box, {10, 10}));
    Click(rowCenter(*box, 2));
    EXPECT_EQ(box->GetSelectedIndex(), 0);
    // The drag moves sideways only and stays within row 1, so no other row is entered.
    Drag(rowCenter(*box, 1), rowCenter(*box, 1) + Vector2I{30, 0});
    box->RemoveItem(box->GetItems()[0]);
    box->RemoveItem(box->GetItems()[0]);
    EXPECT_EQ(events, "enter0 click0 column0 leave0 enter2 click2 leave2 enter1 drag1 click1 leave1 ");
    EXPECT_EQ(selectionChanges, 3);
}

TEST_F(SelectBoxTest, HandlersMayReplaceTheItems)
{
    open(SelectBoxStyle::List, 3);
    // Replaces the items in the middle of a press and again at its release, so the box cannot go
    // on using the item it found before calling the handler.
    const auto refill = [&](auto&&...) {
        box->RemoveAllItems();
        for (const char* text : {"a", "b"})
            box->AddItem(MakePtr<TextItem>(text));
    };
    box->ItemMouseDown += refill;
    box->ItemMouseUp += refill;
    // Row 2 is gone once the list has been refilled with two items, while row 1 exists before and
    // after but holds another item.
    for (const int row : {2, 1})
        Click(rowCenter(*box, row));
    EXPECT_EQ(box->GetSelectedItem(), nullptr);
}

TEST_F(SelectBoxTest, FilterAndWheelMoveTheRows)
{
    open(SelectBoxStyle::List, 12);
    // Far more steps than twelve rows need, so the list must stop with its last row at the lower
    // padding.
    TurnWheel(CenterOf(*box), -20);
    EXPECT_EQ(box->GetRow(11).rect.Bottom(), box->GetHeight() - 4);
    box->SetSelectedIndex(1);
    box->ScrollToSelectedItem();
    EXPECT_EQ(box->GetRow(1).rect.y, 4);

    box->SetItemFilter([](const auto& item) { return item->GetText().size() == 2; });
    // Rows keep their item index under a filter: item 10 is still row 10, though it is now the
    // first one shown. Its width is 150 less the padding on both sides, 142.
    EXPECT_EQ(box->GetRow(10).rect, (RectF{4, 4, 142, 24}));
    EXPECT_FALSE(box->GetScrollBar()->IsVisible());

    box->alwaysShowScrollBar = true;
    box->RemoveAllItems();
    EXPECT_TRUE(box->GetScrollBar()->IsVisible());
    // With no items there is nothing to scroll, so the bar is shown but disabled.
    EXPECT_FALSE(box->GetScrollBar()->IsEnable());
}

TEST_F(SelectBoxTest, SelectsByIdentityAndByScore)
{
    SelectBox<TextItem, std::shared_ptr> shared(SelectBoxStyle::List);
    for (const char* text : {"nan", "5", "3", "3"})
        shared.AddItem(std::make_shared<TextItem>(text));
    shared.SelectNearestItem([](const auto& item) { return std::stof(item->GetText()); });
    // The lowest score wins, and of the two equal threes the first is taken. The leading "nan"
    // must not win, although comparisons with it are false.
    EXPECT_EQ(shared.GetSelectedIndex(), 2);

    EXPECT_FAILURE(shared.AddItem(nullptr), InvalidArgumentException, "item is null");
    EXPECT_FAILURE(shared.AddItem(shared.GetItems()[1]), InvalidArgumentException, "item is already contained");
    // A new item with the same text is still a different object, so it is not found.
    EXPECT_FAILURE(
        shared.SetSelectedItem(std::make_shared<TextItem>("5")), InvalidArgumentException, "item is not contained");
    // With four items, index 4 is one past the end and clears the selection instead of failing.
    shared.SetSelectedIndex(4);
    EXPECT_EQ(shared.GetSelectedItem(), nullptr);
}

}

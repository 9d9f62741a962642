/*
 * Builds trees of dock containers and checks how they share out space, how users change them, and
 * how they are saved and loaded. Some tests open a main window with a fixed editor layout, whose
 * panels come from a stock that hands out the same objects on each load. Others build a single
 * splitter, attach container or leaf and compare its lengths in pixels. Sizes are chosen so that,
 * after taking off the bars between children, round numbers remain.
 */
#include "Tests/Support/Basics/ExpectFailure.h"
#include "Tests/Support/Gui/Box.h"
#include "Tests/Support/Gui/GuiTest.h"
#include "Tests/Zorlin/ZorlinGUI/Docking/TestPanels.h"
#include "ZorlinGUI/Docking/DockContainerAttach.h"
#include "ZorlinGUI/Docking/DockContainerSinglePanel.h"
#include "ZorlinGUI/Docking/DockContainerSplitter.h"
#include "ZorlinGUI/Docking/DockContainerTab.h"
#include "ZorlinGUI/Docking/DockLayout.h"

namespace {

using namespace Zorlin;
using namespace Zorlin::GUI;
using Property::Value;
using testing::ElementsAre;
using Testing::SizedPanel;

// The thickness of the bar between two children, which is taken off before the lengths are shared
// out.
constexpr float BarWidth = 8;

Value Entry(StringRef id)
{
    return DockLayout::MakePanelEntry(id, nullptr);
}

Value EditorLayout()
{
    using namespace DockLayout;
    // The levels are the fractions at which the children start. With 800 left for the columns, 0,
    // 0.25 and 0.75 give widths of 200, 400 and 200. A first argument of false places the children
    // side by side.
    return MakeSplitter(false,
        {MakeAttach({Entry("Tools")}, Entry("List"), {}),
            MakeSplitter(true, {Entry("View"), Entry("Script")}, {0, 0.4f}), MakeTab({Entry("A"), Entry("B")})},
        {0, 0.25f, 0.75f});
}

Ptr<DockContainerSinglePanel> Leaf(SizeF content = {}, bool isFixedHeight = false)
{
    return MakePtr<DockContainerSinglePanel>(MakePtr<SizedPanel>("Panel", content, isFixedHeight));
}

/// A splitter of plain leaves, with `length` left for them.
Ptr<DockContainerSplitter> Splitter(bool horizontal, int count, float length)
{
    auto splitter = MakePtr<DockContainerSplitter>(horizontal);
    for (int index = 0; index < count; ++index)
        splitter->InsertContainer(index, Leaf());
    // Both sides get the same length, so the splitter can be used in either direction. Three
    // children with 800 left make 800 + 2 * 8 = 816.
    const float side = length + static_cast<float>(count - 1) * BarWidth;
    splitter->SetSize({side, side});
    return splitter;
}

// A horizontal splitter has horizontal bars and stacks its children, so their heights are
// measured; otherwise their widths. Rounding hides the fractions of a pixel that shares may have.
std::vector<int> Lengths(const DockContainerSplitter& splitter)
{
    std::vector<int> lengths;
    for (const auto& child : splitter.GetChildContainers())
        lengths.push_back(std::lround(splitter.IsHorizontal() ? child->GetHeight() : child->GetWidth()));
    return lengths;
}

class DockingTest : public Testing::GuiTest {
protected:
    Ptr<DockMainWindow> openEditor(StringRef name = "Editor")
    {
        // Tools asks for a fixed height of 48, while the others have content 1000 high, which is
        // more than the window shows and can be scrolled.
        List<Ptr<DockPanel>> panels{MakePtr<SizedPanel>("Tools", SizeF{0, 48}, true)};
        for (const char* id : {"List", "View", "Script", "A", "B"})
            panels.Add(MakePtr<SizedPanel>(id, SizeF{0, 1000}));
        auto window = MakePtr<DockMainWindow>();
        window->SetName(name);
        // The width is 800 plus two bars for the three columns, the height 500 plus one bar for
        // the two rows.
        window->SetClientSize({816, 508});
        // The factory has to be there before the layout is loaded, as loading asks it for the
        // panels.
        window->SetDockPanelFactory(std::make_unique<Testing::PanelStock>(panels));
        EXPECT_TRUE(window->LoadLayout(EditorLayout()));
        Show(window);
        return window;
    }

    // Bar 1 lies between children 0 and 1, so moving it by a positive distance makes child 0
    // longer.
    void dragBar(const DockContainerSplitter& splitter, int index, Vector2I distance)
    {
        const Vector2I bar = At(splitter, splitter.GetBarRect(index).Center());
        Drag(bar, bar + distance);
    }
};

TEST_F(DockingTest, UsersChangesSurviveSaveAndLoad)
{
    const auto window = openEditor();
    const auto columns = window->GetTopContainer().As<DockContainerSplitter>();
    EXPECT_EQ(columns->GetContainerId(), "splitter[at[p[Tools]]][splitter[p[View]][p[Script]]][tab[A][B]]");
    EXPECT_THAT(Lengths(*columns), ElementsAre(200, 400, 200));

    dragBar(*columns, 1, {100, 0});
    dragBar(*columns->GetContainer(1).As<DockContainerSplitter>(), 1, {0, 50});
    Click(*Find("tab:B"));
    EXPECT_THAT(Lengths(*columns), ElementsAre(300, 300, 200));
    // The upper row had 0.4 * 500 = 200 and is dragged to 250; the bar of 8 follows, so Script
    // starts at 258.
    EXPECT_NEAR(Find("Script")->GetPositionInFrame().y, 258, 1);
    EXPECT_FALSE(Find("A")->IsVisible());
    const Value saved = window->SaveLayout();

    const auto restored = openEditor("Restored");
    // Going through TOML text shows that nothing is lost when the layout is written out and parsed
    // again.
    restored->LoadPanelData(Value::ParseToml(saved.ToTomlString()));
    EXPECT_EQ(restored->SaveLayout(), saved);

    // The panels move from the old tree into the new one.
    EXPECT_TRUE(window->LoadLayout(Value::CreateObject({{"top-container", saved}})));
    EXPECT_EQ(window->SaveLayout(), saved);
    // The stock hands the new tree the panels of the old one, so taking the old tree down must not
    // detach them from the window.
    EXPECT_EQ(window->GetTopContainer()->FindPanel("Script", nullptr)->GetOwnerFrame(), window.Get());
}

TEST_F(DockingTest, DamagedLayoutLeavesTheTreeAsItWas)
{
    const auto window = openEditor();
    const Value before = window->SaveLayout();
    const RectF listBounds = Find("List")->GetBounds();
    // A valid entry for a panel in the present tree. Cases that use it fail only after or next to
    // an entry that could already have been taken from that tree.
    const String list = Entry("List").ToJsonString();
    const std::pair<String, const char*> cases[] = {
        {R"("children": 1)", "value is not Array or Object"},
        {R"("children": [], "horizontal": 1)", "value is not bool"},
        {R"("children": [)" + list + ", 1]", "container is null"},
        {R"("children": [)" + list + R"(], "levels": [0, 0.5])", "index is out of range"},
        {R"("children": [)" + list + R"(], "levels": [0, "x"])", "value is not number"},
        {R"("children": [)" + list + R"(], "levels": [0, 7])", "levels are not ascending fractions"},
        {R"("children": [{"type": "tab", "panels": [)" + list + "," + list + "]}]", "panel is already added"},
        {R"("children": [)" + list + R"(, {"panel_id": "?", "data": 0}])", "unknown panel"},
        {R"("children": [{"type": "single"}])", "value is not ObjectType"},
    };
    for (const auto& [members, message] : cases) {
        const Value layout = Value::ParseJson(R"({"type": "splitter", )" + members + "}");
        EXPECT_FAILURE(window->LoadLayout(layout), std::exception, message) << members;
        EXPECT_EQ(window->SaveLayout(), before);
        // The saved layout alone would not reveal a List panel that had been moved or resized, so
        // its bounds are compared too.
        EXPECT_EQ(Find("List")->GetBounds(), listBounds) << members;
    }

    // In contrast to LoadLayout, LoadPanelData does not throw here: levels that do not ascend and
    // an active tab of 99 out of two are passed over, and the present state stays.
    Value damaged = before;
    damaged["levels"] = List<float>{0, 0.9f, 0.1f};
    damaged["children"][2]["active"] = 99;
    window->LoadPanelData(damaged);
    EXPECT_EQ(window->SaveLayout(), before);

    // An unknown container type is no exception: the call returns false and the tree is left
    // empty.
    EXPECT_FALSE(window->LoadLayout(Value::ParseJson(R"({"type": "unknown"})")));
    EXPECT_EQ(window->SaveLayout(), Value::CreateObject());
    window->SetDockPanelFactory(nullptr);
    EXPECT_FAILURE(window->LoadLayout(before), InvalidOperationException, "Dock factory is not registered");
}

TEST_F(DockingTest, NewChildTakesHalfAndRemovedOneIsShared)
{
    for (const bool horizontal : {true, false}) {
        // With two children 808 is left, and after the insertion 800. The new child takes half of
        // the 400 at its place, which gives 200, 200 and 400.
        const auto splitter = Splitter(horizontal, 2, 800 + BarWidth);
        splitter->InsertContainer(0, Leaf());
        EXPECT_THAT(Lengths(*splitter), ElementsAre(200, 200, 400));
        EXPECT_FAILURE(splitter->RemoveContainer(3), OutOfRangeException, "index is out of range");
        splitter->RemoveContainer(0);
        // The removed quarter goes to the others in their ratio of 1 to 2, and one bar fewer
        // leaves 808: a third is 269 and two thirds are 539.
        EXPECT_THAT(Lengths(*splitter), ElementsAre(269, 539));
    }
}

TEST_F(DockingTest, RowsGetTheHeightThatTheyAskFor)
{
    const auto rows = Splitter(true, 2, 1000 + BarWidth);
    const auto panel = MakePtr<SizedPanel>("Fixed", SizeF{0, 100}, true);
    rows->InsertContainer(1, MakePtr<DockContainerSinglePanel>(panel));
    // The insertion gives shares of 500, 250 and 250. The panel asks for only 100, so the
    // remaining 900 are split 2 to 1 into 600 and 300.
    EXPECT_THAT(Lengths(*rows), ElementsAre(600, 100, 300));
    panel->content.height = 400;
    // The size is read again only after this notice. The panel now takes 400, and the other 600
    // keep the ratio of 2 to 1.
    panel->NotifyPanelSizeChanged();
    EXPECT_THAT(Lengths(*rows), ElementsAre(400, 400, 200));

    // Neither a time without length nor children without extent may spoil the levels.
    rows->SetHeight(2 * BarWidth);
    rows->SetHeight(1000 + 2 * BarWidth);
    EXPECT_THAT(Lengths(*rows), ElementsAre(400, 400, 200));
    // These levels give the first and last row no extent. Without a ratio to go by, the 600 beside
    // the fixed row are split evenly.
    rows->LoadState(DockLayout::MakeSplitter(true, {}, {0, 0, 1}));
    rows->UpdateLayout();
    EXPECT_THAT(Lengths(*rows), ElementsAre(300, 400, 300));
}

TEST_F(DockingTest, FixedColumnsKeepTheirWidthUntilDragged)
{
    const auto window = openEditor();
    const auto columns = window->GetTopContainer().As<DockContainerSplitter>();
    for (const int index : {0, 2}) {
        columns->GetContainer(index)->SetFixedSize(true);
        columns->GetContainer(index)->SetMinimumSize(150);
    }
    window->SetClientSize({1016, 508});
    // The new size reaches the splitter through the message loop, so it has to be waited for. The
    // middle column takes up all the additional 200.
    ASSERT_TRUE(PumpUntil([&] { return columns->GetWidth() == 1016; }));
    Settle();
    EXPECT_THAT(Lengths(*columns), ElementsAre(200, 600, 200));

    // A drag of 180 would leave 20, but the column stops at its minimum of 150.
    dragBar(*columns, 1, {-180, 0});
    EXPECT_THAT(Lengths(*columns), ElementsAre(150, 650, 200));
    // The middle column has no minimum yet and shrinks to 0, which holds the bar at 1000 - 200 =
    // 800.
    dragBar(*columns, 1, {750, 0});
    EXPECT_THAT(Lengths(*columns), ElementsAre(800, 0, 200));

    // A column that needs more room takes it from the fixed ones, in proportion to their widths.
    columns->GetContainer(1)->SetMinimumSize(500);
    columns->UpdateLayout();
    // The middle needs 500, so the 800 and 200 beside it share the other 500 as 4 to 1. The last
    // column goes below its own minimum of 150 for this.
    EXPECT_THAT(Lengths(*columns), ElementsAre(400, 500, 100));
}

TEST_F(DockingTest, ClippedContentStaysOffTheBar)
{
    for (const bool horizontal : {true, false}) {
        const auto splitter = Splitter(horizontal, 2, 200);
        // The box is 500 wide and high in a child of 100, so it would cover the bar if it were not
        // clipped.
        splitter->GetContainer(0)->AddChild(MakePtr<Testing::Box>(RectF{0, 0, 500, 500}));
        const auto window = ShowInWindow(splitter, splitter->GetSize());
        const RectF bar = splitter->GetBarRect(1);
        // The first pixel of the bar next to the clipped child, where an error of one pixel would
        // show.
        const Vector2 edge = horizontal ? Vector2{50, bar.y} : Vector2{bar.x, 50};
        EXPECT_EQ(GetPixel(*splitter, edge), GetPixel(*splitter, bar.Center())) << horizontal;
        EXPECT_NE(GetPixel(*splitter, edge), GetPixel(*splitter, {50, 50})) << horizontal;
        window->Close();
    }
}

TEST_F(DockingTest, AttachedChildrenLeaveTheRestToTheMainOne)
{
    const auto attach = MakePtr<DockContainerAttach>(true);
    const auto main = Leaf();
    const auto far = Leaf({0, 50}, true);
    attach->AddNearContainer(Leaf({120, 40}, true));
    attach->AddNearContainer(Leaf());
    attach->AddFarContainer(far);
    attach->SetMainContainer(main);
    attach->SetSize({300, 600});
    // The near children take 40 and 32 at the top, the latter for a leaf without a fixed height.
    // The far one takes 50 at the bottom, which leaves 600 - 72 - 50 = 478.
    EXPECT_EQ(main->GetBounds(), (RectF{0, 40 + 32, 300, 478}));
    EXPECT_EQ(far->GetBounds(), (RectF{0, 550, 300, 50}));
    // The width of 120 is that of the widest content among the children.
    EXPECT_EQ(attach->GetRequestedSize(), (SizeF{120, -1}));
    EXPECT_FAILURE(attach->AddNearContainer(far), InvalidArgumentException, "既に追加されています");
}

TEST_F(DockingTest, LeafShowsOnlyTheBarsThatItsPanelNeeds)
{
    struct Case {
        SizeF content;
        bool isFixedHeight;
        SizeF expected;
    };
    // A scroll bar takes 18 from the other direction: 300 - 18 = 282 beside tall content and 200 -
    // 18 = 182 above wide content. A panel of fixed height gets its 500 without a bar, and small
    // content is stretched to the leaf.
    for (const auto& [content, isFixedHeight, expected] : {Case{{0, 500}, false, {282, 500}},
             {{400, 100}, false, {400, 182}}, {{0, 500}, true, {300, 500}}, {{10, 10}, false, {300, 200}}}) {
        const auto leaf = Leaf(content, isFixedHeight);
        leaf->SetSize({300, 200});
        EXPECT_EQ(leaf->GetActivePanel()->GetSize(), expected);
    }

    const auto leaf = Leaf({1000, 1000});
    leaf->SetSize({300, 200});
    leaf->ScrollIntoView({500, 50, 40, 40}, {0, 20, 0, 20});
    // The target at 500 is out of view to the right, so the panel moves until it stands 20 from
    // the left edge: 500 - 20 = 480. Vertically, 50 to 90 is visible already and nothing moves.
    EXPECT_EQ(leaf->GetActivePanel()->GetPosition(), (Vector2{-480, 0}));
}

TEST_F(DockingTest, EachTabKeepsItsScrollPosition)
{
    openEditor();
    const auto tabs = Ptr(Find<DockPanel>("A")->GetOwnerContainer());
    TurnWheel(CenterOf(*tabs), -3);
    Click(*Find("tab:B"));
    EXPECT_EQ(Find("B")->GetPosition().y, 0);
    Click(*Find("tab:A"));
    TurnWheel(CenterOf(*tabs), -1);
    // Three wheel steps before the switch and one after add up to four of 32 each, so A has kept
    // its offset while B was shown.
    EXPECT_EQ(Find("A")->GetPosition().y, -4 * 32);
}

}

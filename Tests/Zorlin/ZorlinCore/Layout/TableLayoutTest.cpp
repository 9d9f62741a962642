/*
 * Builds small trees of boxes, asks them for their preferred size, lays them out and compares the
 * resulting bounds. Measuring and laying out are separate calls on the same tree, and several
 * tests change the tree between them to see that the second result follows the change. The last
 * test covers a box that has children but no algorithm.
 */
#include "Tests/Zorlin/ZorlinCore/Graphics/GraphicsTesting.h"
#include "Tests/Zorlin/ZorlinCore/Layout/LayoutBox.h"
#include "ZorlinCore/Layout/WidthScalableLayout.h"

namespace Zorlin {
namespace {

TEST(TableLayout, ColumnsFitTheirCellsAndSpans)
{
    LayoutBox table({100, 0});
    table.MakeTable(2);
    const LayoutBox& wide = table.AddCell({100, 5}, 2);
    const LayoutBox& left = table.AddCell({30, 10});
    // A hidden child takes no cell, and its missing cell attribute isn't complained about.
    table.AddChild({500, 500}).SetVisible(false);
    // A span of 0 keeps the child out of the table: it adds nothing to the size and its bounds
    // stay as they were.
    const LayoutBox& unplaced = table.AddCell({400, 400}, 0);
    const LayoutBox& right = table.AddCell({20, 12});
    const LayoutBox& last = table.AddCell({10, 3});
    // The single cells need 30 + 20 = 50, so the spanning cell decides the width. The rows add up
    // to 5 + 12 + 3 = 20.
    EXPECT_EQ(table.GetPreferredWidth(), 100);
    EXPECT_EQ(table.GetPreferredHeight(0), 20);

    table.Layout();
    EXPECT_EQ(wide.GetBounds(), (RectF{0, 0, 100, 5}));
    EXPECT_EQ(left.GetBounds(), (RectF{0, 5, 30, 10}));
    // It starts at 30, so the wider spanning cell has not stretched the first column.
    EXPECT_EQ(right.GetBounds(), (RectF{30, 5, 20, 12}));
    EXPECT_EQ(last.GetBounds(), (RectF{0, 17, 10, 3}));
    EXPECT_EQ(unplaced.GetBounds(), (RectF{0, 0, 400, 400}));

    LayoutBox halfEmpty;
    halfEmpty.MakeTable(3);
    halfEmpty.AddCell({30, 1});
    EXPECT_EQ(halfEmpty.GetPreferredWidth(), 30);
    halfEmpty.SetMinimumWidth(45);
    EXPECT_EQ(halfEmpty.GetPreferredWidth(), 45);
}

TEST(TableLayout, AppliesMarginsMinimaAlignmentAndFill)
{
    LayoutBox table({310, 0});
    // The margin, in the order top, right, bottom, left, is first set when the callback runs. The
    // preferred width below already contains it, so measuring must run the callback as well.
    table.MakeTable(2).AddPreLayoutCallback([&] { table.SetInnerMargin({1, 6, 2, 4}); });
    const LayoutBox& label = table.AddCell({50, 10});
    auto& cell = *label.FindTableCellAttribute();
    cell.minimumWidth = 120;
    cell.minimumHeight = 30;
    cell.horizontalAlignment = HorizontalAlignment::Center;
    cell.verticalAlignment = VerticalAlignment::Bottom;

    LayoutBox& field = table.AddCell({999, 20});
    field.FindTableCellAttribute()->margin = {5, 3, 15, 7};
    field.SetMinimumWidth(40);
    auto scalable = std::make_unique<LayoutAlgorithms::WidthScalableLayout>();
    scalable->SetFill(true);
    field.SetAlgorithm(std::move(scalable));

    // The scalable field counts with its minimum of 40, not with its present width of 999.
    EXPECT_EQ(table.GetPreferredWidth(), 4 + 120 + 7 + 40 + 3 + 6);
    EXPECT_EQ(table.GetPreferredHeight(0), 1 + 40 + 2);
    table.Layout();
    // Centred in its 120: 4 + (120 - 50) / 2 = 39. At the bottom of the 40 high row: 1 + 40 - 10 =
    // 31.
    EXPECT_EQ(label.GetBounds(), (RectF{39, 31, 50, 10}));
    // The field fills what is left: 310 - 6 - 3 - 131 = 170.
    EXPECT_EQ(field.GetBounds(), (RectF{131, 6, 170, 20}));

    table.SetBounds({0, 0, 50, 0});
    table.Layout();
    EXPECT_EQ(field.GetBounds().width, 40);
}

TEST(TableLayout, RefusesChildrenThatDoNotFit)
{
    LayoutBox table;
    table.MakeTable(2);
    LayoutBox& bare = table.AddChild();
    EXPECT_THROW_TEXT(table.Layout(), InvalidOperationException, "Table cells need TableCellAttribute");
    EXPECT_THROW_TEXT(bare.AddAttribute(nullptr), InvalidArgumentException, "attr is null");
    // A header attribute satisfies the need for a cell attribute, so the next failure is about the
    // span: one of two columns is taken, and a span of 2 isn't moved to a new row.
    bare.AddAttribute(std::make_unique<LayoutAlgorithms::TableHeaderAttribute>());
    table.AddCell({}, 2);
    EXPECT_THROW_TEXT(table.GetPreferredWidth(), InvalidOperationException, "ColSpan is too large");
}

TEST(TableLayout, DeepNestingStaysCheapAndSeesEveryChange)
{
    constexpr int depth = 30;
    int measurements = 0;
    LayoutBox root({500, 0});
    LayoutBox* innermost = &root;
    for (int level = 0; level < depth; ++level) {
        innermost->MakeTable(1).AddPreLayoutCallback([&] {
            // The limit is 3600 calls. Measuring each child twice per level would double the work
            // at every depth and head for 2 to the power of 30.
            if (++measurements > 4 * depth * depth)
                throw std::runtime_error("measured too often");
        });
        innermost->SetInnerMargin({1, 1, 1, 1});
        innermost = &innermost->AddCell({10, 10});
    }
    root.Layout();
    EXPECT_EQ(root.GetPreferredHeight(0), 10 + 2 * depth);

    // The change is made at the innermost box without telling the tables around it, so a
    // remembered size must not outlive it.
    innermost->SetBounds({0, 0, 25, 40});
    EXPECT_EQ(root.GetPreferredWidth(), 25 + 2 * depth);
    root.Layout();
    // The first child has 29 margins of its own around the 40: 40 + 58 = 98. Its width is 500 less
    // the root's two margins.
    EXPECT_EQ(root.GetLayoutChildren().at(0)->GetBounds(), (RectF{1, 1, 498, 38 + 2 * depth}));
}

TEST(FreeLayout, LaysOutChildrenWithoutMovingThem)
{
    LayoutBox root({70, 80});
    LayoutBox& table = root.AddChild({60, 5});
    table.MakeTable(1);
    table.SetInnerMargin({3, 0, 0, 0});
    const LayoutBox& cell = table.AddCell({10, 10});
    root.Layout();
    // The table would prefer a height of 13, but without an algorithm in the root it keeps its 5.
    // Its own cell is still laid out, below the top margin of 3.
    EXPECT_EQ(table.GetBounds(), (RectF{0, 0, 60, 5}));
    EXPECT_EQ(cell.GetBounds().y, 3);
}

}
}

/*
 * Checks where a label item list puts sections, left-hand and right-hand items, with the expected
 * rectangles following from the style's margins and the form's width.
 */
#include "Tests/Support/Gui/GuiTest.h"
#include "ZorlinGUI/Controls/LabelItemListLayoutSupport.h"
#include "ZorlinGUI/Skin/GUIStyle.h"
#include "ZorlinGUI/Widgets/WidthScalableLayoutSupport.h"

namespace {

using namespace Zorlin;
using namespace Zorlin::GUI;

class Form : public Widget, public LabelItemListLayoutSupport {
public:
    Form()
        : LabelItemListLayoutSupport(this)
    {
    }

    float GetSectionLeftMargin() const override { return 4; }
};

class Block : public Widget, public WidthScalableLayoutSupport {
public:
    Block()
        : WidthScalableLayoutSupport(this)
    {
        SetSize({50, 20});
    }
};

using LabelItemListTest = Testing::GuiTest;

TEST_F(LabelItemListTest, SpacesItsRowsAndFollowsTheStylesOuterMargin)
{
    auto& style = GetManager().GetStyle().LabelItemList;
    style.RowMargin = 10;
    const auto form = MakePtr<Form>();
    // Takes the add operation as a member pointer, so one helper covers sections and both kinds of
    // item.
    const auto add = [&](void (LabelItemListLayoutSupport::*operation)(Ptr<Widget>)) {
        auto block = MakePtr<Block>();
        (*form.*operation)(block);
        return block;
    };
    const auto firstSection = add(&Form::AddSectionItem);
    const auto left = add(&Form::AddItem);
    const auto right = add(&Form::AddWideItem);
    const auto laterSection = add(&Form::AddSectionItem);

    // The margin changes after the rows were added, so the layout has to read the style again when
    // the form is resized.
    style.OuterMarign = {.top = 1, .right = 2, .bottom = 3, .left = 8};
    form->SetSize({210, 300});

    // The width is 210 - 8 - 2 = 200.
    EXPECT_EQ(firstSection->GetBounds(), (RectF{8, 1, 200, 20}));
    EXPECT_EQ(left->GetBounds(), (RectF{8, 36, 50, 20}));
    // Its right edge meets the margin: 210 - 2 - 50 = 158.
    EXPECT_EQ(right->GetBounds(), (RectF{158, 66, 50, 20}));
    // Only the later section is indented by 4: x is 8 + 4, the width 200 - 4.
    EXPECT_EQ(laterSection->GetBounds(), (RectF{12, 106, 196, 20}));
}

}

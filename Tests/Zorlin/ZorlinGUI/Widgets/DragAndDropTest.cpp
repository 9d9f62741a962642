/*
 * Drags from a box outside the panel and logs what the panel sees. DragTo presses on source and
 * moves; the first move with the left button down calls runDrag, which logs "ended" once
 * DoDragDrop has returned. The panel accepts drops for the boxes inside it. The expected lists
 * contain no "click", so a drag must not count as a click of source as well.
 */
#include "Tests/Zorlin/ZorlinGUI/Widgets/SceneTest.h"

namespace Testing {
namespace {

// Dragging from `source` offers a custom format, a text and files; `panel` accepts drops.
class DragAndDrop : public SceneTest {
protected:
    DragAndDrop()
    {
        Open();
        // More moves may arrive while the drag is running. The flag keeps them from starting a
        // second one, and DragTo resets it.
        source->MouseMove += [this](const MouseEventArg& event) {
            if (event.left && !std::exchange(isDragging, true))
                runDrag();
        };
        Record(source->Click, "click");
        Record(panel->DragEnter, "enter");
        Record(panel->DragLeave, "leave");
        panel->SetAcceptDrop(true);
        // The effect set here decides what a release does: with None the panel gets no Drop.
        panel->DragOver += [this](DropEventArg& event) {
            lastOver = event.Position();
            event.info->effect = accepts && event.info->HasFormat(format) ? DropEffect::Copy : DropEffect::None;
        };
        RecordAt(panel->Drop, "drop");
    }

    void DragTo(Vector2I position)
    {
        isDragging = false;
        Drag(CenterOf(*source), position);
        ASSERT_TRUE(PumpUntil([&] { return std::ranges::count(events, "ended") > 0; }));
        Settle();
    }

    const DataFormat format = DataFormats::Register("Test Item Key");
    // The explicit length of 4 keeps the zero byte, which would otherwise end the string. 0xFF
    // does not occur in UTF-8, so the bytes must travel without being treated as text.
    const String bytes{"a\0b\xFF", 4};
    // A non-ASCII letter, a space and a percent sign are characters that need escaping when a path
    // is written as a URI.
    const List<Path> files{"/tmp/音 1.wav", "/tmp/b%.wav"};
    Ptr<Box> source = root->AddNewChild<Box>("Source", RectF{20, 230, 300, 50});
    bool isDragging = false;
    bool accepts = true;
    Vector2 lastOver;

private:
    void runDrag()
    {
        const List<Ptr<DropData>> items{source->CreateDropData(), source->CreateDropData(), source->CreateDropData()};
        items[0]->format = format;
        items[0]->SetData(bytes.data(), static_cast<int>(bytes.size()));
        items[1]->SetText("文字");
        items[2]->SetFiles(files);
        source->DoDragDrop(items, DropEffect::Copy, MakePtr<Bitmap32>(SizeI{8, 8}), {4, 4});
        events.push_back("ended");
    }
};

TEST_F(DragAndDrop, EveryFormatReachesTheAcceptingAncestor)
{
    panel->Drop += [&](DropEventArg& event) {
        EXPECT_EQ(event.info->effect, DropEffect::Copy);
        EXPECT_EQ(event.info->GetData(format)->GetBytes(), bytes);
        EXPECT_EQ(event.info->GetData(DataFormats::Text)->GetBytes(), "文字");
        EXPECT_EQ(event.info->GetData(DataFormats::Files)->files, files);
        EXPECT_EQ(event.info->GetData(DataFormats::Register("Not Offered")), nullptr);
    };
    DragTo(At(*second, {5, 6}));
    // Second lies at 110,10 in the panel, so 5,6 inside it is 115,16 for the panel.
    EXPECT_THAT(events, ElementsAre("enter", "drop 115,16", "ended"));
    EXPECT_EQ(lastOver, (Vector2{115, 16}));

    MoveMouse(CenterOf(*first));
    EXPECT_TRUE(first->IsHovered());
}

TEST_F(DragAndDrop, ATargetThatIsLeftOrRefusesGetsNoDrop)
{
    // The way up from source crosses the panel, whose top edge is at 30, and ends above it at 5.
    DragTo(At(*root, {100, 5}));
    EXPECT_THAT(TakeEvents(), ElementsAre("enter", "leave", "ended"));

    // Now the window is left straight from the target.
    panel->SetBounds({0, 0, 400, 150});
    DragTo(At(*root, {100, -50}));
    EXPECT_THAT(TakeEvents(), ElementsAre("enter", "leave", "ended"));

    accepts = false;
    DragTo(CenterOf(*first));
    // When the target refuses, "leave" may be logged before or after "ended", so the order is left
    // open.
    EXPECT_THAT(events, testing::UnorderedElementsAre("enter", "leave", "ended"));
    EXPECT_FAILURE(source->DoDragDrop({}, DropEffect::Copy), InvalidOperationException, "failed to DoDragDrop");
}

}
}

/*
 * Works the bulk operation dialog on small projects: rows are selected with mouse and keys, then a
 * narrator or a sound is assigned to them or used to select them. The fixture reads results from
 * two sides, the selection from the list and the assignments from the scripts of the project, so a
 * change that reaches only one of them is noticed. Other tests cover where the window opens, how
 * it scrolls and what it remembers.
 */
#include "QuillonLib/Views/Dialogs/BulkOperationDialog.h"
#include "QuillonLib/Model/QlnScriptSE.h"
#include "QuillonLib/Speech/KanteloController.h"
#include "QuillonLib/Views/Common/NarratorSelector.h"
#include "QuillonLib/Views/Dialogs/BulkScriptSelectBox.h"
#include "QuillonLib/Views/SoundLibrary/AudioItemListBox.h"
#include "QuillonLib/Views/SoundLibrary/AudioSelectButton.h"
#include "QuillonLib/Views/SoundLibrary/AudioSelectPopup.h"
#include "Tests/QuillonLib/Views/Dialogs/DialogTest.h"

using namespace Quillon;
using namespace Zorlin;
using namespace Zorlin::GUI;
using namespace testing;

namespace {

// The dialog's answer to an assignment without any selected block. It comes only after a narrator
// or sound has been chosen, as that is checked first.
constexpr StringRef NothingSelected = "左のリストから、一つ以上のブロックを選択してください。";

class BulkOperationDialogTest : public Testing::DialogTest {
protected:
    // The list's lines are: a header, a, b, a header, a header, c, d, e.
    void openWithFiveBlocks()
    {
        OpenProject({{.Lines = {"a", "[クリック]", "", "b"}, .Clicks = 1}, {{"[1秒]"}}, {{"c", "d", "e"}}});
        openDialog();
    }

    void openDialog()
    {
        dialog = open<BulkOperationDialog>(editor, BulkOperationMode::Narrator);
        list = Find<BulkScriptSelectBox>("selectBox");
    }

    // Lines are counted from the top of what is visible, not of the content: once the list is
    // scrolled, the same number hits another block. Half a line is added to hit the middle of the
    // row.
    void clickLine(float line, std::initializer_list<StringRef> heldKeys = {})
    {
        for (const StringRef key : heldKeys)
            HoldKey(key, true);
        Click(At(*list, {100, (line + 0.5f) * BulkScriptSelectBox::RowHeight}));
        for (const StringRef key : heldKeys)
            HoldKey(key, false);
    }

    // Joins the texts into one string, so blocks with one letter each read as a set: "abd" means
    // a, b and d.
    String selection() const
    {
        String texts;
        for (const auto& script : list->GetSelectedScripts())
            texts += script->Text;
        return texts;
    }

    // Asks the project and not the list, in the order of slides and scripts, so it shows what was
    // really assigned.
    String blocksWhere(const std::function<bool(const QlnScript&)>& matches) const
    {
        String texts;
        for (const auto& slide : editor->GetProject()->Slides) {
            for (const auto& script : slide->Scripts)
                texts += matches(*script) ? script->Text : "";
        }
        return texts;
    }

    // Each row holds its chooser first and its button second.
    static Widget& chooser(StringRef row) { return *Find(row)->GetChild(0); }
    static Widget& button(StringRef row) { return *Find(row)->GetChild(1); }

    // Runs before the base class closes the owner window. It uses the dialog unchecked, so each
    // test has to open one.
    ~BulkOperationDialogTest() override { dialog->Close(); }

    Ptr<BulkOperationDialog> dialog;
    Ptr<BulkScriptSelectBox> list;
};

}

TEST_F(BulkOperationDialogTest, SelectsWithTheMouseAndTheButtons)
{
    openWithFiveBlocks();
    // With nothing selected before, Shift has no range to extend and selects b alone.
    clickLine(2, {"Shift"});
    EXPECT_EQ(selection(), "b");
    clickLine(6, {"Ctrl"});
    EXPECT_EQ(selection(), "bd");
    // The range runs from d, the last line clicked, up to a. The headers between them add no
    // block.
    clickLine(1, {"Shift"});
    EXPECT_EQ(selection(), "abcd");
    // With both keys held, c alone is taken out and no range is made.
    clickLine(5, {"Ctrl", "Shift"});
    EXPECT_EQ(selection(), "abd");
    click("selectRevButton");
    EXPECT_EQ(selection(), "ce");
    clickLine(1);
    EXPECT_EQ(selection(), "a");
    clickLine(3);
    EXPECT_EQ(selection(), "");
    click("allSelectButton");
    EXPECT_EQ(selection(), "abcde");
    click("allDeselectButton");
    EXPECT_EQ(selection(), "");
}

TEST_F(BulkOperationDialogTest, OpensInTheMiddleOfItsOwnerUntilItHasBeenMoved)
{
    OpenProject({{{"one"}}});
    // Moved before the dialog opens, to a middle of (700, 530), so a dialog centred on the screen
    // or at the origin is unlikely to pass.
    owner->SetBounds({100, 80, 1200, 900});
    openDialog();
    const Vector2 middle = owner->GetBounds().Center();
    // Less than two pixels of difference is allowed on each axis, for rounding.
    const auto isInTheMiddle = [&] {
        const Vector2 offset = dialog->GetBounds().Center() - middle;
        return std::abs(offset.x) < 2 && std::abs(offset.y) < 2;
    };
    EXPECT_TRUE(PumpUntil(isInTheMiddle)) << testing::PrintToString(dialog->GetBounds());
}

TEST_F(BulkOperationDialogTest, ScrollsAndRemembersItsBounds)
{
    Testing::MadeSlide slide;
    for (int number = 1; number <= 25; ++number)
        slide.Lines.push_back(std::to_string(number));
    OpenProject({slide});
    openDialog();
    TurnWheel(CenterOf(*list), -2);
    // The wheel has moved the list by two rows, so the second visible line shows 3 instead of 1.
    clickLine(1);
    EXPECT_EQ(selection(), "3");

    const RectF larger{50, 60, 900, 900};
    dialog->SetBounds(larger);
    ASSERT_TRUE(PumpUntil([&] { return list->GetHeight() > 700; }));
    Settle();
    // In the larger window the header and all 25 blocks fit. There is nothing to scroll, and the
    // wheel leaves 1 where it was.
    TurnWheel(CenterOf(*list), -2);
    clickLine(1);
    EXPECT_EQ(selection(), "1");

    // The maximized state and the bounds are remembered apart: the stored bounds are those from
    // before maximizing, and a new dialog still opens maximized.
    dialog->SetShowState(ShowState::Maximized);
    ASSERT_TRUE(PumpUntil([&] { return dialog->GetWidth() > larger.width; }));
    Settle();
    closeBox(*dialog);
    EXPECT_EQ(preferences().Settings["BulkOperationWindowBounds"].ToRectF(), larger);
    openDialog();
    EXPECT_TRUE(PumpUntil([&] { return dialog->GetShowState() == ShowState::Maximized; }));
}

TEST_F(BulkOperationDialogTest, AssignsANarratorAsOneStepAndSelectsByIt)
{
    StartSpeech();
    openWithFiveBlocks();
    const auto narrator = GetApplication().SpeechController->GetNarrators().front();
    // Set on the scripts directly, so that no block starts with the narrator under test and the
    // single undo below has only the assignment to take back.
    for (const auto& slide : editor->GetProject()->Slides) {
        for (const auto& script : slide->Scripts)
            script->SetNarratorName("other");
    }
    const auto assigned
        = [&] { return blocksWhere([&](const auto& script) { return script.NarratorName == narrator.Name; }); };

    EXPECT_EQ(clickAndAnswer(button("assignNarratorRow")), "ナレーターを選択してください。");
    dynamic_cast<NarratorSelector&>(chooser("assignNarratorRow")).SetNarrator(narrator, true);
    EXPECT_EQ(clickAndAnswer(button("assignNarratorRow")), NothingSelected);
    // From b to d across two headers, so the assignment reaches blocks of two slides.
    clickLine(2);
    clickLine(6, {"Shift"});
    Click(button("assignNarratorRow"));
    EXPECT_EQ(assigned(), "bcd");
    SaveScreenshot(*dialog, "BulkOperationDialog-narrator");

    // Moves the selection away first, so that "bcd" below can come only from selecting by
    // narrator.
    clickLine(1);
    // This row has a chooser of its own, which is still empty although the other one is set.
    EXPECT_EQ(clickAndAnswer(button("selectNarratorRow")), "ナレーターを選択してください。");
    dynamic_cast<NarratorSelector&>(chooser("selectNarratorRow")).SetNarrator(narrator, true);
    Click(button("selectNarratorRow"));
    EXPECT_EQ(selection(), "bcd");

    // One undo takes the narrator from all three blocks.
    editor->GetCommandManager().Undo();
    EXPECT_EQ(assigned(), "");
}

TEST_F(BulkOperationDialogTest, AssignsOnlyASoundAsOneStepAndSelectsByIt)
{
    const String bell = AddEffect("bell.wav");
    openWithFiveBlocks();
    const auto assigned = [&] { return blocksWhere([&](const auto& script) { return script.SE->AudioItem == bell; }); };
    // Finds the list again at each use and reads where the row is now, as the rows may have
    // changed since the last click.
    const auto inPickerRow = [&](int index, float x) {
        const auto picker = Find<AudioItemListBox>("listBox");
        return At(*picker, {x, picker->GetRow(index).rect.Center().y});
    };

    EXPECT_EQ(clickAndAnswer(button("assignSeRow")), "効果音を選択してください。");
    Click(chooser("assignSeRow"));
    const auto picker = GetPopup<AudioSelectPopup>();
    picker->GetLibraryList()->GetPathBar()->SetPath("");
    // This click makes no choice, so the picker stays open. With the bell selected, the next one
    // closes it and the chooser takes the name of the sound.
    Click(inPickerRow(2, 8));
    EXPECT_TRUE(picker->IsShown());
    picker->GetLibraryList()->SelectItem(editor->FindSeItem(bell));
    Click(inPickerRow(0, 8));
    EXPECT_FALSE(picker->IsShown());
    EXPECT_EQ(chooser("assignSeRow").GetText(), editor->FindSeItem(bell)->GetName());

    EXPECT_EQ(clickAndAnswer(button("assignSeRow")), NothingSelected);
    // Assigns in two steps, first to a and then, with the selection reversed, to the other four.
    // One undo takes back only the second step, which leaves a.
    clickLine(1);
    Click(button("assignSeRow"));
    click("selectRevButton");
    Click(button("assignSeRow"));
    EXPECT_EQ(assigned(), "abcde");
    SaveScreenshot(*dialog, "BulkOperationDialog-sound");
    editor->GetCommandManager().Undo();
    EXPECT_EQ(assigned(), "a");

    dynamic_cast<AudioSelectButton&>(chooser("selectSeRow")).SetAudioItem(editor->FindSeItem(bell));
    Click(button("selectSeRow"));
    EXPECT_EQ(selection(), "a");
}

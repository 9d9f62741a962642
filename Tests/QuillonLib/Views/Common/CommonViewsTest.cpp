/*
 * Drives the shared panels, forms and the narrator selector with real clicks and keys in a test
 * window, and checks what they show, where they place things and which events they raise. The
 * panel test counts an editor's events to show when listening stops. The selector test is one long
 * sequence: each step starts from the narrator that the step before left chosen, and the list of
 * changes is compared only at the end.
 */
#include "QuillonLib/Speech/KanteloController.h"
#include "QuillonLib/Views/Common/LabelItemListLayoutEditorPanel.h"
#include "QuillonLib/Views/Common/NarratorPopupListPanel.h"
#include "QuillonLib/Views/Common/NarratorSelector.h"
#include "QuillonLib/Views/Common/QlnDockItemListPanel.h"
#include "QuillonLib/Views/Common/QlnLabelItemListLayoutPanel.h"
#include "QuillonLib/Views/Common/TimeInputBox.h"
#include "Tests/Support/Basics/ExpectFailure.h"
#include "Tests/Support/Speech/SpeechTest.h"
#include "Tests/Support/Views/ViewTest.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinGUI/Controls/Label.h"

namespace Testing {
namespace {

using namespace Quillon;
using namespace Zorlin;
using namespace Zorlin::GUI;
using CommonViews = ViewTest;

// Makes the listening of the base class visible from outside. The counter is held by reference, so
// it has to outlive the panel.
class CountingPanel : public LabelItemListLayoutEditorPanel {
public:
    CountingPanel(EditorPtr editor, int& count)
        : LabelItemListLayoutEditorPanel(std::move(editor))
    {
        listen(m_editor->SlideBgmModeChanged, [&count] { ++count; });
    }

    StringRef GetPanelId() const override { return "Counting"; }
};

TEST_F(CommonViews, PanelBelongsToOneEditorAndListensWhileItLives)
{
    int count = 0;
    // The base constructor has to refuse the null editor, because the body of CountingPanel goes
    // straight on to use m_editor.
    EXPECT_FAILURE(MakePtr<CountingPanel>(nullptr, count), InvalidOperationException, "editor is null");
    OpenProject({{{"a"}}});
    auto panel = MakePtr<CountingPanel>(editor, count);
    const int number = editor->GetInstanceNumber();
    EXPECT_TRUE(panel->IsMatch("Counting", number));
    // A fraction is cut off before the numbers are compared: for instance number 3, 3.9 still
    // matches and 4 does not.
    EXPECT_TRUE(panel->IsMatch("Counting", number + 0.9));
    EXPECT_FALSE(panel->IsMatch("Counting", number + 1));
    EXPECT_FALSE(panel->IsMatch("Counting", nullptr));
    EXPECT_FALSE(panel->IsMatch("Other", number));

    editor->ChangeBgmMode(editor->CurrentSlide(), QlnBgmMode::Stop);
    // Only the first change of mode is counted. The listener goes with the panel, so the second
    // change, made after the reset, leaves the count at 1.
    panel.Reset();
    editor->ChangeBgmMode(editor->CurrentSlide(), QlnBgmMode::Start);
    EXPECT_EQ(count, 1);
}

TEST_F(CommonViews, FormsHaveTheWideMargins)
{
    const auto expectMargins = [](const auto& form, float left, float gap) {
        const auto input = MakePtr<TimeInputBox>();
        // The lambda returns the bounds by value, and the reference keeps that copy alive to the
        // end of the outer lambda. The form gets its size before the bounds are read, so that they
        // are those of the finished layout.
        const RectF& label = [&] {
            const auto widget = form->AddLabelItem("待機", input);
            form->SetSize({400, 200});
            return widget->GetBounds();
        }();
        EXPECT_EQ(label.Position(), (Vector2{left, 37}));
        EXPECT_EQ(input->GetPosition(), (Vector2{label.Right() + gap, 30}));
    };
    expectMargins(MakePtr<QlnLabelItemListLayoutPanel>(40, 20), 50, 40);
    expectMargins(MakePtr<QlnDockItemListPanel>("OperationPanel"), 60, 15);
}

TEST_F(CommonViews, NarratorSelectorChangesOnlyForAChoice)
{
    // A second narrator, for the keys to move to.
    FileSystem::WriteAtomically(GetVoicesFolder() / "second.htsvoice", MakeJapaneseVoice());
    StartSpeech();
    const auto panel = MakePtr<QlnLabelItemListLayoutPanel>(20, 0);
    const auto selector = MakePtr<NarratorSelector>();
    selector->SetBordered(true);
    panel->AddLabelItem("話者", selector);
    panel->AddLabelItem("待機時間", MakePtr<TimeInputBox>());
    std::vector<bool> changes;
    selector->NarratorChanged += [&](bool byUser) { changes.push_back(byUser); };
    // This narrator is in no list, so any later change of name must come from the popup. It also
    // raises the first event, with false because no user chose it.
    selector->SetNarrator({.Name = "Gone", .Emotions = {}, .Icon = {}}, false);
    ShowInWindow(panel, {400, 200});
    // A click just after the popup has closed is ignored.
    const auto open = [&] {
        // Clicks again until the popup is there, since a single click may be one of those ignored.
        return PumpUntil([&] {
            Click(*selector);
            return GetPopup<NarratorPopupListPanel>() != nullptr;
        });
    };

    ASSERT_TRUE(open());
    // This point is outside the popup: the click closes it and chooses nothing.
    Click(At(*panel, {380, 180}));
    EXPECT_FALSE(GetPopup());
    EXPECT_EQ(selector->GetNarrator().Name, "Gone");

    ASSERT_TRUE(open());
    Click(At(*GetPopup(), {60, 14}));
    EXPECT_FALSE(GetPopup());
    EXPECT_EQ(selector->GetNarrator().Name, GetApplication().SpeechController->GetNarrators().front().Name);

    // As any drop-down list: the chosen row, clicked again, and Return close it.
    ASSERT_TRUE(open());
    Click(At(*GetPopup(), {60, 14}));
    EXPECT_FALSE(GetPopup()) << "the chosen row, clicked again";
    ASSERT_TRUE(open());
    PressKeys("Enter");
    EXPECT_FALSE(GetPopup()) << "Return";

    // Down and Up only move the highlight: Escape keeps the narrator, and Return takes the highlighted one.
    const auto& narrators = GetApplication().SpeechController->GetNarrators();
    ASSERT_GE(narrators.Count(), 2);
    ASSERT_TRUE(open());
    PressKeys("Down");
    EXPECT_TRUE(GetPopup());
    PressKeys("Escape");
    EXPECT_FALSE(GetPopup());
    EXPECT_EQ(selector->GetNarrator().Name, narrators[0].Name);
    ASSERT_TRUE(open());
    // In a list of two rows these keys end on the second one, starting from the first.
    for (const char* key : {"Up", "Down", "Down"})
        PressKeys(key);
    SaveScreenshot(*panel, "narrator-selector");
    PressKeys("Enter");
    EXPECT_FALSE(GetPopup());
    EXPECT_EQ(selector->GetNarrator().Name, narrators[1].Name);

    Settle();
    // Three events in all: the call above, the click on the first row and the last Return. Closing
    // the popup, choosing the same row again and moving the highlight raise none.
    EXPECT_EQ(changes, (std::vector{false, true, true}));
}

}
}

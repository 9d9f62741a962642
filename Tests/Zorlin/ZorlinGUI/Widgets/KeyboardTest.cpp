/*
 * Sends real key presses to a window and logs the key, text and composition events that come out.
 * RecordKeys logs keys in the notation of shortcuts, and RecordCompositions logs the life of a
 * composition up to its commit. Because both write to the same list, an expected list also proves
 * what did not happen, such as a key that reached a widget although the input method used it.
 * Several tests therefore attach their recorders only after the preparing clicks and typing.
 */
#include "Tests/Zorlin/ZorlinGUI/Widgets/SceneTest.h"
#include "ZorlinGUI/Frames/PopupPanel.h"

namespace Testing {
namespace {

class Keyboard : public SceneTest {
protected:
    void RecordKeys(Widget& widget)
    {
        // A chord also sends a KeyDown for each modifier. These are left out, so Ctrl+B gives one
        // entry and not two.
        widget.KeyDown += [this](KeyEventArg& event) {
            if (event.key < VirtualKey::Shift || event.key > VirtualKey::Alt)
                events.push_back(ShortcutKey::FromEvent(event).ToString());
        };
    }

    void RecordCompositions(TextInput& target)
    {
        Record(target.CompositionStart, "start");
        Record(target.CompositionEnd, "end");
        target.InputText += [this](const InputTextEventArg& event) { events.push_back("commit " + event.text); };
        // Each segment becomes its attribute number followed by its text, as in [0にほんご], and an
        // empty composition becomes an empty entry. A repeat of the previous entry is dropped, so
        // the lists do not depend on how often the same state is reported.
        target.CompositionText += [this](const CompositionTextEventArg& event) {
            String entry;
            for (const auto& [attribute, text] : event.segments)
                entry += String::Format("[{}{}]", static_cast<int>(attribute), text);
            if (events.empty() || events.back() != entry)
                events.push_back(entry);
        };
    }

    Ptr<InputBox> input = panel->AddNewChild<InputBox>("Input", RectF{10, 60, 200, 40});
};

TEST_F(Keyboard, ATextWidgetGetsCharactersAndKeepsPlainKeysToItself)
{
    Open();
    RecordKeys(*panel);
    Click(*input);
    Type("a1\b\t\né😀");
    for (const StringRef chord : {"Left", "Ctrl+B", "Alt+minus", "Shift+2", "Home", "F2"})
        PressKeys(chord);
    // The line feed arrives as a carriage return, and Shift+2 adds the @. The chords with Ctrl and
    // Alt add no character.
    EXPECT_EQ(input->GetText(), "a1\b\t\ré😀@");
    // The panel sees only what the input box lets through. The typed characters and Left are
    // missing, while Shift+2 both enters text and bubbles.
    EXPECT_THAT(TakeEvents(), ElementsAre("Ctrl+B", "Alt+-", "Shift+2", "Home", "F2"));

    Click(*first);
    Type("x.");
    EXPECT_THAT(events, ElementsAre("X", "."));
}

TEST_F(Keyboard, TabFollowsTheTabOrder)
{
    Open();
    const auto skipped = panel->AddNewChild<Box>("Skipped");
    skipped->SetEnable(false);
    for (const auto& widget : panel->GetChildren()) {
        widget->SetTabStop(true);
        widget->SetTabKeyMovesFocus(true);
        Record(widget->GotFocus, widget->GetName());
        // The expected list holds no Tab entry, so a Tab that moves the focus must not reach
        // KeyDown.
        RecordKeys(*widget);
    }
    first->SetTabIndex(2);
    second->Focus();
    for (const StringRef chord : {"Tab", "Tab", "Tab", "Shift+Tab"})
        PressKeys(chord);
    // First comes last because of its tab index of 2, and the disabled box is passed over. The
    // third Tab wraps around to Second, and Shift+Tab wraps back to First.
    EXPECT_THAT(events, ElementsAre("Second", "Input", "First", "Second", "First"));
}

TEST_F(Keyboard, AnInputMethodComposesAndCommitsOnce)
{
    UseJapaneseInputMethod();
    Open();
    Click(*input);
    RecordKeys(*input);
    RecordCompositions(*input);

    Type("nihongo");
    ASSERT_THAT(events, testing::Not(IsEmpty()));
    EXPECT_EQ(events.front(), "start");
    EXPECT_EQ(TakeEvents().back(), "[0にほんご]");
    Type(" ");
    EXPECT_EQ(TakeEvents().back(), "[1日本語]");
    Type("\n");
    // The whole list is compared, so the text is committed exactly once and Enter itself brings no
    // key entry.
    EXPECT_THAT(TakeEvents(), ElementsAre("", "commit 日本語", "start", "", "end"));

    Type("watashihagakusei ");
    // A longer phrase is converted in several segments: the first has attribute 1 and the ones
    // after it 2.
    EXPECT_THAT(TakeEvents().back(), testing::MatchesRegex(R"(\[1.+\]\[2.+\])"));
    Click(*first);
    // Moving the focus away ends the composition without a commit.
    EXPECT_THAT(TakeEvents(), ElementsAre("", "end"));

    RecordKeys(*first);
    Type("a");
    EXPECT_THAT(events, ElementsAre("A"));
}

TEST_F(Keyboard, ShortcutsWithCtrlPassAnInputMethodThatIsNotComposing)
{
    UseJapaneseInputMethod();
    Open();
    Click(*input);
    // The final line feed commits the text, so no composition is open when the shortcuts follow.
    Type("nihongo \n");
    RecordCompositions(*input);
    Record(input->Undo, "undo");
    Record(input->Redo, "redo");
    // The desktop's redo key redoes besides the program's own.
    for (const StringRef chord : {"Ctrl+Z", "Ctrl+Shift+Z", "Ctrl+Z", "Ctrl+Y"})
        PressKeys(chord);
    EXPECT_THAT(TakeEvents(), ElementsAre("undo", "redo", "undo", "redo"));
    // Nothing is left half composed that would swallow the next shortcuts.
    Record(input->Copy, "copy");
    Record(input->Paste, "paste");
    for (const StringRef chord : {"Ctrl+Shift+Z", "Ctrl+C", "Ctrl+V"})
        PressKeys(chord);
    EXPECT_THAT(TakeEvents(), ElementsAre("redo", "copy", "paste"));

    // A composition keeps every key.
    Type("ni");
    PressKeys("Ctrl+Shift+Z");
    EXPECT_THAT(TakeEvents(), testing::AllOf(testing::Contains("start"), testing::Not(testing::Contains("redo"))));
}

TEST_F(Keyboard, AKeyWithCtrlComposesNothingAndTheInputMethodKeepsItsOwnKeys)
{
    // Besides its usual Shift+Space, the input method switches on and off with a key of Ctrl, as a user may set it.
    UseJapaneseInputMethod("(define-key anthy-on-key? '(\"<Control>o\" \"<Shift> \"))\n"
                           "(define-key anthy-off-key? '(\"<Control>o\" \"<Shift> \"))\n");
    Open();
    Click(*input);
    Type("nihongo \n");
    RecordCompositions(*input);
    RecordKeys(*input);
    Record(input->Redo, "redo");

    // Bound to nothing, so the input method sees it.
    PressKeys("Ctrl+Shift+K");
    PressKeys("Ctrl+Y");
    // Ctrl+Y shows up only as "redo": a key that is taken as a shortcut gives no KeyDown, while
    // the unbound chord does.
    EXPECT_THAT(TakeEvents(), ElementsAre("Ctrl+Shift+K", "redo"));
    EXPECT_EQ(input->GetText(), "日本語");

    for (const StringRef toggle : {"Shift+space", "Ctrl+O"}) {
        PressKeys(toggle);
        Type("a");
        // With the input method off, the letter is both a key and committed text. The toggle
        // itself leaves no entry, nor does it when pressed again to switch back on.
        EXPECT_THAT(TakeEvents(), ElementsAre("A", "commit a")) << toggle;
        PressKeys(toggle);
        Type("n");
        EXPECT_THAT(TakeEvents(), ElementsAre("start", "[0n]")) << toggle;
        // Commits the open composition and clears the log, so the next toggle starts from the same
        // state.
        Type("a\n");
        TakeEvents();
    }
}

TEST_F(Keyboard, APopupTakesTextThroughItsOwnersInputMethod)
{
    UseJapaneseInputMethod();
    Open();
    const auto popup = MakePtr<PopupPanel>();
    const auto popupInput = MakePtr<InputBox>(RectF{});
    popup->SetClientSize({100, 30});
    popup->SetMainWidget(popupInput);
    popup->ShowPopup(first.Get(), {0, 40}, {});
    Settle();
    // The popup's box needs the focus before typing, and the converted text shows that the input
    // method serves it there.
    Click(*popupInput);
    Type("nihongo \n");
    EXPECT_EQ(popupInput->GetText(), "日本語");
}

}
}

/*
 * Tests shortcuts in layers: reading and writing their text, matching key sequences in a
 * ShortcutKeyState, and real key presses that travel from the focused widget to the window and the
 * global actions. Keys turns text such as "Ctrl+K, C" into a sequence, and MakeAction builds an
 * action that logs its name when it runs. The edit commands are events of widgets, while their
 * keys are held by the manager. There a key is first set for a command and takes effect once it is
 * applied.
 */
#include "Tests/Zorlin/ZorlinGUI/Widgets/SceneTest.h"

namespace Testing {
namespace {

using Result = ShortcutKeyState::Result;

KeySequence Keys(StringRef text)
{
    KeySequence keys;
    // The separator includes the space, so "Ctrl+K, C" gives two keys.
    for (const StringRef key : text.Split(", "))
        keys.Add(ShortcutKey::Parse(key));
    return keys;
}

class Shortcuts : public SceneTest {
protected:
    Ptr<ActionEventWithShortcutKey> MakeAction(std::string name, List<KeySequence> keys, bool isEnabled = true)
    {
        return MakePtr<ActionEventWithShortcutKey>(
            name, "", [=, this] { events.push_back(name); }, [=] { return isEnabled; }, keys);
    }
};

// Modifiers are written in a fixed order whatever order they were read in, names are
// case-sensitive, and the last key named wins, as in "A+F19". Text whose key cannot be read gives
// 0xFFFF but keeps its modifiers. Writing and reading are not exact opposites: key 9 is written as
// Tab, which is not read back, and 187 is written as +, which is read as 107.
TEST(ShortcutKeyText, IsReadAndWritten)
{
    const struct {
        StringRef text;
        int key;
        StringRef written;
    } cases[]{{" Alt + Shift+Ctrl+⌘ + S ", 'S', "⌘+Ctrl+Shift+Alt+S"}, {"Ctrl++", 107, "Ctrl++"}, {"+", 107, "+"},
        {"ctrl+s", 0xFFFF, ""}, {"Ctrl+Tab", 0xFFFF, "Ctrl+"}, {"Delete", 46, "Del"}, {"A+F19", 130, "F19"},
        {"F20", 0xFFFF, ""}, {"7", '7', "7"}, {"/", 191, "/"}, {"\\", 220, "\\"}, {"", 0xFFFF, ""}};
    for (const auto& [text, key, written] : cases) {
        EXPECT_EQ(ShortcutKey::Parse(text).key, key) << text;
        EXPECT_EQ(ShortcutKey::Parse(text).ToString(), written);
    }
    EXPECT_EQ(ShortcutKey::ListToString({ShortcutKey(9), ShortcutKey(99, true), ShortcutKey(187)}), "Tab, Ctrl+3, +");
}

TEST_F(Shortcuts, SequencesMatchKeyByKey)
{
    ShortcutKeyState state;
    // Pressing G completes "short" and "also" at once, so "long" is never reached and H begins
    // anew without a match. A disabled action still completes its sequence but does not run.
    state.actions = {MakeAction("comment", {Keys("Ctrl+K, C"), Keys("Ctrl+K, D"), Keys("X, Y")}),
        MakeAction("long", {Keys("G, H")}), MakeAction("short", {Keys("G")}), MakeAction("also", {Keys("G")}),
        MakeAction("refused", {Keys("R")}, false)};
    const struct {
        StringRef typed;
        Result last;
        // After Ctrl+K, G ends the sequence without counting as a fresh G, and Y does not match
        // because it belongs to the sequence that starts with X. All cases share one state, so the
        // unfinished Ctrl+K has to stay last.
        std::vector<std::string> run;
    } cases[]{{"Ctrl+K, C", Result::Completed, {"comment"}}, {"Ctrl+K, G", Result::NoMatch, {}},
        {"Ctrl+K, Y", Result::NoMatch, {}}, {"G, H", Result::NoMatch, {"short", "also"}}, {"R", Result::Completed, {}},
        {"Ctrl+K", Result::Continued, {}}};
    for (const auto& [typed, last, run] : cases) {
        Result result{};
        for (const ShortcutKey& key : Keys(typed))
            result = state.ProcessKey(key);
        EXPECT_EQ(result, last) << typed;
        EXPECT_EQ(TakeEvents(), run) << typed;
    }
}

TEST_F(Shortcuts, RealKeysReachTheNearestActionAndThenTheGlobalOnes)
{
    Open();
    // Ctrl++ is bound on the panel, in the window and globally, and the nearest one to the focus
    // must win. Both the equal key and the keypad's plus trigger it.
    panel->GetShortcutActions() = {MakeAction("panel", {Keys("Ctrl++")})};
    window->GetShortcutActions()
        = {MakeAction("window", {Keys("Ctrl++")}), MakeAction("sequence", {Keys("Ctrl+K, Shift+1")})};
    GetManager().GetGlobalActions().actions = {MakeAction("global", {Keys("F5"), Keys("Ctrl++")})};
    Click(*first);

    for (const StringRef chord : {"Ctrl+equal", "Ctrl+KP_Add", "Ctrl+K", "Shift+1", "F5"})
        PressKeys(chord);
    EXPECT_THAT(TakeEvents(), ElementsAre("panel", "panel", "sequence", "global"));

    // The window's shortcuts go on working when the focused widget has died.
    panel->RemoveChild(std::exchange(first, nullptr));
    PressKeys("Ctrl+equal");
    EXPECT_THAT(events, ElementsAre("window"));
}

TEST_F(Shortcuts, EditCommandsBubbleUntilHandledAndFollowTheirKeys)
{
    Open();
    auto& manager = GetManager();
    Record(first->Undo, "first");
    // Handling the event here stops it, which is why "root" is missing from the first list.
    panel->Undo += [](HandleEventArg& event) { event.handled = true; };
    Record(root->Undo, "root");
    Record(root->Redo, "redo");
    Record(root->Paste, "paste");
    root->Copy += [&](CopyEventArg& event) { events.push_back(event.cut ? "cut" : "copy"); };
    first->Focus();
    for (const StringRef chord : {"Ctrl+Z", "Ctrl+Y", "Ctrl+C", "Ctrl+X", "Ctrl+V"})
        PressKeys(chord);
    EXPECT_THAT(TakeEvents(), ElementsAre("first", "redo", "copy", "cut", "paste"));

    const auto menuAction = manager.CreateSpecialShortcutKeyAction(root.Get(), GUIManager::SpecialShortcutKeys::Undo);
    // The menu text follows the new key at once, but the key itself works only after
    // ApplyShortcutKeysToAction. The first Ctrl+U therefore logs nothing.
    manager.SetShortcutKey("Undo", ShortcutKey('U', true));
    EXPECT_EQ(menuAction->GetText(), "元に戻す");
    EXPECT_EQ(menuAction->GetShortcutText(), "Ctrl+U");
    PressKeys("Ctrl+U");
    // Runs the command on the root it was created for, not on the focused widget, and so logs
    // "root".
    menuAction->Execute();
    EXPECT_TRUE(manager.ApplyShortcutKeysToAction("Undo", "Undo"));
    PressKeys("Ctrl+Z");
    PressKeys("Ctrl+U");
    EXPECT_THAT(TakeEvents(), ElementsAre("root", "first"));

    EXPECT_FALSE(manager.ApplyShortcutKeysToAction("SelectAll", "SelectAll"));
    EXPECT_EQ(manager.FindCommandByShortcutKeys(Keys("Ctrl+C"), {}), "Copy");
    // The second argument names commands to ignore, so a command does not clash with its own key.
    EXPECT_EQ(manager.FindCommandByShortcutKeys(Keys("Ctrl+C"), {"Copy"}), "");
    manager.SetShortcutKey("Unbound", ShortcutKey::None());
    // Having no key is not a match, so commands without one are not reported as sharing it.
    EXPECT_EQ(manager.FindCommandByShortcutKeys({ShortcutKey::None()}, {}), "");
}

TEST_F(Shortcuts, TheDesktopRedoKeyRedoesUnlessACommandHasIt)
{
    Open();
    auto& manager = GetManager();
    Record(root->Redo, "redo");
    first->Focus();
    PressKeys("Ctrl+Shift+Z");
    manager.SetShortcutKey("Redo", ShortcutKey('R', true));
    ASSERT_TRUE(manager.ApplyShortcutKeysToAction("Redo", "Redo"));
    // Redo has moved to Ctrl+R, yet the desktop's key goes on working beside it.
    PressKeys("Ctrl+Shift+Z");
    EXPECT_THAT(TakeEvents(), ElementsAre("redo", "redo"));

    // As the key settings leave a command that has been given no key.
    manager.SetShortcutKey("Redo", ShortcutKey::None());
    ASSERT_TRUE(manager.ApplyShortcutKeysToAction("Redo", "Redo"));
    PressKeys("Ctrl+Shift+Z");
    EXPECT_THAT(TakeEvents(), testing::IsEmpty());

    // A command's own key stays its own, also while Redo has a key.
    manager.SetShortcutKey("Redo", ShortcutKey('R', true));
    ASSERT_TRUE(manager.ApplyShortcutKeysToAction("Redo", "Redo"));
    manager.SetShortcutKey("Play", ShortcutKey('Z', true, true));
    // The key is set in the manager and also bound in the window, and both are undone below before
    // Redo gets its sequence.
    window->GetShortcutActions() = {MakeAction("play", {Keys("Ctrl+Shift+Z")})};
    PressKeys("Ctrl+Shift+Z");
    EXPECT_THAT(TakeEvents(), ElementsAre("play"));

    // One key cannot stand for a sequence: it would only begin it.
    manager.SetShortcutKey("Play", ShortcutKey::None());
    window->GetShortcutActions() = {};
    manager.SetShortcutKeys("Redo", Keys("Ctrl+K, Ctrl+R"));
    ASSERT_TRUE(manager.ApplyShortcutKeysToAction("Redo", "Redo"));
    PressKeys("Ctrl+Shift+Z");
    // Had Ctrl+Shift+Z begun the sequence in place of Ctrl+K, this key would complete it and log
    // "redo".
    PressKeys("Ctrl+R");
    EXPECT_THAT(TakeEvents(), testing::IsEmpty());
    PressKeys("Ctrl+K");
    PressKeys("Ctrl+R");
    EXPECT_THAT(TakeEvents(), ElementsAre("redo"));
}

}
}

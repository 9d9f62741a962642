/*
 * Edits shortcut keys in the dialog and compares three things: the text in a field, the key
 * registered with the manager, and how often the dialog has applied its changes. A key typed into
 * a field is only shown at first; it is registered when the edit ends, which may happen through
 * another field, a label, the wheel, the menu or closing. Key files are saved, loaded and reset
 * through the menu, with the answers to the boxes prepared beforehand.
 */
#include "QuillonLib/Views/Dialogs/KeyMapDialog.h"
#include "Tests/QuillonLib/Views/Dialogs/DialogTest.h"

#include <gmock/gmock.h>

using namespace Quillon;
using namespace Zorlin;
using namespace Zorlin::GUI;
using namespace testing;

namespace {

class KeyMapDialogTest : public Testing::DialogTest {
protected:
    KeyMapDialogTest()
    {
        // Both keys are set before the dialog opens. The second belongs to a command without a
        // row, for a conflict that the dialog cannot name.
        GetManager().SetShortcutKey("SaveProject", ShortcutKey::Parse("Ctrl+S"));
        GetManager().SetShortcutKey("WithoutRow", ShortcutKey::Parse("F9"));
        dialog = open<KeyMapDialog>([this] { ++applyCount; });
    }

    // Gives an empty string for a command without keys, so it can be compared directly with the
    // text of a field.
    static String registered(StringRef command)
    {
        const KeySequence* keys = GetManager().GetShortcutKeys(command);
        return keys ? ShortcutKey::ListToString(*keys) : "";
    }

    static String shown(StringRef command) { return Find("key:" + command)->GetText(); }

    // Leaves the edit open. What was typed counts only after something else ends it.
    void press(StringRef command, StringRef keys)
    {
        click("key:" + command);
        PressKeys(keys);
    }

    // A click on plain text, which ends an edit without starting another.
    void clickALabel() { Click(At(*Find("key:OpenProject")->GetParent()->GetChild(1), {5, 5})); }

    // Returns the text of the last box.
    String chooseFromMenu(StringRef item)
    {
        click("save_and_load");
        click(item);
        return waitForAnswers();
    }

    // The answers are queued in the order the boxes appear: the file, Yes, then one for each
    // expected error. The count has to be exact, since the wait ends only when all are used.
    String load(const String& file, int errorCount = 0)
    {
        dialogs.ChooseFile(file);
        dialogs.AnswerMessageBox(Answer::Yes);
        while (errorCount-- > 0)
            dialogs.AnswerMessageBox();
        return chooseFromMenu("KeyMapLoad");
    }

    int applyCount = 0;
    Ptr<KeyMapDialog> dialog;
};

}

TEST_F(KeyMapDialogTest, RegistersAKeyWhenTheEditEnds)
{
    // Each command that has a default entry must have exactly one field.
    for (const auto& [binding, command] : preferences().ShortcutCommands)
        EXPECT_THAT(FindWidgetsByPath("key:" + binding), SizeIs(1)) << binding;

    press("OpenProject", "Ctrl+Shift+O");
    EXPECT_EQ(shown("OpenProject"), "Ctrl+Shift+O");
    EXPECT_EQ(registered("OpenProject"), "");
    // These two keys cannot be assigned. They neither replace the text typed before nor end the
    // edit.
    for (const StringRef unwritable : {"Tab", "Escape"})
        PressKeys(unwritable);
    press("SaveProjectAs", "BackSpace");
    EXPECT_EQ(registered("OpenProject"), "Ctrl+Shift+O");
    // Shift alone clears the field. Ending the edit of SaveProjectAs, where nothing had changed,
    // adds no apply, so the count is still 1.
    press("SaveProject", "Shift");
    EXPECT_EQ(applyCount, 1);
    clickALabel();
    EXPECT_EQ(registered("SaveProject"), "");

    press("SyncPPTX", "F5");
    TurnWheel(CenterOf(*Find("key:SyncPPTX")), -1);
    EXPECT_EQ(registered("SyncPPTX"), "F5");
    press("SyncPPTX", "F6");
    closeBox(*dialog);
    EXPECT_EQ(registered("SyncPPTX"), "F6");
    // One apply for each edit that changed something: OpenProject, SaveProject, then F5 and F6 for
    // SyncPPTX.
    EXPECT_EQ(applyCount, 4);
}

TEST_F(KeyMapDialogTest, ADuplicateShowsTheBalloonAndIsNeverRegistered)
{
    const auto balloon = Find("warningPanel");
    const auto expectBalloon = [&](StringRef label, StringRef command, float offset) {
        EXPECT_TRUE(balloon->IsVisible());
        EXPECT_EQ(balloon->Inspect()["Label"].AsString(), label);
        // The balloon starts 40 to the left of the field. It stands 30 below the top of the field,
        // or 120 above it for Copy.
        EXPECT_EQ(At(*balloon, {40, 0}), At(*Find("key:" + command), {0, offset}));
    };

    press("OpenProject", "Ctrl+S");
    expectBalloon("\"プロジェクトファイルを保存\"", "OpenProject", 30);
    SaveScreenshot(*dialog, "KeyMapDialog");
    click("ResetButton");
    EXPECT_FALSE(balloon->IsVisible());
    EXPECT_EQ(shown("OpenProject"), "");

    // The reset has cleared the field but not ended its edit, so these keys still go to
    // OpenProject.
    PressKeys("Ctrl+Z");
    expectBalloon("\"元に戻す\"", "OpenProject", 30);
    press("Copy", "F9");
    // F9 belongs to the command without a row, so the quotes stay empty.
    expectBalloon("\"\"", "Copy", -120);
    SaveScreenshot(*dialog, "KeyMapDialog-above");
    clickALabel();
    EXPECT_FALSE(balloon->IsVisible());
    // Ending an edit with a duplicate puts back the registered key: none for OpenProject, Ctrl+C
    // for Copy. Nothing is applied.
    EXPECT_EQ(shown("OpenProject"), "");
    EXPECT_EQ(shown("Copy"), "Ctrl+C");
    EXPECT_EQ(applyCount, 0);
}

TEST_F(KeyMapDialogTest, KeyFilesAreSavedLoadedAndReset)
{
    press("OpenProject", "F2");
    // Given without an ending; the dialog adds ".qks". Opening the menu ends the edit, so F2 is in
    // the file.
    dialogs.ChooseFile(folder / "mine");
    chooseFromMenu("KeyMapSave");
    const String saved = FileSystem::ReadAllBytes(folder / "mine.qks");
    const auto document = Property::Value::ParseToml(saved);
    // Commands without a key are written too, as empty strings. Loading the file can therefore
    // clear a default such as Space for PlayPause2.
    EXPECT_EQ(document.Size(), preferences().ShortcutCommands.size());
    EXPECT_EQ(document["OpenProject"], "F2");
    EXPECT_EQ(document["PlayPause2"], "");

    dialogs.AnswerMessageBox(Answer::No);
    chooseFromMenu("KeyMapDefault");
    EXPECT_EQ(shown("OpenProject"), "F2");
    dialogs.AnswerMessageBox(Answer::Yes);
    chooseFromMenu("KeyMapDefault");
    EXPECT_EQ(shown("OpenProject"), "");
    EXPECT_EQ(shown("PlayPause2"), "Space");

    load(folder / "mine.qks");
    EXPECT_EQ(shown("OpenProject"), "F2");
    EXPECT_EQ(shown("PlayPause2"), "");
    // The edit, the confirmed reset and the load each apply once; the reset answered with No does
    // not.
    EXPECT_EQ(applyCount, 3);
}

TEST_F(KeyMapDialogTest, ADamagedFileChangesNothingAndABadMemberOnlyItself)
{
    const auto before = GetManager().GetAllShortcutKeys();
    // The text breaks off in the middle, so even the readable line for Copy is not taken over.
    EXPECT_EQ(load(folder.Write("damaged.qks", "Copy = \"F1\"\n[["), 1),
        "キー設定の読み込みに失敗しました.「damaged.qks」はキー設定のファイルとして読めません。"
        "ファイルの中身を確かめるか、別のファイルを選んでください。\r\nthis Value is not Object or Array");
    EXPECT_EQ(GetManager().GetAllShortcutKeys(), before);
    EXPECT_EQ(applyCount, 0);

    // Only Cut, whose value is a number, is refused and keeps its key. The others are loaded, also
    // the command that has no row, and all of it is applied once.
    EXPECT_EQ(load(folder.Write("partly.qks", "Copy = \"Ctrl+S\"\nCut = 5\nUnknown = \"F3\""), 1),
        "キー設定の読み込みに失敗しました.「partly.qks」の「Cut」のキーを読めないため、このキーは変えませんでした。"
        "ファイルの「Cut」の行を確かめてください。\r\nvalue is not string");
    EXPECT_EQ(shown("Copy"), "Ctrl+S");
    EXPECT_EQ(shown("Cut"), "Ctrl+X");
    EXPECT_EQ(registered("Unknown"), "F3");
    EXPECT_EQ(applyCount, 1);
}

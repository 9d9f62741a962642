/*
 * Answers native file dialogs and message boxes as a user would, in this process and in the
 * separate probe program. In this process the answers are queued before Show, because Show returns
 * only when the dialog is done. With the probe the order is reversed: Run starts the dialog, the
 * driver answers it, and WaitForResult fetches the outcome, which must happen before the next
 * command.
 */
#include "Tests/Support/Basics/Wait.h"
#include "Tests/Support/Gui/ProgramDriver.h"
#include "Tests/Zorlin/ZorlinGUI/TestClient/ProbeTest.h"
#include "Tests/Zorlin/ZorlinGUI/Widgets/SceneTest.h"
#include "ZorlinGUI/Native/NativeFileDialog.h"

#include <thread>

namespace Testing {
namespace {

using Dialogs = SceneTest;
using ProbeDialogs = ProbeTest;

TEST_F(Dialogs, SavingAddsTheExtensionAndThenAsksAboutOverwriting)
{
    Open();
    const TemporaryFolder folder;
    folder.Write("old.mp4", "");
    NativeSaveFileDialog dialog;
    dialog.AddFilter({"動画ファイル(*.mp4)", "mp4"});
    dialog.defaultFileName = "動画";

    // One Show uses up three answers: "old" becomes old.mp4, which exists, the No leads back to
    // the file dialog, and "v1.2" is accepted. Its ".2" does not count as the filter's extension,
    // so the result is v1.2.mp4.
    dialogs.ChooseFile(folder / "old");
    dialogs.AnswerMessageBox(MessageBoxResult::No);
    dialogs.ChooseFile(folder / "v1.2");
    EXPECT_TRUE(dialog.Show(window.Get()));
    dialogs.ChooseFile(folder / "old");
    dialogs.AnswerMessageBox(MessageBoxResult::Yes);
    EXPECT_TRUE(dialog.Show(window.Get()));
    // The extension is recognised in any case, so nothing is appended.
    dialogs.ChooseFile(folder / "new.MP4");
    EXPECT_TRUE(dialog.Show(nullptr));
    dialogs.CancelFileDialog();
    EXPECT_FALSE(dialog.Show(nullptr));

    // Results pile up over the calls of Show, and the cancelled one adds none.
    EXPECT_THAT(dialog.results, ElementsAre(folder / "v1.2.mp4", folder / "old.mp4", folder / "new.MP4"));
    EXPECT_EQ(dialogs.GetSeen()[0].text, "動画");
    EXPECT_THAT(dialogs.GetSeen()[1].text, HasSubstr("old.mp4"));
}

TEST_F(Dialogs, CallsOfOtherThreadsAndAnimationsRunWhileAFileDialogIsOpen)
{
    Open();
    const TemporaryFolder folder;
    const String file = folder.Write("Deck.PPTX", "");
    NativeOpenFileDialog dialog;
    dialog.AddFilter({"Decks", "ppt|pptx"});
    dialogs.ChooseFile(file);

    std::jthread worker;
    Application::PostAsyncCall([&] {
        worker = std::jthread([&] { Application::PostAsyncCall([&] { events.push_back("call"); }); });
        // Joined before the dialog opens, so the call is already queued by then. It and the
        // animation can only come before "chosen" if the dialog keeps serving the loop, even from
        // inside a posted call.
        worker.join();
        first->AddAnimation([&](auto, auto) {
            events.push_back("animation");
            return false;
        });
        events.push_back(dialog.Show(window.Get()) ? "chosen" : "cancelled");
    });
    ASSERT_TRUE(PumpUntil([&] { return events.size() == 3; }));
    EXPECT_EQ(events.back(), "chosen");
    EXPECT_EQ(dialog.GetPath(), file);
}

TEST_F(ProbeDialogs, AreAnsweredWithTheKeyboard)
{
    const std::tuple<MessageBoxButtons, MessageBoxResult, MessageBoxResult> cases[]{
        {MessageBoxButtons::OK, MessageBoxResult::Cancel, MessageBoxResult::OK},
        {MessageBoxButtons::OKCancel, MessageBoxResult::OK, MessageBoxResult::OK},
        {MessageBoxButtons::YesNo, MessageBoxResult::No, MessageBoxResult::No},
        {MessageBoxButtons::YesNoCancel, MessageBoxResult::Yes, MessageBoxResult::Yes},
        {MessageBoxButtons::YesNoCancel, MessageBoxResult::Cancel, MessageBoxResult::Cancel}};
    for (const auto& [buttons, pressed, expected] : cases) {
        Run("ask", static_cast<int>(buttons));
        probe.WaitForNativeDialog();
        probe.SaveScreenshot(GetBuiltPath("../screenshots/message-box.png"));
        EXPECT_EQ(probe.AnswerMessageBox(pressed), "Message");
        EXPECT_EQ(WaitForResult(), std::to_string(static_cast<int>(expected)));
    }

    const TemporaryFolder folder;
    const String file = folder.Write("資料 1.pptx", "");
    Run("open");
    // A missing file brings up a message box, and after it the dialog is still open for another
    // choice.
    probe.ChooseFile(folder / "missing.pptx");
    probe.AnswerMessageBox();
    probe.ChooseFile(file);
    EXPECT_EQ(WaitForResult(), file);
    Run("save");
    probe.ChooseFile(folder / "新規");
    EXPECT_EQ(WaitForResult(), folder / "新規.ppt");
}

// So that a wait that fails once in a while tells whether the dialog was missing, or open but not active.
TEST_F(ProbeDialogs, AWaitThatRunsOutTellsWhichWindowsItSaw)
{
    const auto failureOf = [](const std::function<void()>& wait) -> std::string {
        try {
            wait();
        } catch (const std::runtime_error& error) {
            return error.what();
        }
        // Returned as text so that a wait that unexpectedly succeeds shows up in the matcher's
        // output.
        return "no failure";
    };
    const auto isProbeActive = [&] {
        const auto active = probe.GetDesktop().GetActiveWindow();
        return active && active->title == "Probe";
    };
    // The expected message names the active window, so the probe must have become active first.
    ASSERT_TRUE(WaitUntil(isProbeActive));
    EXPECT_THAT(failureOf([&] { probe.WaitForNativeDialog(std::chrono::seconds(1)); }),
        AllOf(testing::StartsWith("timed out waiting for a native dialog; "),
            HasSubstr(R"(the active window was "Probe" (a frame), and no other; the program answered)")));

    Run("ask", static_cast<int>(MessageBoxButtons::OK));
    probe.WaitForNativeDialog();
    EXPECT_THAT(failureOf([&] { probe.WaitForWidget("Missing", {}, std::chrono::seconds(1)); }),
        HasSubstr(R"(the active window was "Message" (a native dialog), beside "Probe" (a frame))"));
    // The box has to be answered, or the probe would never report its result.
    probe.AnswerMessageBox();
    EXPECT_EQ(WaitForResult(), std::to_string(static_cast<int>(MessageBoxResult::OK)));
}

}
}

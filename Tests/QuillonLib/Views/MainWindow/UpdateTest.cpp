/*
 * Runs the main window against a local file server and a shell script that takes the browser's
 * place, and checks where updates, help pages and missing content lead. A test first fills the
 * server's files and queues its message box answers, then starts the program again with the server
 * as its content host. Addresses that reach the browser are read back from the script's log.
 */
#include "QuillonLib/Base/Preferences.h"
#include "QuillonLib/Style/ImageResources.h"
#include "Tests/Drivers/MakePackage/PackageMaker.h"
#include "Tests/QuillonLib/Views/MainWindow/MainWindowTest.h"
#include "Tests/Support/Net/FileServer.h"
#include "ZorlinCore/Files/FileSystem.h"

#include <filesystem>
#include <gmock/gmock.h>

namespace Testing {
namespace {

using namespace Quillon;
using namespace Zorlin;
using namespace testing;

// The main window of a program that has a content service, on a desktop whose browser only notes its addresses.
class UpdateTest : public MainWindowTest, public FileServer {
public:
    UpdateTest()
    {
        // The script is written as an ordinary file, so it needs the execute permission before the
        // desktop entry can run it.
        std::filesystem::permissions(m_browser, std::filesystem::perms::owner_all);
        const Path applications = FileSystem::GetLocalAppDataDirectory() / "applications";
        FileSystem::CreateDirectories(applications);
        FileSystem::WriteAtomically(applications / "browser.desktop",
            "[Desktop Entry]\nType=Application\nName=Browser\nExec=" + m_browser + " %u\n");
        // The run scheme is registered as well, so such an address would reach the log if the
        // program passed it on.
        FileSystem::WriteAtomically(applications / "mimeapps.list",
            "[Default Applications]\nx-scheme-handler/https=browser.desktop\nx-scheme-handler/run=browser.desktop\n");
    }

    // Settings and preferences have to be in place before the window is made. The name returns in
    // lower case in the server's paths, as in /sprevik/manual/.
    void StartAgain()
    {
        CloseWindow();
        Exit();
        Init({.Version = 10002110, .Name = "Sprevik", .ContentsHost = GetOrigin()});
        ImageResources::GetInstance().Load();
        CurrentPreferences().SetIsShowGuideAtStart(false);
        window = MakePtr<MainWindow>();
        window->UpdatePanelStructure();
        GetManager().AddFrame(window);
    }

    void AcceptUpdate(const std::string& address)
    {
        // The raw string ends inside the url value, which the address and the last two characters
        // complete.
        files["/sprevik/setup/update.json"] = R"({"ver": "9.0.0.0", "url": ")" + address + "\"}";
        StartAgain();
        ASSERT_TRUE(PumpUntil([] { return !GUI::FindWidgetsByPath("UpdateIndicator").IsEmpty(); }));
        WaitUntilActive(*window);
        Click(*Find("UpdateIndicator"));
    }

    bool HasBrowsed(const std::string& addresses)
    {
        // The whole log is compared, so a second address must be expected together with the first.
        return PumpUntil([&] { return ReadFile(m_browser + ".log") == addresses; });
    }

private:
    // $0 is the script's own path, which puts the log at m_browser + ".log".
    const std::string m_browser = folder.Write("browser", "#!/bin/sh\necho \"$1\" >>\"$0.log\"\n");
};

TEST_F(UpdateTest, TheIndicatorOpensOnlyWebAddresses)
{
    dialogs.AnswerMessageBox(Answer::Yes);
    dialogs.AnswerMessageBox();
    AcceptUpdate("run:///bin/sh");
    EXPECT_THAT(WaitForAnswers(), EndsWith("run:///bin/sh"));

    dialogs.AnswerMessageBox(Answer::Yes);
    AcceptUpdate("https://localhost/new");
    // The log holds this one line, which also shows that the refused address never got to the
    // browser.
    EXPECT_TRUE(HasBrowsed("https://localhost/new\n"));
}

TEST_F(UpdateTest, HelpAndContactOpenTheServicesPages)
{
    StartAgain();
    Run("Help");
    const std::string manual = GetOrigin() + "/sprevik/manual/\n";
    ASSERT_TRUE(HasBrowsed(manual));
    Run("Contact");
    EXPECT_TRUE(HasBrowsed(manual + GetOrigin() + "/support/\n"));
}

TEST_F(UpdateTest, MissingContentIsOfferedAndWhatArrivesReachesTheOpenProject)
{
    // /good is served and /gone is not, so one of the two offered downloads fails while the other
    // arrives.
    files["/good"] = MakePackage({{"SE/new.wav", "sound"}});
    files["/sprevik/setup/resource.json"] = String::Format(
        R"([{{"key": "gone", "url": "{0}/gone"}}, {{"key": "good", "url": "{0}/good"}}])", GetOrigin());
    dialogs.AnswerMessageBox(Answer::Yes);
    dialogs.AnswerMessageBox();
    StartAgain();
    window->OpenProject(WriteProject("Talk"));

    EXPECT_THAT(WaitForAnswers().std_str(),
        StartsWith("コンテンツダウンロードに失敗しました\r\n「" + GetOrigin()
            + "/gone」からコンテンツをダウンロードできませんでした。"));
    EXPECT_EQ(dialogs.GetSeen().front().title, "コンテンツのダウンロード");
    EXPECT_TRUE(PumpUntil([] { return CurrentEditor()->FindSeItem("%SE_LIB%/new.wav") != nullptr; }));
}

}
}

/*
 * Drives the wizard, the task program that it starts and the installed uninstaller through their
 * windows, as a user would. WizardTest holds the shared steps: start and runUninstaller each
 * follow the driver from the first program to the one it launches and return the finish page's
 * text. ScopeTest repeats its tests for one user and for all users. The remaining tests check
 * which installation is picked from the recorded entries, and what happens when files or entries
 * are missing.
 */
#include "Ostrel/Speech/KanteloAPI.h"
#include "QuillonLib/App/Version.h"
#include "QuillonLib/Base/Folders.h"
#include "Tests/Pettrin/InstallerTest.h"
#include "Tests/Support/App/SprevikDriver.h"
#include "Tests/Support/Basics/HugeFiles.h"
#include "Tests/Support/Basics/TestFiles.h"
#include "Tests/Support/Basics/Wait.h"
#include "ZorlinCore/Files/FileSystem.h"

namespace Testing {

using FileSystem::Exists;
using Property::Value;
using namespace testing;

namespace {

class WizardTest : public InstallerTest {
protected:
    ProcessOptions wizard() const { return {.arguments = {(m_source / WizardName).ToString()}}; }

    static String getSummary(ProgramDriver& wizard)
    {
        // The terms page has a "textBox" as well, so without this wait the terms could be read in
        // place of the summary.
        wizard.WaitForWidget("confirmationPage");
        return wizard.WaitForWidget("textBox")["Text"].AsString();
    }

    static String describe(Scope scope)
    {
        const StringRef label = scope == Scope::AllUsers ? "すべてのユーザー" : "このユーザーのみ";
        return String::Format("{}にインストール\nインストール先: {}", label, GetInstallFolder(scope));
    }

    // Expects the confirmation page to be showing. Afterwards the driver follows the task program,
    // no longer the wizard.
    static String start(ProgramDriver& wizard)
    {
        wizard.Click("nextButton");
        wizard.FollowStartedProgram();
        return finish(wizard, "installed");
    }

    static String runUninstaller(const Path& installFolder, MessageBoxResult removesUserData)
    {
        // The "x" puts the switch in second place, where it must still be found.
        ProgramDriver uninstaller({.arguments = {(installFolder / UninstallerName).ToString(), "x", "/uninstall"}});
        // The first box belongs to the uninstaller and gets the default answer. The question about
        // the user's data comes later, from the task program.
        EXPECT_EQ(uninstaller.AnswerMessageBox(), "Sprevik インストール構成");
        uninstaller.FollowStartedProgram();
        uninstaller.WaitForWidget("progressPage");
        uninstaller.WaitForNativeDialog();
        saveScreenshot(uninstaller, "question");
        EXPECT_EQ(uninstaller.AnswerMessageBox(removesUserData), "Sprevik のアンインストール");
        return finish(uninstaller, "uninstalled");
    }
};

class ScopeTest : public WizardTest, public WithParamInterface<Scope> {
protected:
    void installThroughWizard()
    {
        ProgramDriver driver(wizard());
        const String terms = ReadFile(GetBuiltPath("terms.txt"));
        EXPECT_EQ(driver.WaitForWidget("textBox")["Text"].AsString().Trim(), terms.Trim());
        saveScreenshot(driver, "terms");
        driver.Click("nextButton");
        driver.WaitForWidget("scopePage");
        // This user is the choice already made, so only the other scope needs a click.
        if (GetParam() == Scope::AllUsers)
            driver.Click("allUserButton");
        saveScreenshot(driver, "scope");
        driver.Click("nextButton");
        EXPECT_EQ(getSummary(driver), describe(GetParam()));
        saveScreenshot(driver, "confirmation");
        EXPECT_EQ(start(driver), Installed);
    }

    String getProjectType() const
    {
        // The same name and content are used before and after uninstalling, so a change of type
        // comes from what is registered.
        const Path project = write(m_home / "発表 1.qln", "{}");
        return run({"gio", "info", "--attributes=standard::content-type", project.ToString()});
    }

    // The base class has set HOME and the system root by the time these members are computed. The
    // desktop entry lies in the user's home for both scopes.
    const Path m_folder = GetInstallFolder(GetParam());
    const Path m_applications = GetDataFolder(GetParam()) / "applications";
    const List<Path> m_entries{m_applications / "Sprevik.desktop", m_applications / "Sprevik.Project.desktop",
        m_home / "Desktop/Sprevik.desktop"};
};

// Names the runs by scope, as in Installer/ScopeTest.ReinstallsAndUninstalls/AllUsers, in place of
// a bare index.
INSTANTIATE_TEST_SUITE_P(Installer, ScopeTest, Values(Scope::ThisUser, Scope::AllUsers),
    [](const auto& test) { return test.param == Scope::AllUsers ? "AllUsers" : "ThisUser"; });

TEST_P(ScopeTest, InstallsAProgramThatTheDesktopKnows)
{
    installThroughWizard();

    const Value entry = Value::ParseToml(ReadFile(GetUninstallInfoPath(ProductKeyName, GetParam()).ToString()));
    EXPECT_EQ(entry["InstallDirectory"].AsString(), m_folder.ToString());
    EXPECT_EQ(entry["DisplayVersion"].AsString(), Quillon::FormatVersion(Quillon::ProductVersion));
    // The path is in quotes because the home folder's name has spaces. Its start differs by scope,
    // so only the end is compared.
    EXPECT_THAT(entry["UninstallString"].AsString(), EndsWith("/Sprevik/uninstall\" /uninstall"));
    EXPECT_FALSE(isRegistered(GetParam() == Scope::AllUsers ? Scope::ThisUser : Scope::AllUsers));
    // The validator prints nothing about an entry that it has no complaint about, and run checks
    // its exit code.
    for (const Path& file : m_entries)
        EXPECT_EQ(run({"desktop-file-validate", file.ToString()}), "");
    EXPECT_THAT(getProjectType(), HasSubstr("application/x-sprevik-project"));

    // Opening a project hands its name, as one argument, to whatever lies where the program was installed.
    const String received = m_machine / "received";
    // printf repeats its format for each argument, so a name split at its space would give
    // "[.../発表][1.qln]" rather than one pair of brackets.
    write(m_folder / MainProgramName, String::Format("#!/bin/sh\nprintf '[%s]' \"$@\" >'{}'\n", received));
    run({"gio", "open", (m_home / "発表 1.qln").ToString()});
    // The open command may return before the script has written its file.
    EXPECT_TRUE(WaitUntil([&] { return !ReadFile(received).empty(); }));
    EXPECT_EQ(ReadFile(received), String::Format("[{}/発表 1.qln]", m_home));
}

TEST_P(ScopeTest, TheInstalledProgramSpeaksWithoutTheBuildFolder)
{
    ASSERT_EQ(install(GetParam()), Installed);
    FileSystem::RemoveAll(m_source);

    // Where the machine allows no mount namespace, the build folder stays within reach.
    const String build = FileSystem::GetCanonicalPath(GetBuiltPath("..")).ToString();
    // Mounts are made in order, so the empty tmpfs covers the build folder within the bound root.
    // "true" only tries this out, and its place then goes to the program.
    List<String> command{"bwrap", "--dev-bind", "/", "/", "--tmpfs", build, "--chdir", "/", "true"};
    if (Process::FindProgram("bwrap").IsEmpty() || Process::Run({.arguments = command}).exitCode != 0)
        command = {""};
    command.back() = (m_folder / MainProgramName).ToString();

    SprevikDriver::TurnOffPrompts();
    ProgramDriver sprevik({.arguments = command});
    sprevik.WaitForWidget(SprevikDriver::MainWindow);
    EXPECT_THAT(listFiles(Quillon::GetSeLibraryFolder()), Not(IsEmpty()));

    // This client lives in the test's process. It must find the speech program that the installed
    // program started, or the voice would prove nothing about the installation.
    Ostrel::Kantelo::KanteloAPI client;
    const auto voice = client.Synthesize(Value::CreateObject({{"text", "こんにちは"}, {"narrator", "SLT"}}));
    EXPECT_GT(voice->GetSampleCount(), 10'000);
    EXPECT_FALSE(client.HasStartedKantelo()) << "the installed program has started its own";
    // This test still uses the speech program, so the program leaves it running without asking, and it ends by
    // itself once the test lets go of it.
    sprevik.CloseFrame(SprevikDriver::MainWindow);
    EXPECT_EQ(sprevik.WaitForExit(), 0);
}

TEST_P(ScopeTest, ReinstallsAndUninstalls)
{
    // Only the first package has this file, so the second installation has to take it away.
    write(m_source / "guide/old.html");
    ASSERT_EQ(install(GetParam()), Installed);
    FileSystem::RemoveFile(m_source / "guide/old.html");
    const Path settings = write(Quillon::GetSettingFilePath());
    // No list of installed files names this one, so it must outlast both uninstalls.
    write(m_folder / "mine.txt");

    ProgramDriver again(wizard());
    // With an installation found, one click leads from the terms to the summary, past the scope
    // page.
    again.Click("nextButton");
    EXPECT_EQ(getSummary(again), describe(GetParam()));
    EXPECT_EQ(start(again), Installed);
    EXPECT_FALSE(Exists(m_folder / "guide/old.html"));
    // For all users the work runs under pkexec, whose HOME is the administrator's folder, so the
    // old file lands in that trash.
    const Path trashOwner = GetParam() == Scope::AllUsers ? Path(m_machine / "administrator") : m_home;
    EXPECT_TRUE(Exists(trashOwner / ".local/share/Trash/files/old.html"));

    EXPECT_EQ(runUninstaller(m_folder, MessageBoxResult::No), Uninstalled);
    EXPECT_TRUE(Exists(settings));
    EXPECT_FALSE(isRegistered(GetParam()));
    EXPECT_THAT(m_entries, Each(Not(Truly(Exists))));
    EXPECT_THAT(getProjectType(), Not(HasSubstr("sprevik-project")));

    ASSERT_EQ(install(GetParam()), Installed);
    EXPECT_EQ(runUninstaller(m_folder, MessageBoxResult::Yes), Uninstalled);
    EXPECT_FALSE(Exists(settings));
    // The uninstaller itself stays behind next to the user's own file.
    EXPECT_THAT(listFiles(m_folder), ElementsAre("mine.txt", "uninstall"));

    // What is left says that it has no task program.
    Process leftOver({.arguments = {(m_folder / UninstallerName).ToString(), "/uninstall"}});
    const auto showsBox = [&] {
        // The process started above has no driver, so its box is looked for on the desktop of the
        // earlier driver, which must still be alive here.
        const auto window = again.GetDesktop().GetActiveWindow();
        return window && window->isNativeDialog && window->title == "Sprevik インストール構成";
    };
    EXPECT_TRUE(WaitUntil(showsBox));
}

TEST_F(WizardTest, GoesBackAndStartsNothingUnlessAskedAndAble)
{
    // Makes all users the scope found at the start; nothing needs to be in that folder.
    WriteUninstallInfo({.KeyName = ProductKeyName, .InstallLocation = "/somewhere"}, Scope::AllUsers);
    FileSystem::RemoveFile(m_source / "terms.txt");

    ProgramDriver cancelled({.arguments = {(m_source / WizardName).ToString(), "/uninstall"}});
    cancelled.AnswerMessageBox(MessageBoxResult::Cancel);
    EXPECT_EQ(cancelled.WaitForExit(), 0);

    // With no task program to start, the last click below must end in a message box.
    FileSystem::RemoveFile(m_source / TaskProgramName);
    // Written with a capital, this is not taken for the switch, and the wizard opens at its terms.
    ProgramDriver driver({.arguments = {(m_source / WizardName).ToString(), "/Uninstall"}});
    EXPECT_EQ(driver.WaitForWidget("textBox")["Text"].AsString(), "");
    driver.Click("nextButton");
    EXPECT_EQ(getSummary(driver), describe(Scope::AllUsers));
    // Going back does stop at the scope page that the way forward left out, so the choice can
    // still be changed.
    driver.Click("backButton");
    driver.Click("currentUserButton");
    driver.Click("nextButton");
    EXPECT_EQ(getSummary(driver), describe(Scope::ThisUser));
    driver.Click("backButton");
    driver.Click("backButton");
    driver.WaitForWidget("termsPage");
    // Two clicks are enough to reach the start, as the scope page is passed over again. Had it
    // shown, the second click would only have led to the summary.
    driver.Click("nextButton");
    driver.Click("nextButton");
    EXPECT_EQ(driver.AnswerMessageBox(), "Sprevik インストール構成");
    EXPECT_EQ(driver.WaitForExit(), 0);
    EXPECT_FALSE(Exists(m_userFolder));

    // Terms far longer than any are damage, shown as missing ones are.
    WriteHugeFile((m_source / "terms.txt").ToString(), "terms");
    ProgramDriver damaged(wizard());
    EXPECT_EQ(damaged.WaitForWidget("textBox")["Text"].AsString(), "");
}

TEST_F(WizardTest, EachUninstallerRemovesItsOwnInstallation)
{
    setInstallList("");
    ASSERT_EQ(install(Scope::AllUsers), Installed);
    ASSERT_EQ(install(Scope::ThisUser), Installed);
    // Seen from the source, which is neither installation's folder, the entry for all users wins.
    EXPECT_EQ(FindInstallation(m_source), Scope::AllUsers);

    EXPECT_EQ(runUninstaller(m_userFolder, MessageBoxResult::No), Uninstalled);
    EXPECT_FALSE(isRegistered(Scope::ThisUser));
    EXPECT_TRUE(isRegistered(Scope::AllUsers));
    EXPECT_TRUE(Exists(GetInstallFolder(Scope::AllUsers) / TaskProgramName));
    // The folder still has its uninstaller, which must not turn to the installation for all users.
    EXPECT_EQ(FindInstallation(m_userFolder), std::nullopt);
}

// Without its entry, as a first installation killed before it leaves it, an uninstaller removes the installation in
// its own folder, which holds the list of what is installed, and not the one that the other scope's entry names.
TEST_F(WizardTest, AnUninstallerWhoseEntryIsLostLeavesTheOtherInstallationAlone)
{
    setInstallList("");
    ASSERT_EQ(install(Scope::AllUsers), Installed);
    // Stands for the other installation: its list must still be there at the end.
    const Path other = write(m_userFolder / "installed.txt", "");
    WriteUninstallInfo({.KeyName = ProductKeyName, .InstallLocation = m_userFolder.ToString()}, Scope::ThisUser);
    FileSystem::RemoveFile(GetUninstallInfoPath(ProductKeyName, Scope::AllUsers));

    EXPECT_EQ(runUninstaller(GetInstallFolder(Scope::AllUsers), MessageBoxResult::No), Uninstalled);
    EXPECT_THAT(listFiles(GetInstallFolder(Scope::AllUsers)), ElementsAre(String(UninstallerName)));
    EXPECT_TRUE(isRegistered(Scope::ThisUser));
    EXPECT_TRUE(Exists(other));
}

TEST_F(WizardTest, AnEntryForAllUsersHidesThatOfThisUser)
{
    EXPECT_EQ(FindInstallation(m_source), std::nullopt);
    WriteUninstallInfo({.KeyName = ProductKeyName, .InstallLocation = "/mine"}, Scope::ThisUser);
    // This entry gives no folder, and the one written before must survive it: the last check still
    // finds "/mine".
    WriteUninstallInfo({.KeyName = ProductKeyName, .DisplayName = "keeps the folder"}, Scope::ThisUser);
    EXPECT_EQ(FindInstallation(m_source), Scope::ThisUser);
    // An entry for all users without a folder yields no installation, yet it still hides the other
    // one, except from that one's own folder.
    WriteUninstallInfo({.KeyName = ProductKeyName}, Scope::AllUsers);
    EXPECT_EQ(FindInstallation(m_source), std::nullopt);
    EXPECT_EQ(FindInstallation("/mine"), Scope::ThisUser);
}

}

}

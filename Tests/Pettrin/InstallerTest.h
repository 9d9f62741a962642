#pragma once

#include "Pettrin/Common/Names.h"
#include "Pettrin/Common/UninstallInfo.h"
#include "Pettrin/Tasks/TaskReport.h"
#include "Tests/Support/Basics/TemporaryFolder.h"
#include "Tests/Support/Gui/ProgramDriver.h"

#include <filesystem>
#include <gmock/gmock.h>

namespace Testing {

using namespace Quillon::Setup;
using namespace Zorlin;
using GUI::MessageBoxResult;

// A machine of its own: a home folder with an awkward name, a system root, an installation source, and a pkexec that
// grants every request but drops the environment as the real one does.
// A task's report that shows nothing and lets no program be ended.
class SilentReport : public Quillon::Setup::TaskReport {
public:
    void StartMeasuring() override { }
    void SetProgress(double) override { }
    void SetMessage(Zorlin::StringRef) override { }
    void AddFailure(Zorlin::StringRef) override { }
    bool AskToEndProgram() override { return false; }
};

class InstallerTest : public testing::Test {
protected:
    static constexpr const char* Installed = "Sprevik の\r\nインストールに成功しました";
    static constexpr const char* Uninstalled = "Sprevik の\r\nアンインストールに成功しました";

    InstallerTest();
    ~InstallerTest() override;

    // Until the test ends.
    void setVariable(const String& name, const Path& value);
    void setPkexec(StringRef script);
    // A pkexec whose process has a mount namespace of its own, prepared by these shell commands. False when the
    // machine does not allow it.
    bool setIsolatedPkexec(StringRef preparation);

    // Cuts the source down to the task program's own files and these lines.
    void setInstallList(StringRef lines);

    // Runs the task program to its end, and returns the finish page's title and message, joined by "|". The program
    // is started from the source folder, or through another path to it.
    String install(Scope scope = Scope::ThisUser, const Path& sourceFolder = {});
    // The task program of the source uninstalls, or the one in another folder, such as the installed one.
    String uninstall(
        std::optional<MessageBoxResult> removesUserData, Scope scope = Scope::ThisUser, const Path& programFolder = {});
    // Answers the question of an uninstalling task program, if it comes, and returns its finish page as uninstall does.
    static String finishUninstalling(ProgramDriver& task, std::optional<MessageBoxResult> removesUserData);
    // The task program's command line for an installation into a folder, or for the uninstall switch.
    ProcessOptions makeTaskOptions(StringRef work, Scope scope, const Path& sourceFolder = {}) const;
    static String finish(ProgramDriver& task, StringRef screenshot = {});
    static void saveScreenshot(ProgramDriver& program, StringRef name);

    // Creates the folder too.
    static Path write(const Path& file, StringRef content = "content");
    static void link(const Path& link, const Path& target);
    // The files below the folder, relative to it.
    static List<String> listFiles(const Path& folder);
    static String run(List<String> command);
    static bool isRegistered(Scope scope) { return ReadUninstallInfo(ProductKeyName, scope).has_value(); }

    const TemporaryFolder m_machine;
    const Path m_home = m_machine / "山田 太郎 $1 100%";
    const Path m_root = m_machine / "system root";
    const Path m_source = m_machine / "配布 1";
    const Path m_userFolder = m_home / ".local/share/Sprevik";

private:
    std::map<String, std::optional<String>> m_originalVariables;
};

}

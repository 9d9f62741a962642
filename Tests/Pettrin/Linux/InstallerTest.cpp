/*
 * Gives each test a throwaway machine and drives the real task program on it. The constructor
 * fills the source folder, points the environment at a temporary folder and puts a pkexec of its
 * own first in the PATH; the destructor restores the variables. Both install and uninstall build
 * their command line in makeTaskOptions and end in finish, which reads the finish page, presses
 * its button and waits for the exit.
 */
#include "Tests/Pettrin/InstallerTest.h"

#include "Tests/Support/Basics/TestFiles.h"
#include "Tests/Support/Basics/Wait.h"
#include "ZorlinCore/Files/FileSystem.h"

namespace Testing {

InstallerTest::InstallerTest()
{
    FileSystem::CreateDirectories(m_home / "Desktop");
    FileSystem::CreateDirectories(m_machine / "tmp");
    write(m_home / ".config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n");
    // Packaging comes before the variables change, so the script still runs with the real HOME and
    // PATH.
    run({PACKAGE_SCRIPT, m_source.ToString(), GetBuiltPath(".")});

    setVariable("HOME", m_home);
    setVariable("TMPDIR", m_machine / "tmp");
    setVariable(SystemRootVariable, m_root);
    setVariable("XDG_DATA_DIRS", GetDataFolder(Scope::AllUsers).ToString() + ":/usr/share");
    // The / binds before the +, which gives "<machine>/bin:<old PATH>". The first match wins, so
    // the test's pkexec hides the system's.
    setVariable("PATH", m_machine / "bin:" + Process::GetEnvironmentVariable("PATH").value());
    setPkexec(String::Format("exec env -i PATH=/usr/bin:/bin HOME='{}' \"$@\"", m_machine / "administrator"));
}

InstallerTest::~InstallerTest()
{
    // No value means that the variable was not set before, so it is unset rather than left empty.
    for (const auto& [name, value] : m_originalVariables)
        value ? setenv(name.c_str(), value->c_str(), true) : unsetenv(name.c_str());
}

void InstallerTest::setVariable(const String& name, const Path& value)
{
    // try_emplace keeps the first value. A test that sets TMPDIR again still gets back what was
    // there before the constructor.
    m_originalVariables.try_emplace(name, Process::GetEnvironmentVariable(name));
    setenv(name.c_str(), value.c_str(), true);
}

void InstallerTest::setPkexec(StringRef script)
{
    const Path program = write(m_machine / "bin/pkexec", String::Format("#!/bin/sh\n{}\n", script));
    std::filesystem::permissions(program.c_str(), std::filesystem::perms::owner_all);
}

bool InstallerTest::setIsolatedPkexec(StringRef preparation)
{
    // Tried out first, so that on a refusal the earlier pkexec stays in place.
    if (Process::Run({.arguments = {"unshare", "--mount", "true"}, .isSilent = true}).exitCode != 0)
        return false;
    // The first word after the sh -c script becomes $0, here the administrator's folder, which
    // leaves "$@" as the requested command. The preparation stands within single quotes, so it
    // must contain none.
    setPkexec(String::Format(
        "exec unshare --mount sh -c '{} && exec env -i PATH=/usr/bin:/bin HOME=\"$0\" \"$@\"' '{}' \"$@\"", preparation,
        m_machine / "administrator"));
    return true;
}

void InstallerTest::setInstallList(StringRef lines)
{
    write(m_source / "install.txt", "Pettrin\nfonts\n" + lines);
}

ProcessOptions InstallerTest::makeTaskOptions(StringRef work, Scope scope, const Path& sourceFolder) const
{
    const Path program = (sourceFolder.IsEmpty() ? m_source : sourceFolder) / TaskProgramName;
    // "/ALL" differs from the real switch only in case, so an installation for one user also shows
    // that the case counts.
    return {.arguments = {program.ToString(), work, scope == Scope::AllUsers ? "/all" : "/ALL"}};
}

String InstallerTest::install(Scope scope, const Path& sourceFolder)
{
    ProgramDriver task(makeTaskOptions(GetInstallFolder(scope).ToString(), scope, sourceFolder));
    return finish(task);
}

String InstallerTest::uninstall(std::optional<MessageBoxResult> removesUserData, Scope scope, const Path& programFolder)
{
    ProgramDriver task(makeTaskOptions(UninstallSwitch, scope, programFolder));
    return finishUninstalling(task, removesUserData);
}

String InstallerTest::finishUninstalling(ProgramDriver& task, std::optional<MessageBoxResult> removesUserData)
{
    if (removesUserData) {
        // The question, or the finish page of a task that failed before it, which says why.
        bool hasFinished = false;
        // Two things end the wait, and hasFinished tells them apart.
        const bool hasGoneOn = WaitUntil(
            [&] {
                const auto active = task.GetDesktop().GetActiveWindow();
                if (active && active->isNativeDialog)
                    return true;
                hasFinished = !task.Inspect("finishPage").IsNull();
                return hasFinished;
            },
            ProgramDriver::DefaultLimit);
        // The prefix matches no expected result, so the test fails with the task's own message.
        if (hasFinished)
            return "finished without asking: " + finish(task);
        // Where neither came, this throws at once, naming the windows that were there.
        if (!hasGoneOn)
            task.WaitForNativeDialog(ProgramDriver::Limit(0));
        task.AnswerMessageBox(*removesUserData);
    }
    return finish(task);
}

String InstallerTest::finish(ProgramDriver& task, StringRef screenshot)
{
    const auto page = task.WaitForWidget("finishPage");
    if (!screenshot.IsEmpty())
        saveScreenshot(task, screenshot);
    // Click would go on asking the program, which is then slow to end.
    task.MoveMouse(task.CenterOf("nextButton"));
    for (const bool isDown : {true, false})
        task.GetDesktop().SetButton(MouseButton::Left, isDown);
    task.GetDesktop().Sync();
    // Failed and cancelled tasks are expected to exit with 0 too; what went wrong shows only in
    // the returned text.
    EXPECT_EQ(task.WaitForExit(), 0);
    const String& message = page["Message"].AsString();
    return page["Title"].AsString() + (message.IsEmpty() ? String() : "|" + message);
}

void InstallerTest::saveScreenshot(ProgramDriver& program, StringRef name)
{
    program.SaveScreenshot(GetBuiltPath("../screenshots/installer-" + name + ".png"), "/SetupWindow");
}

Path InstallerTest::write(const Path& file, StringRef content)
{
    FileSystem::CreateDirectories(file.GetParent());
    FileSystem::WriteAtomically(file, content);
    return file;
}

void InstallerTest::link(const Path& link, const Path& target)
{
    // The target is stored as given and need not exist. A relative one counts from the link's
    // folder, so "guide" linked to "guide" is a loop.
    FileSystem::CreateDirectories(link.GetParent());
    std::filesystem::create_symlink(target.c_str(), link.c_str());
}

List<String> InstallerTest::listFiles(const Path& folder)
{
    List<String> files;
    for (const Path& file : FileSystem::GetFiles(folder, true))
        files.Add(folder.GetRelativePath(file));
    return files;
}

String InstallerTest::run(List<String> command)
{
    const auto result = Process::Run({.arguments = command});
    // A failure is recorded but does not stop the test, and the output is returned all the same.
    EXPECT_EQ(result.exitCode, 0) << command[0] << ": " << result.output;
    return result.output;
}

}

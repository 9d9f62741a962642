#include "Pettrin/Tasks/InstallTask.h"

#include "Pettrin/Common/Names.h"
#include "Pettrin/Common/UninstallInfo.h"
#include "Pettrin/Tasks/Attempt.h"
#include "Pettrin/Tasks/DesktopIntegration.h"
#include "Pettrin/Tasks/ElevatedTask.h"
#include "Pettrin/Tasks/FileList.h"
#include "Pettrin/Tasks/SourceFolder.h"
#include "Pettrin/Tasks/System.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Files/TemporaryDirectory.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <thread>

namespace Quillon::Setup {

using namespace Zorlin;

namespace {

constexpr int CopyAttempts = 5;
constexpr std::chrono::milliseconds PauseAfterFailedCopy(100);
constexpr StringRef RegistrationFailure = "アンインストール情報の登録に失敗しました";
/// rwxr-xr-x: all may run the installation, only its owner may change it.
constexpr auto InstallFolderPermissions = std::filesystem::perms::owner_all | std::filesystem::perms::group_read
    | std::filesystem::perms::group_exec | std::filesystem::perms::others_read | std::filesystem::perms::others_exec;

/// Why the uninstaller could not be copied, in the system's words; nothing when it was.
using UninstallerFailure = std::optional<String>;

void checkFolders(const Path& sourceFolder, const Path& installFolder)
{
    if (!installFolder.IsAbsolute())
        ZORLIN_THROW(std::runtime_error("インストール先のフォルダーを特定できませんでした。"));
    // Clearing away the earlier installation would take the files that are to be copied.
    if (IsSameFolder(sourceFolder, installFolder))
        ZORLIN_THROW(std::runtime_error("インストール元とインストール先が同じフォルダーです。"));
}

void copyWithRetries(const SourceFile& source, const Path& target)
{
    for (int attempt = 1;; ++attempt) {
        try {
            return source.CopyTo(target);
        } catch (const IOException&) {
            std::this_thread::sleep_for(PauseAfterFailedCopy);
            if (attempt == CopyAttempts)
                throw;
        }
    }
}

void installFile(const SourceFolder& sourceFolder, const Path& installFolder, const String& file, TaskReport& report)
{
    try {
        const SourceFile source = sourceFolder.Open(file);
        const Path target = RequireBelow(installFolder, file);
        // The copy then fails too, and with the better reason.
        Attempt([&] { FileSystem::CreateDirectories(target.GetParent()); });
        copyWithRetries(source, target);
        if (!source.IsCopiedTo(target)) {
            FileSystem::RemoveFile(target);
            report.AddFailure(file);
        }
    } catch (const std::runtime_error& exception) {
        report.AddFailure(DescribeFailure(file, exception));
    }
}

void installFiles(
    const SourceFolder& sourceFolder, const Path& installFolder, const List<String>& files, TaskReport& report)
{
    const int last = files.Count() - 1;
    for (int index = 0; index <= last; ++index) {
        report.SetMessage(String::Format("コピー : {}", files[index]));
        report.SetProgress(last == 0 ? 0 : static_cast<double>(index) / last);
        installFile(sourceFolder, installFolder, files[index], report);
    }
}

/// The files to install, followed by those of the earlier installation that are not among them.
List<String> listBoth(
    const Path& installFolder, const List<String>& files, const std::optional<List<InstalledEntry>>& earlierFiles)
{
    List<String> both = files;
    std::set<String> listed(files.begin(), files.end());
    const Path root = FileSystem::GetCanonicalPath(installFolder);
    for (const InstalledEntry& entry : earlierFiles.value_or(List<InstalledEntry>{})) {
        if (String file = root.GetRelativePath(entry.File); listed.insert(file).second)
            both.Add(std::move(file));
    }
    return both;
}

/// The earlier files that no copy takes the place of. Those that a copy replaces stay until it does, so that, killed at
/// any point, the installation keeps a task program that can uninstall it or install over it. One that is not a plain
/// file goes first all the same, since a copy would write through a link.
List<InstalledEntry> listDropped(
    const Path& installFolder, const List<String>& files, const List<InstalledEntry>& earlierFiles)
{
    const std::set<String> listed(files.begin(), files.end());
    const Path root = FileSystem::GetCanonicalPath(installFolder);
    List<InstalledEntry> dropped;
    for (const InstalledEntry& entry : earlierFiles) {
        std::error_code ignored;
        if (!listed.contains(root.GetRelativePath(entry.File))
            || !std::filesystem::is_regular_file(std::filesystem::symlink_status(entry.File.c_str(), ignored)))
            dropped.Add(entry);
    }
    return dropped;
}

UninstallerFailure installUninstaller(const SourceFolder& sourceFolder, const Path& installFolder, TaskReport& report)
{
    try {
        sourceFolder.Open(WizardName).CopyTo(RequireBelow(installFolder, UninstallerName));
        return std::nullopt;
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        report.AddFailure(DescribeFailure(UninstallerName, exception));
        return String(StringRef(exception.what()).TrimEnd());
    }
}

bool hasUninstaller(const Path& installFolder)
{
    return FileSystem::IsFile(installFolder / UninstallerName);
}

/// The task program's own files, those that it needs first and the program itself last, so that once it is there it
/// can run, and the uninstaller, which starts it, can follow; then the rest.
std::pair<List<String>, List<String>> splitOffTaskProgram(const List<String>& files)
{
    List<String> taskProgram;
    List<String> rest;
    for (const String& file : files)
        (IsPartOfTaskProgram(file) ? taskProgram : rest).Add(file);
    std::ranges::stable_partition(taskProgram, [](const String& file) { return file != TaskProgramName; });
    return {std::move(taskProgram), std::move(rest)};
}

/// What an installation needs first in its folder: the list of the files of both installations, then the task program
/// and the uninstaller that starts it.
UninstallerFailure installEssentials(const SourceFolder& source, const Path& folder, const List<String>& listed,
    const List<String>& taskProgram, TaskReport& report)
{
    WriteInstalledList(folder, listed);
    installFiles(source, folder, taskProgram, report);
    return installUninstaller(source, folder, report);
}

/// Hidden, and marked as a temporary folder, so that what a killed installation left there goes at the next one.
String getStagingPrefix(const Path& installFolder)
{
    return "." + installFolder.GetFileName() + ".installing-";
}

/// For a first installation, the essentials are put together in a hidden folder beside the install folder, which then
/// takes the install folder's name in one step: killed before, it leaves no install folder; after, one that its own
/// uninstaller removes. Nothing when the folder cannot take its name so, as when it has appeared meanwhile: the
/// hidden folder goes then, and the essentials are installed in place.
std::optional<UninstallerFailure> installEssentialsWhole(const SourceFolder& source, const Path& installFolder,
    const List<String>& files, const List<String>& taskProgram, TaskReport& report)
{
    TemporaryDirectory staging(getStagingPrefix(installFolder), installFolder.GetParent());
    auto uninstallerFailure = installEssentials(source, staging.GetPath(), files, taskProgram, report);
    // A temporary folder is made for its owner alone. Where it cannot be opened to all, the owner still has it whole.
    std::error_code permissionError;
    std::filesystem::permissions(staging.GetPath().c_str(), InstallFolderPermissions, permissionError);
    if (permissionError)
        Logger::WriteFormat("The install folder stays its owner's alone: {}", permissionError.message());
    try {
        if (!FileSystem::RenameWithoutReplacing(staging.GetPath(), installFolder))
            return std::nullopt;
    } catch (const IOException& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        return std::nullopt;
    }
    // Its lock goes with it: the install folder is no temporary folder.
    staging.Release();
    return uninstallerFailure;
}

void addFailures(const List<String>& failures, TaskReport& report)
{
    for (const String& failure : failures)
        report.AddFailure(failure);
}

/// Throws std::runtime_error when the entry cannot be written.
void registerUninstaller(const Path& installFolder, Scope scope, TaskReport& report)
{
    report.SetMessage("アンインストール情報を登録");
    const UninstallInfo info{
        .KeyName = ProductKeyName,
        .DisplayIcon = QuoteArgument(installFolder / "icons/uninstall.png"),
        .DisplayName = "Sprevik",
        .UninstallString = QuoteArgument(installFolder / UninstallerName) + " " + UninstallSwitch,
        .InstallLocation = installFolder.ToNativeString(),
        .Publisher = "Varnholt Corporation",
        .Version = GetFileVersion(installFolder / MainProgramName).value_or(""),
        .URLInfoAbout = PRODUCT_WEB_PAGE,
        .HelpLink = PRODUCT_MANUAL_PAGE,
        .URLUpdateInfo = PRODUCT_WEB_PAGE,
    };
    try {
        WriteUninstallInfo(info, scope);
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        ZORLIN_THROW(
            std::runtime_error(String::Format("{} ({})", RegistrationFailure, StringRef(exception.what()).TrimEnd())));
    }
}

}

void RunInstallTask(const Path& installFolder, Scope scope, TaskReport& report)
{
    if (scope == Scope::AllUsers)
        ElevatedTask(installFolder.ToNativeString(), report).Run(report);
    else
        InstallIntoScope(installFolder, scope, report);

    report.SetMessage("デスクトップにショートカットを作成");
    addFailures(CreateDesktopShortcut(installFolder), report);
}

void InstallIntoScope(const Path& installFolder, Scope scope, TaskReport& report)
{
    const Path sourceFolder = FileSystem::GetExecutableDirectory();
    checkFolders(sourceFolder, installFolder);
    const SourceFolder source(sourceFolder, scope);
    const List<String> files = ReadInstallList(source, report);
    report.StartMeasuring();

    // The list of both installations' files comes first, then the uninstaller, then the entry that leads to it, so
    // that, killed at any point from the uninstaller on, this leaves an installation that its own uninstaller removes
    // whole: the entry, or without it the uninstaller's own folder, finds the list, which names every file that either
    // installation put there. A file that stays is either overwritten or no longer used. A first installation makes
    // its folder with these in it at once.
    FileSystem::RemoveTemporaryLeftovers(installFolder.GetParent());
    const auto earlierFiles = ReadInstalledList(installFolder);
    const auto [taskProgram, otherFiles] = splitOffTaskProgram(files);
    std::optional<UninstallerFailure> uninstallerFailure;
    if (!FileSystem::Exists(installFolder))
        uninstallerFailure = installEssentialsWhole(source, installFolder, files, taskProgram, report);
    if (!uninstallerFailure)
        uninstallerFailure = installEssentials(
            source, installFolder, listBoth(installFolder, files, earlierFiles), taskProgram, report);
    // Without the uninstaller, an entry would lead to a program that is not there.
    const bool isRegistered = hasUninstaller(installFolder);
    if (isRegistered)
        registerUninstaller(installFolder, scope, report);
    else
        report.AddFailure(
            String::Format("{} ({})", RegistrationFailure, uninstallerFailure->value_or(std::strerror(ENOENT))));
    std::optional<List<InstalledEntry>> remaining;
    if (earlierFiles) {
        RemoveFiles(listDropped(installFolder, files, *earlierFiles), report);
        // Those that could not be removed stay listed, for uninstalling to try again.
        remaining.emplace();
        for (const InstalledEntry& entry : *earlierFiles) {
            std::error_code ignored;
            if (std::filesystem::exists(std::filesystem::symlink_status(entry.File.c_str(), ignored)))
                remaining->Add(entry);
        }
    }
    installFiles(source, installFolder, otherFiles, report);
    WriteInstalledList(installFolder, listBoth(installFolder, files, remaining));
    // Now with the version of the program that was copied.
    report.SetProgress(1);
    try {
        if (isRegistered)
            registerUninstaller(installFolder, scope, report);
    } catch (const std::runtime_error& exception) {
        report.AddFailure(exception.what());
    }

    addFailures(WriteAssociation(installFolder, scope), report);
    report.SetMessage("アプリケーションを設定");
    report.SetMessage("スタートメニューに登録");
    addFailures(CreateMenuShortcut(installFolder, scope), report);
    addFailures(NotifyAssociationsChanged(scope), report);
}

}

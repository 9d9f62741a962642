#include "Pettrin/Tasks/UninstallTask.h"

#include "Pettrin/Common/Names.h"
#include "Pettrin/Common/UninstallInfo.h"
#include "Pettrin/Tasks/Attempt.h"
#include "Pettrin/Tasks/DesktopIntegration.h"
#include "Pettrin/Tasks/ElevatedTask.h"
#include "Pettrin/Tasks/FileList.h"
#include "Pettrin/Tasks/System.h"
#include "Pettrin/Tasks/UserData.h"
#include "QuillonLib/Base/InstallationLock.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Files/FileSystem.h"

namespace Quillon::Setup {

using namespace Zorlin;

namespace {

constexpr const char* NoInstallInfo = "インストール情報の取得に失敗しました";

std::optional<UninstallInfo> readInstallInfo(Scope scope)
{
    try {
        return ReadUninstallInfo(ProductKeyName, scope, Unreadable::Throws);
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        ZORLIN_THROW(std::runtime_error(
            String::Format("インストール情報を読み込めませんでした。({})", StringRef(exception.what()).TrimEnd())));
    }
}

Path readInstallFolder(Scope scope)
{
    if (const auto folder = FindInstallFolder(scope))
        return *folder;
    // An installation killed as it saved its entry has put nothing else there yet.
    Attempt([&] { FileSystem::RemoveUnfinishedReplacements(GetUninstallInfoPath(ProductKeyName, scope).GetParent()); });
    ZORLIN_THROW(std::runtime_error(NoInstallInfo));
}

List<InstalledEntry> requireInstalledList(const Path& installFolder)
{
    auto entries = ReadInstalledList(installFolder);
    if (!entries)
        ZORLIN_THROW(std::runtime_error("インストールされたファイルの一覧を読み込めませんでした"));
    return *std::move(entries);
}

/// A Sprevik that was started while the question was open would write its settings back once they had gone. It is
/// looked for again under the lock that each Sprevik takes as it starts, which is then held until the installation
/// has gone; while one runs, the user is asked to end it without the lock, which it may need to end.
void holdOffMainProgram(const Path& installFolder, TaskReport& report, std::optional<InstallationLock>& lock)
{
    const Path program = installFolder / MainProgramName;
    for (;;) {
        if (!Attempt([&] { lock.emplace(program); }))
            return WaitUntilProgramEnds(program, [&] { return report.AskToEndProgram(); });
        if (!IsProgramRunning(program))
            return;
        lock.reset();
        WaitUntilProgramEnds(program, [&] { return report.AskToEndProgram(); });
    }
}

void requireNoneLeft(const List<String>& failures)
{
    if (!failures.IsEmpty())
        ZORLIN_THROW(std::runtime_error("削除できないファイルがあります\r\n" + String::Join(failures, "\r\n")));
}

/// For the steps that tell the desktop: a line each, a step with its reason.
void requireAllDone(const List<String>& failures)
{
    if (!failures.IsEmpty())
        ZORLIN_THROW(std::runtime_error("次のものを終えられませんでした。\r\n" + String::Join(failures, "\r\n")));
}

}

std::optional<Path> FindInstallFolder(Scope scope)
{
    if (const auto info = readInstallInfo(scope))
        return Path(info->InstallLocation).IsAbsolute()
            ? std::optional(FileSystem::GetAbsolutePath(info->InstallLocation))
            : std::nullopt;
    // A first installation that was killed before its entry has put this program in place after its list.
    if (const Path folder = FileSystem::GetExecutableDirectory(); HasInstalledList(folder))
        return folder;
    return std::nullopt;
}

void RunUninstallTask(Scope scope, TaskReport& report, const std::function<bool()>& askToRemoveUserData)
{
    // Whatever is known to fail, or may be declined, comes before the first removal.
    const Path installFolder = readInstallFolder(scope);
    report.StartMeasuring();
    requireInstalledList(installFolder);
    // No content install may begin from here until its content is recovered and, if asked, removed: its files would be
    // removed under it, or left where nothing removes them. A library that is missing is not made, since removing
    // makes nothing, also when it is killed at the question: it is held once no Sprevik, which alone installs content,
    // runs or can start, in case one made it meanwhile.
    std::optional<ContentLibraryLock> libraryLock(std::in_place);
    const bool removesUserData = askToRemoveUserData();
    std::optional<InstallationLock> installationLock;
    holdOffMainProgram(installFolder, report, installationLock);
    if (!libraryLock->Get())
        libraryLock.emplace();
    std::optional<ElevatedTask> elevated;
    if (scope == Scope::AllUsers)
        elevated.emplace(UninstallSwitch, report);

    // A library that a killed content install left mixed would otherwise stay so once the program has gone.
    RecoverContentInstalls(!removesUserData, libraryLock->Get());
    if (removesUserData)
        requireNoneLeft(RemoveFiles(CollectUserData(), report));
    libraryLock.reset();
    if (elevated)
        elevated->Run(report);
    else
        UninstallFromScope(scope, report);

    report.SetMessage("ショートカットを削除");
    requireAllDone(RemoveDesktopShortcut());
}

void UninstallFromScope(Scope scope, TaskReport& report)
{
    const Path installFolder = readInstallFolder(scope);
    const Path entry = GetUninstallInfoPath(ProductKeyName, scope);
    // Checked first, since the entry would stay once the files had gone. An installation without one has none to keep.
    if (FileSystem::Exists(entry) && !IsWritable(entry.GetParent()))
        ZORLIN_THROW(std::runtime_error(NoInstallInfo));
    requireNoneLeft(RemoveInstalledFiles(installFolder, requireInstalledList(installFolder), report));

    // What fails up to the entry keeps it, so that another try can remove the rest.
    report.SetMessage("アプリケーション情報を削除");
    List<String> failures = RemoveAssociation(scope);
    report.SetMessage("スタートメニューに登録");
    std::ranges::move(RemoveMenuShortcut(scope), std::back_inserter(failures));
    std::ranges::move(NotifyAssociationsChanged(scope), std::back_inserter(failures));
    requireAllDone(failures);
    report.SetMessage("アンインストール情報を削除");
    Attempt([&] { FileSystem::RemoveFile(entry); });
    // Also what a killed re-installation left as it saved the entry.
    FileSystem::RemoveUnfinishedReplacements(entry.GetParent());
}

}

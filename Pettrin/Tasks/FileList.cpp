#include "Pettrin/Tasks/FileList.h"

#include "Pettrin/Common/Names.h"
#include "Pettrin/Tasks/Attempt.h"
#include "Pettrin/Tasks/SourceFolder.h"
#include "Pettrin/Tasks/System.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Files/MemoryStream.h"
#include "ZorlinCore/Files/StreamReader.h"

#include <filesystem>
#include <set>

namespace Quillon::Setup {

using namespace Zorlin;

namespace {

constexpr StringRef InstallListName = "install.txt";
constexpr StringRef InstalledListName = "installed.txt";
constexpr StringRef CommentMark = "--";

bool isBelow(const Path& folder, const Path& path)
{
    return path.ToString().starts_with(folder.ToString() + "/");
}

List<String> readEntries(const String& text)
{
    MemoryStream stream(text.data(), text.size());
    StreamReader reader(stream);
    List<String> lines;
    while (reader.Peek() != -1) {
        if (const StringRef line = reader.ReadLine(); !line.IsEmpty() && !line.starts_with(CommentMark))
            lines.Add(line);
    }
    return lines;
}

/// The line itself for a file, and every file below it for a folder.
List<String> expandLine(const SourceFolder& source, const String& line)
{
    const Path root = FileSystem::GetCanonicalPath(source.GetPath());
    const Path named = FileSystem::GetAbsolutePath(root / line);
    if (named != root)
        RequireBelow(root, line);
    const String folder = named == root ? String(".") : root.GetRelativePath(named);
    return source.ListFiles(folder).value_or(List<String>{line});
}

/// Unlike FileSystem::IsFile, this does not take what is out of our reach for missing.
bool mayBeFile(const Path& path)
{
    using std::filesystem::file_type;
    std::error_code ignored;
    const file_type type = std::filesystem::status(path.c_str(), ignored).type();
    return type != file_type::not_found && type != file_type::directory;
}

void removeWithEmptyParent(const InstalledEntry& entry)
{
    if (!mayBeFile(entry.File))
        return;
    ShellDelete(entry.File, entry.IsUserData ? WithoutTrash::Keep : WithoutTrash::Unlink);
    std::error_code notEmpty;
    std::filesystem::remove(entry.File.GetParent().c_str(), notEmpty);
}

/// None without the list, and nothing when it cannot be read.
std::optional<List<String>> readInstalledLines(const Path& installFolder)
{
    List<String> lines;
    const bool isRead = Attempt([&] {
        const Path list = RequireBelow(installFolder, InstalledListName);
        // Unlike FileSystem::Exists, this tells a list that is missing from one that is out of our reach.
        if (std::filesystem::exists(list.c_str()))
            lines = readEntries(FileSystem::ReadAllBytes(list, FileSystem::MaxSettingsFileBytes));
    });
    return isRead ? std::optional(std::move(lines)) : std::nullopt;
}

/// The folders below the installation folder that the list's files lie in, also those of files that are missing:
/// an installation killed at its first copy into a folder has left only the copy's temporary file there.
std::set<Path> listInstalledFolders(const Path& installFolder)
{
    std::set<Path> folders;
    const Path root = FileSystem::GetCanonicalPath(installFolder);
    for (const String& line : readInstalledLines(installFolder).value_or(List<String>{})) {
        Attempt([&] {
            if (const Path folder = RequireBelow(installFolder, line).GetParent(); folder != root)
                folders.insert(folder);
        });
    }
    return folders;
}

}

std::optional<Path> ResolveBelow(const Path& folder, const Path& path)
{
    const Path root = FileSystem::GetCanonicalPath(folder);
    // ".." goes first: behind a name that does not exist, it would hide the links that follow.
    const Path plain = FileSystem::GetAbsolutePath(path.IsAbsolute() ? path : root / path);
    const Path resolved = FileSystem::GetCanonicalPath(plain.GetParent()) / plain.GetFileName();
    if (isBelow(root, resolved) && isBelow(root, FileSystem::GetCanonicalPath(plain)))
        return resolved;
    return std::nullopt;
}

Path RequireBelow(const Path& folder, StringRef line)
{
    const auto resolved = Path(line).IsAbsolute() ? std::nullopt : ResolveBelow(folder, line);
    if (!resolved)
        ZORLIN_THROW(std::runtime_error(String::Format("フォルダーの外を指しています ({})", folder / line)));
    return *resolved;
}

List<String> ReadInstallList(const SourceFolder& source, TaskReport& report)
{
    const Path list = source.GetPath() / InstallListName;
    // Told apart from a missing list, since a link is refused wherever it leads, also to nowhere. Opening the list
    // below refuses a link that appears after this look too.
    std::error_code ignored;
    if (std::filesystem::is_symlink(list.c_str(), ignored))
        ZORLIN_THROW(std::runtime_error(String::Format("{}はリンクのため読み込みません。", list.ToNativeString())));
    if (!FileSystem::IsFile(list))
        ZORLIN_THROW(std::runtime_error(String::Format("{}が見つかりませんでした。", list.ToNativeString())));

    // Read as every listed file is, since for all users a list that anybody may link there could tell what it holds.
    String text;
    try {
        text = source.Open(InstallListName).ReadAll(FileSystem::MaxSettingsFileBytes);
    } catch (const IOException& exception) {
        ZORLIN_THROW(std::runtime_error(
            String::Format("{}を読み込めませんでした。({})", list.ToNativeString(), StringRef(exception.what()))));
    }
    List<String> files;
    for (const String& line : readEntries(text)) {
        try {
            std::ranges::move(expandLine(source, line), std::back_inserter(files));
        } catch (const std::runtime_error& exception) {
            report.AddFailure(DescribeFailure(line, exception));
        }
    }
    return files;
}

std::optional<List<InstalledEntry>> ReadInstalledList(const Path& installFolder)
{
    const auto lines = readInstalledLines(installFolder);
    if (!lines)
        return std::nullopt;

    List<InstalledEntry> entries;
    for (const String& line : *lines) {
        Attempt([&] {
            if (const Path file = RequireBelow(installFolder, line); mayBeFile(file))
                entries.Add({.File = file, .IsNeededForRetry = IsPartOfTaskProgram(line)});
        });
    }
    return entries;
}

void WriteInstalledList(const Path& installFolder, const List<String>& files)
{
    const Path list = RequireBelow(installFolder, InstalledListName);
    String text;
    for (const String& file : files)
        text += file + "\r\n";

    FileSystem::CreateDirectories(installFolder);
    // Writing would follow a link, whose target may lie anywhere.
    if (std::filesystem::is_symlink(list.c_str()))
        std::filesystem::remove(list.c_str());
    // A list cut short by a kill would leave files that no uninstallation removes.
    FileSystem::WriteAtomically(list, text);
}

List<String> RemoveFiles(const List<InstalledEntry>& entries, TaskReport& report)
{
    // A copy that a killed installation was writing beside its file, first, since the folder goes once it is empty.
    std::set<Path> folders;
    for (const InstalledEntry& entry : entries) {
        if (folders.insert(entry.File.GetParent()).second)
            FileSystem::RemoveUnfinishedReplacements(entry.File.GetParent());
    }
    List<String> failures;
    const int last = entries.Count() - 1;
    for (int index = last; index >= 0; --index) {
        const InstalledEntry& entry = entries[index];
        if (entry.IsNeededForRetry && !failures.IsEmpty())
            continue;
        report.SetProgress(last == 0 ? 1 : 1 - static_cast<double>(index) / last);
        report.SetMessage(entry.Message.IsEmpty() ? String::Format("削除: {}", entry.File) : entry.Message);
        try {
            removeWithEmptyParent(entry);
        } catch (const std::exception& exception) {
            ZORLIN_LOG_EXCEPTION(exception);
            failures.Add(DescribeFailure(entry.File.GetFileName(), exception));
        }
    }
    return failures;
}

List<String> RemoveInstalledFiles(const Path& installFolder, const List<InstalledEntry>& entries, TaskReport& report)
{
    FileSystem::RemoveUnfinishedReplacements(installFolder);
    for (const Path& folder : listInstalledFolders(installFolder)) {
        FileSystem::RemoveUnfinishedReplacements(folder);
        // Left empty by that, it would be missed, since only the removal of a file takes its folder away. A link in
        // the folder's place is no folder of ours.
        std::error_code notEmpty;
        if (std::filesystem::is_directory(std::filesystem::symlink_status(folder.c_str(), notEmpty)))
            std::filesystem::remove(folder.c_str(), notEmpty);
    }
    List<String> failures = RemoveFiles(entries, report);
    if (failures.IsEmpty())
        Attempt([&] { ShellDelete(RequireBelow(installFolder, InstalledListName), WithoutTrash::Unlink); });
    return failures;
}

bool HasInstalledList(const Path& folder)
{
    std::error_code ignored;
    return std::filesystem::is_regular_file(
        std::filesystem::symlink_status((folder / InstalledListName).c_str(), ignored));
}

bool IsPartOfTaskProgram(StringRef line)
{
    return line == TaskProgramName || line.starts_with("fonts/");
}

String DescribeFailure(StringRef name, const std::exception& exception)
{
    return String::Format("{}:{}", name, StringRef(exception.what()).TrimEnd());
}

}

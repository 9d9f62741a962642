#include "Pettrin/Tasks/DesktopIntegration.h"

#include "Pettrin/Common/Names.h"
#include "Pettrin/Tasks/FileList.h"
#include "Pettrin/Tasks/System.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Threads/Process.h"

#include <filesystem>

namespace Quillon::Setup {

using namespace Zorlin;

namespace {

constexpr StringRef ShortcutName = "Sprevik.desktop";
constexpr StringRef ProjectType = "application/x-sprevik-project";

// Below the scope's data folder. The icon is found by its name, which follows from the type.
constexpr StringRef ApplicationsFolder = "applications";
constexpr StringRef HandlerFile = "applications/Sprevik.Project.desktop";
constexpr StringRef TypesFolder = "mime";
constexpr StringRef TypeFile = "mime/packages/Sprevik.Project.xml";
constexpr StringRef TypeIconFile = "icons/hicolor/256x256/mimetypes/application-x-sprevik-project.png";

constexpr StringRef TypeTemplate = R"(<?xml version="1.0" encoding="UTF-8"?>
<mime-info xmlns="http://www.freedesktop.org/standards/shared-mime-info">
  <mime-type type="{}">
    <comment>Sprevik project</comment>
    <comment xml:lang="ja">Sprevik プロジェクト</comment>
    <glob pattern="*.qln"/>
  </mime-type>
</mime-info>
)";

constexpr StringRef EntryTemplate = R"([Desktop Entry]
Type=Application
Name=Sprevik
Exec={}
Icon={}
)";

String escapeValue(const String& text)
{
    return text.Replace("\\", "\\\\").Replace("\n", "\\n").Replace("\r", "\\r").Replace("\t", "\\t");
}

/// The keys that every desktop entry of ours has. `fieldCodes` follow the program in its command.
String makeEntry(const Path& installFolder, StringRef fieldCodes = {})
{
    const String program = QuoteArgument(installFolder / MainProgramName);
    // Desktops look for the program before they expand "%%", and would not find it.
    const String command = program.Contains("%") ? "env " + program.Replace("%", "%%") : program;
    const Path icon = installFolder / "images/program-icon.png";
    return String::Format(EntryTemplate, escapeValue(command) + fieldCodes, escapeValue(icon.ToNativeString()));
}

/// Creates the file's folder, and takes away a link of its name, through which another file would be overwritten.
Path makeRoomFor(const Path& file)
{
    FileSystem::CreateDirectories(file.GetParent());
    if (std::filesystem::is_symlink(file.c_str()))
        FileSystem::RemoveFile(file);
    return file;
}

void createShortcut(const Path& link, const Path& installFolder)
{
    namespace fs = std::filesystem;
    FileSystem::WriteAtomically(makeRoomFor(link), makeEntry(installFolder) + "Categories=Office;Presentation;\n");
    // File managers start only those entries that are executable.
    fs::permissions(link.c_str(), fs::perms::owner_exec, fs::perm_options::add);
}

Path getDesktopShortcut()
{
    Path desktop = FileSystem::GetUserDirectory(FileSystem::UserDirectory::Desktop);
    // The home folder stands for a desktop that is not configured, and is no place for a shortcut.
    if (desktop == FileSystem::GetHomeDirectory())
        desktop.Append("Desktop");
    return FileSystem::IsDirectory(desktop) ? desktop / ShortcutName : Path();
}

Path getMenuShortcut(Scope scope)
{
    return GetDataFolder(scope) / ApplicationsFolder / ShortcutName;
}

/// Runs the step, and adds a line to the failures when it fails, unless the same line is there already.
void attempt(StringRef name, List<String>& failures, const std::function<void()>& step)
{
    try {
        step();
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        if (String line = DescribeFailure(name, exception); !failures.Contains(line))
            failures.Add(std::move(line));
    }
}

/// Removes the file with what a save of it that was killed left beside it.
List<String> removeSaved(StringRef name, const Path& file, const std::function<void()>& remove)
{
    List<String> failures;
    attempt(name, failures, remove);
    attempt(name, failures, [&] { FileSystem::RemoveUnfinishedReplacements(file.GetParent()); });
    return failures;
}

/// Of the folder whose files the program reads; there is nothing to update without them.
void updateCache(StringRef program, const Path& folder, const Path& sources)
{
    constexpr std::chrono::minutes TimeLimit(1);
    // A system without the program keeps no such cache.
    if (!FileSystem::IsDirectory(sources) || Process::FindProgram(program).IsEmpty())
        return;
    const auto result = Process::Run({.arguments = {program, folder.ToNativeString()}, .isSilent = true}, TimeLimit);
    if (!result.exitCode)
        ZORLIN_THROW(IOException(
            String::Format("{} did not end within {} s", program, TimeLimit / std::chrono::seconds(1)), ETIMEDOUT));
    if (*result.exitCode != 0)
        ZORLIN_THROW(IOException(String::Format("{} ended with {}", program, *result.exitCode)));
}

constexpr StringRef AssociationName = "ファイルの種類の登録";
constexpr StringRef MenuName = "メニューの登録";
constexpr StringRef DesktopName = "デスクトップのショートカット";

}

String QuoteArgument(const Path& path)
{
    String quoted = "\"";
    for (const char character : path.ToNativeString()) {
        if (StringRef("\"`$\\").find(character) != StringRef::npos)
            quoted += '\\';
        quoted += character;
    }
    return quoted + "\"";
}

List<String> WriteAssociation(const Path& installFolder, Scope scope)
{
    const auto create = [&](StringRef file) { return makeRoomFor(GetDataFolder(scope) / file); };
    const String handler
        = makeEntry(installFolder, " %f") + String::Format("MimeType={};\nNoDisplay=true\n", ProjectType);
    List<String> failures;
    attempt(AssociationName, failures, [&] { FileSystem::WriteAtomically(create(HandlerFile), handler); });
    // An installation without the icon shows the type with the desktop's own.
    if (const Path icon = installFolder / "icons/qln.png"; FileSystem::IsFile(icon))
        attempt(AssociationName, failures, [&] { FileSystem::CopyFile(icon, create(TypeIconFile)); });
    attempt(AssociationName, failures,
        [&] { FileSystem::WriteAtomically(create(TypeFile), String::Format(TypeTemplate, ProjectType)); });
    return failures;
}

List<String> RemoveAssociation(Scope scope)
{
    List<String> failures;
    for (const StringRef name : {TypeIconFile, HandlerFile, TypeFile}) {
        const Path file = GetDataFolder(scope) / name;
        for (const StringRef failure : removeSaved(AssociationName, file, [&] {
                 std::error_code error;
                 if (std::filesystem::remove(file.c_str(), error); error)
                     ZORLIN_THROW(FileSystemException(error.message(), error.value()));
             })) {
            if (!failures.Contains(String(failure)))
                failures.Add(String(failure));
        }
    }
    return failures;
}

List<String> NotifyAssociationsChanged(Scope scope)
{
    const Path types = GetDataFolder(scope) / TypesFolder;
    const Path applications = GetDataFolder(scope) / ApplicationsFolder;
    List<String> failures;
    attempt(AssociationName, failures, [&] { updateCache("update-mime-database", types, types / "packages"); });
    attempt(MenuName, failures, [&] { updateCache("update-desktop-database", applications, applications); });
    return failures;
}

List<String> CreateDesktopShortcut(const Path& installFolder)
{
    List<String> failures;
    if (const Path link = getDesktopShortcut(); !link.IsEmpty())
        attempt(DesktopName, failures, [&] { createShortcut(link, installFolder); });
    return failures;
}

List<String> RemoveDesktopShortcut()
{
    if (const Path shortcut = getDesktopShortcut(); !shortcut.IsEmpty())
        return removeSaved(DesktopName, shortcut, [&] { ShellDelete(shortcut, WithoutTrash::Unlink); });
    return {};
}

List<String> CreateMenuShortcut(const Path& installFolder, Scope scope)
{
    List<String> failures;
    attempt(MenuName, failures, [&] { createShortcut(getMenuShortcut(scope), installFolder); });
    return failures;
}

List<String> RemoveMenuShortcut(Scope scope)
{
    const Path shortcut = getMenuShortcut(scope);
    return removeSaved(MenuName, shortcut, [&] { ShellDelete(shortcut, WithoutTrash::Unlink); });
}

}

#include "Pettrin/Tasks/DesktopIntegration.h"

#include "Pettrin/Common/Names.h"
#include "Pettrin/Tasks/Attempt.h"
#include "Pettrin/Tasks/System.h"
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

/// Removes the file with what a save of it that was killed left beside it.
void removeSaved(const Path& file, const std::function<void()>& remove)
{
    Attempt(remove);
    FileSystem::RemoveUnfinishedReplacements(file.GetParent());
}

void updateCache(StringRef program, const Path& folder)
{
    constexpr std::chrono::minutes TimeLimit(1);
    if (FileSystem::IsDirectory(folder))
        Process::Run({.arguments = {program, folder.ToNativeString()}, .isSilent = true}, TimeLimit);
}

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

void WriteAssociation(const Path& installFolder, Scope scope)
{
    const auto create = [&](StringRef file) { return makeRoomFor(GetDataFolder(scope) / file); };
    const String handler
        = makeEntry(installFolder, " %f") + String::Format("MimeType={};\nNoDisplay=true\n", ProjectType);
    Attempt([&] { FileSystem::WriteAtomically(create(HandlerFile), handler); });
    Attempt([&] { FileSystem::CopyFile(installFolder / "icons/qln.png", create(TypeIconFile)); });
    Attempt([&] { FileSystem::WriteAtomically(create(TypeFile), String::Format(TypeTemplate, ProjectType)); });
}

void RemoveAssociation(Scope scope)
{
    for (const StringRef name : {TypeIconFile, HandlerFile, TypeFile}) {
        const Path file = GetDataFolder(scope) / name;
        removeSaved(file, [&] { std::filesystem::remove(file.c_str()); });
    }
}

void NotifyAssociationsChanged(Scope scope)
{
    Attempt([&] { updateCache("update-mime-database", GetDataFolder(scope) / TypesFolder); });
    Attempt([&] { updateCache("update-desktop-database", GetDataFolder(scope) / ApplicationsFolder); });
}

void CreateDesktopShortcut(const Path& installFolder)
{
    if (const Path link = getDesktopShortcut(); !link.IsEmpty())
        Attempt([&] { createShortcut(link, installFolder); });
}

void RemoveDesktopShortcut()
{
    if (const Path shortcut = getDesktopShortcut(); !shortcut.IsEmpty())
        removeSaved(shortcut, [&] { ShellDelete(shortcut, WithoutTrash::Unlink); });
}

void CreateMenuShortcut(const Path& installFolder, Scope scope)
{
    Attempt([&] { createShortcut(getMenuShortcut(scope), installFolder); });
}

void RemoveMenuShortcut(Scope scope)
{
    const Path shortcut = getMenuShortcut(scope);
    removeSaved(shortcut, [&] { ShellDelete(shortcut, WithoutTrash::Unlink); });
}

}

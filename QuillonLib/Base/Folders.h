#pragma once

#include "ZorlinCore/Files/Path.h"

// Where the application keeps its files. Any thread may ask. A function that creates its folder throws
// Zorlin::FileSystemException when it cannot. The user's folders follow HOME, the XDG variables and TMPDIR at every
// call, which is how tests redirect them.
namespace Quillon {

inline constexpr Zorlin::StringRef ProductFolderName = "Sprevik";

/// Stored paths begin with these in place of the folders of the user's library.
inline constexpr Zorlin::StringRef SeLibraryAlias = "%SE_LIB%";
inline constexpr Zorlin::StringRef BgmLibraryAlias = "%BGM_LIB%";
inline constexpr Zorlin::StringRef ProjectDataAlias = "%PROJ_DATA%";

/// The folder of the user's settings and logs, created when missing; and its files, which need not exist.
Zorlin::Path GetUserSettingsFolder();
Zorlin::Path GetSettingFilePath();
Zorlin::Path GetRecentItemFilePath();
Zorlin::Path GetRecentProjectFilePath();
Zorlin::Path GetFavoriteFilePath();
Zorlin::Path GetKeySettingFilePath();
Zorlin::Path GetDockLayoutFilePath();
Zorlin::Path GetCustomVideoTemplateFilePath();
Zorlin::Path GetInstalledResourcesFilePath();
/// Holds the lock files that mark the projects open in a running program, one for each. Not created here.
Zorlin::Path GetOpenProjectsFolder();
/// Its name in the settings folder.
inline constexpr Zorlin::StringRef OpenProjectsFolderName = "open_projects";

/// The user's library and its folders of sound effects and music. None is created.
Zorlin::Path GetDocumentsFolder();
Zorlin::Path GetSeLibraryFolder();
Zorlin::Path GetBgmLibraryFolder();

/// Holds one folder for each project. Created when missing.
Zorlin::Path GetProjectDataFolder();

/// For the temporary files of recording and export. Created when missing, and closed to other users.
Zorlin::Path GetWorkingFolder();
/// Removes the copies, whole or unfinished, and the other temporary folders that processes which were killed left in
/// the working folder; those that a running process works on stay. For the start of the program.
void RemoveUnfinishedWorkingCopies();

/// Where the folders of the user's data lie, none of them created: for a program that only removes what is there.
struct UserDataFolders {
    Zorlin::Path Settings;
    Zorlin::Path ProjectData;
    /// The one in the temporary folder, unless it is missing and the one in the cache folder, which the program uses
    /// when another user holds the name in the temporary folder, is there.
    Zorlin::Path Working;
};
UserDataFolders FindUserDataFolders();

/// Read-only data beside the program.
Zorlin::Path GetAppSettingsFolder();
Zorlin::Path GetGuideFolder();

/// The text with every alias replaced by its folder.
Zorlin::String ExpandPathMacros(Zorlin::StringRef text);

}

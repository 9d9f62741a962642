/*
 * Names a program's log folder and keeps it from growing by deleting the oldest files beyond a
 * fixed count.
 */
#include "QuillonLib/App/LogFolder.h"

#include "ZorlinCore/Files/FileSystem.h"

namespace Quillon {

using namespace Zorlin;

Path GetLogFolder(StringRef programName)
{
    return FileSystem::GetLocalAppDataDirectory() / FileSystem::ToSafeFileName(programName) / "logs";
}

void TrimLogFolder(const Path& folder)
{
    using Time = std::chrono::system_clock::time_point;
    constexpr int KeptFiles = 200;

    try {
        List<std::pair<Time, Path>> files;
        // A file without a readable time gets the clock's epoch, so it sorts among the oldest and
        // is deleted early.
        for (const Path& file : FileSystem::GetFiles(folder))
            files.Add({FileSystem::GetModificationTime(file).value_or(Time()), file});
        std::ranges::sort(files);
        // The oldest come first: of 203 files, indexes 0 to 2 are removed.
        for (int index = 0; index < files.Count() - KeptFiles; ++index)
            FileSystem::RemoveFile(files[index].second);
    } catch (const std::exception&) {
        // The next exit tries again.
    }
}

}

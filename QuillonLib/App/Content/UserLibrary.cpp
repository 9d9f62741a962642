#include "QuillonLib/App/Content/UserLibrary.h"

#include "QuillonLib/App/Content/ContentPackage.h"
#include "QuillonLib/App/Content/InstalledResourceFiles.h"
#include "QuillonLib/Base/Folders.h"
#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Files/MemoryStream.h"
#include "ZorlinCore/Files/ZipReader.h"
#include "ZorlinCore/Threads/ProgressInfo.h"

#include <thread>

namespace Quillon::UserLibrary {

using namespace Zorlin;

namespace {

bool copyUnlessPresent(const Path& source, const Path& target)
{
    constexpr int Attempts = 5;
    constexpr std::chrono::milliseconds Pause(100);

    for (int attempt = 0; attempt < Attempts; ++attempt) {
        try {
            FileSystem::CreateDirectories(target.GetParent());
            if (!FileSystem::Exists(target))
                FileSystem::CopyFile(source, target);
            return true;
        } catch (const std::exception& exception) {
            ZORLIN_LOG_EXCEPTION(exception);
            std::this_thread::sleep_for(Pause);
        }
    }
    return false;
}

bool staysInside(const String& name)
{
    const bool namesDrive = name.size() >= 2 && name[1] == ':';
    return !name.IsEmpty() && !name.starts_with('/') && !namesDrive && !name.Split("/").Contains("..");
}

/// Answers the entry's path in the library.
Path unpackEntry(const ZipReader& zip, const ZipEntry& entry)
{
    // Archives that were made on Windows may use its separator.
    const String name = entry.name.Replace("\\", "/");
    if (!staysInside(name))
        ContentPackage::ThrowInvalidContents();

    Path target = GetDocumentsFolder() / name;
    FileSystem::CreateDirectories(target.GetParent());
    if (entry.size != 0)
        FileSystem::WriteAtomically(target, zip.ReadEntry(entry)->GetView());
    return target;
}

}

bool CopyShippedSounds()
{
    const Path source = FileSystem::GetExecutableDirectory() / "sound";
    const List<Path> files = FileSystem::GetFiles(source, true);
    bool haveAllArrived = !files.IsEmpty();
    for (const Path& file : files)
        haveAllArrived &= copyUnlessPresent(file, GetDocumentsFolder() / source.GetRelativePath(file));

    // The uninstaller leaves these sounds, but expects the record to exist.
    std::set<String> installed;
    LoadInstalledResourceFiles(installed);
    SaveInstalledResourceFiles(installed);
    return haveAllArrived;
}

Unpacked Unpack(StringRef archive, ProgressInfo& progress)
{
    MemoryStream stream(archive.data(), archive.size());
    const ZipReader zip(stream);
    const List<ZipEntry> entries = zip.GetEntries();
    std::set<String> installed;
    LoadInstalledResourceFiles(installed);

    Unpacked result;
    std::exception_ptr firstFailure;
    for (double count = 0; const ZipEntry& entry : entries) {
        if (progress.IsCanceled())
            return {.IsCanceled = true};
        try {
            if (entry.name == ContentPackage::ContentKeyEntry)
                result.ContentKey = zip.ReadEntry(entry)->GetView();
            else
                installed.insert(unpackEntry(zip, entry).ToString());
        } catch (const std::exception& exception) {
            ZORLIN_LOG_EXCEPTION(exception);
            if (!firstFailure)
                firstFailure = std::current_exception();
        }
        progress.SetProgress(++count / entries.Count());
    }

    SaveInstalledResourceFiles(installed);
    progress.SetProgress(1);
    if (firstFailure)
        std::rethrow_exception(firstFailure);
    return result;
}

}

// Installs a content package. The input is sealed with a true digest, so that it reaches the unpacking.

#include "QuillonLib/App/Content/UserLibrary.h"
#include "QuillonLib/Base/Folders.h"
#include "QuillonLib/Base/Preferences.h"
#include "Tests/Drivers/MakePackage/PackageMaker.h"
#include "Tests/Fuzz/Entries.h"
#include "Tests/Fuzz/Fuzzer.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Files/MemoryStream.h"
#include "ZorlinCore/Threads/ProgressInfo.h"

namespace Fuzzing {

using namespace Quillon;
using namespace Zorlin;

namespace {

void removeLibrary()
{
    // The record, and the settings that hold the installed keys.
    FileSystem::RemoveAll(GetUserSettingsFolder());
    FileSystem::RemoveAll(GetDocumentsFolder());
}

/// A package is installed whole or not at all.
void install(StringRef package)
{
    MemoryStream stream(package.data(), package.size());
    ProgressInfo progress;
    const auto key = ContentPackage::ParseKey(ContentPackage::DefaultKeyText);
    try {
        Preferences preferences;
        UserLibrary::Unpack(*ContentPackage::Open(stream, key), progress, "", preferences);
    } catch (...) {
        const bool isLibraryEmpty = !FileSystem::Exists(GetDocumentsFolder())
            || (FileSystem::GetFiles(GetDocumentsFolder(), true).IsEmpty()
                && FileSystem::GetDirectories(GetDocumentsFolder()).IsEmpty());
        const bool isRecorded
            = FileSystem::Exists(GetInstalledResourcesFilePath()) || FileSystem::Exists(GetSettingFilePath());
        if (!isLibraryEmpty || isRecorded)
            Fail("a refused package left something behind");
        throw;
    }
    removeLibrary();
}

}

void Consume(StringRef input)
{
    Attempt([&] { install(input); });
    Attempt([&] { install(Testing::SealPackage(ToZip(input))); });
    removeLibrary();

    // The locks of the shared record and settings lie beside them, and went with the folder.
    for (const Path& stray : FileSystem::GetFiles(GetHomeFolder(), true))
        Fail(String::Format("{} lies outside the library", stray));
}

String Mutate(StringRef input, Random&)
{
    return MutateBytes(input);
}

}

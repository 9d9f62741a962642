// Makes a content package of a folder that is laid out like the user's library.

#include "Tests/Drivers/MakePackage/PackageMaker.h"
#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinCore/Files/FileSystem.h"

#include <iostream>

int main(int argumentCount, char** arguments)
{
    using namespace Zorlin;

    if (argumentCount != 3 && argumentCount != 4) {
        std::cerr << "Usage: MakePackage FOLDER OUTPUT.qlna [CIPHER-KEY]\n";
        return 1;
    }
    Logger::SetOutputMask(0);
    try {
        // The base for the entry names: a file "sounds/a.wav" below this folder is packed under
        // just that relative name.
        const Path folder = FileSystem::GetCanonicalPath(arguments[1]);
        Testing::PackageEntries entries;
        for (const Path& file : FileSystem::GetFiles(folder, true))
            entries.emplace_back(folder.GetRelativePath(file), FileSystem::ReadAllBytes(file));
        // An empty folder is refused before anything is written.
        if (entries.empty())
            throw std::runtime_error("the folder holds no files");
        const StringRef key = argumentCount == 4 ? arguments[3] : Quillon::ContentPackage::DefaultKeyText;
        // By now all files have been read into memory, so an output inside the folder cannot take
        // itself in while it is written.
        FileSystem::WriteAtomically(arguments[2], Testing::MakePackage(entries, key));
        return 0;
    } catch (const std::exception& exception) {
        std::cerr << exception.what() << '\n';
        return 1;
    }
}

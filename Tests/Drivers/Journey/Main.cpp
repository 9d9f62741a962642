#include "Tests/Drivers/Journey/Journey.h"
#include "ZorlinCore/Files/FileSystem.h"

#include <cstdlib>
#include <iostream>

int main(int argc, char** argv)
{
    using namespace Zorlin;

    // On the user's own desktop it would take over their mouse and change their settings.
    if (argc != 3 || !std::getenv("SPREVIK_DESKTOP")) {
        std::cerr << "Usage: Scripts/desktop Journey DECK FOLDER\n";
        return 2;
    }
    try {
        const Testing::Journey::Files files(FileSystem::GetAbsolutePath(argv[2]));
        Testing::Journey(FileSystem::GetAbsolutePath(argv[1]), files).Run();
        std::cout << "Video: " << files.Video << "\nNarrated copy: " << files.NarratedCopy << '\n';
        return EXIT_SUCCESS;
    } catch (const std::exception& exception) {
        std::cerr << "The journey failed: " << exception.what() << '\n';
        return EXIT_FAILURE;
    }
}

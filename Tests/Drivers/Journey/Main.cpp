/*
 * Runs the journey from the command line with both paths made absolute. The exit code is 0 on
 * success, 1 when the journey fails and 2 for wrong arguments or when SPREVIK_DESKTOP is not set.
 */
#include "Tests/Drivers/Journey/Journey.h"
#include "ZorlinCore/Files/FileSystem.h"

#include <cstdlib>
#include <iostream>

int main(int argc, char** argv)
{
    using namespace Zorlin;
    using Narration = Testing::Journey::Narration;

    // The count is tested first, so argv[3] is read only if it exists. Any other third argument
    // leads to the usage text.
    const bool isShort = argc == 4 && StringRef(argv[3]) == "--short";
    // On the user's own desktop it would take over their mouse and change their settings.
    if ((argc != 3 && !isShort) || !std::getenv("SPREVIK_DESKTOP")) {
        std::cerr << "Usage: Scripts/desktop Journey DECK FOLDER [--short]\n";
        return 2;
    }
    try {
        const Testing::Journey::Files files(FileSystem::GetAbsolutePath(argv[2]));
        Testing::Journey(
            FileSystem::GetAbsolutePath(argv[1]), files, isShort ? Narration::FirstLines : Narration::Whole)
            .Run();
        std::cout << "Video: " << files.Video << "\nNarrated copy: " << files.NarratedCopy << '\n';
        return EXIT_SUCCESS;
    } catch (const std::exception& exception) {
        std::cerr << "The journey failed: " << exception.what() << '\n';
        return EXIT_FAILURE;
    }
}

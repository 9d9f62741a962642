#include "Tests/Drivers/RandomUse/RandomUse.h"
#include "ZorlinCore/Files/FileSystem.h"

#include <cstdlib>
#include <iostream>

int main(int argc, char** argv)
{
    // On the user's own desktop it would take over their mouse and change their settings.
    if (argc != 4 || !std::getenv("SPREVIK_DESKTOP")) {
        std::cerr << "Usage: Scripts/desktop RandomUse SEED STEPS FOLDER\n";
        return 2;
    }
    try {
        Testing::RandomUse(std::stoul(argv[1]), Zorlin::FileSystem::GetAbsolutePath(argv[3])).Run(std::stoi(argv[2]));
        std::cout << "Nothing went wrong.\n";
        return EXIT_SUCCESS;
    } catch (const std::exception& exception) {
        std::cerr << "The run failed: " << exception.what() << '\n';
        return EXIT_FAILURE;
    }
}

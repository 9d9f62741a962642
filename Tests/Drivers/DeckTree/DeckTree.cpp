// Prints the value tree of a presentation as JSON.

#include "Ostrel/Presentation/PowerPointManager.h"
#include "ZorlinCore/Diagnostics/Logger.h"

#include <iostream>

// Returns 0 once the tree is printed, and 1 for a wrong argument count or a std::exception.
// Messages go to standard error, apart from the JSON.
int main(int argumentCount, char** arguments)
{
    if (argumentCount != 2) {
        std::cerr << "Usage: DeckTree FILE\n";
        return 1;
    }
    // Masked before the file is opened, so log output cannot mix with the JSON.
    Zorlin::Logger::SetOutputMask(0);
    try {
        const auto presentation = Ostrel::PowerPointManager::Create()->Open(arguments[1], false, true);
        std::cout << presentation->ToValue().ToJsonString() << '\n';
        return 0;
    } catch (const std::exception& exception) {
        std::cerr << exception.what() << '\n';
        return 1;
    }
}

// Outside the fuzz preset a target runs the inputs that it is given once each, the files of a folder in name order:
// the tests labelled fuzz give it its seeds and what it has found, so that each finding stays fixed.

#include "ZorlinCore/Files/FileSystem.h"

#include <cstdlib>
#include <fmt/format.h>

extern "C" int LLVMFuzzerInitialize(int* argumentCount, char*** argumentValues);
extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size);

/// Only a mutation calls it, and nothing mutates here.
extern "C" std::size_t LLVMFuzzerMutate(char*, std::size_t size, std::size_t)
{
    return size;
}

int main(int argumentCount, char** argumentValues)
{
    using namespace Zorlin;
    LLVMFuzzerInitialize(&argumentCount, &argumentValues);
    List<Path> inputs;
    for (int index = 1; index < argumentCount; ++index) {
        const Path named = argumentValues[index];
        if (FileSystem::IsDirectory(named))
            std::ranges::move(FileSystem::GetFiles(named, false), std::back_inserter(inputs));
        else
            inputs.Add(named);
    }
    for (const Path& input : inputs) {
        fmt::print("{}\n", input.ToString());
        const String bytes = FileSystem::ReadAllBytes(input);
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
    fmt::print("{} inputs, no finding\n", inputs.Count());
    return inputs.IsEmpty() ? EXIT_FAILURE : EXIT_SUCCESS;
}

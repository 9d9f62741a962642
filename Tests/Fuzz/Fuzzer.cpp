/*
 * Takes libFuzzer's calls and hands them to the target's Consume and Mutate. Initialization points
 * the process at its own folder before the first input is run. An exception from Consume ends that
 * input quietly, except for the two kinds that tell of excessive memory, which abort the process
 * as Fail does.
 */
#include "Tests/Fuzz/Fuzzer.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Files/TemporaryDirectory.h"

#include <cstdlib>

extern "C" std::size_t LLVMFuzzerMutate(char* data, std::size_t size, std::size_t maxSize);

namespace Fuzzing {

using namespace Zorlin;

String MutateBytes(StringRef bytes)
{
    constexpr std::size_t MaxGrowth = 64;
    String changed = bytes;
    // The mutator works in place and returns the new size, to which the next line cuts the text.
    // 100 bytes may thus become up to 164.
    changed.resize(bytes.size() + MaxGrowth);
    changed.resize(LLVMFuzzerMutate(changed.data(), bytes.size(), changed.size()));
    return changed;
}

const Path& GetHomeFolder()
{
    static const TemporaryDirectory folder("sprevik-fuzz");
    return folder.GetPath();
}

void Fail(StringRef reason)
{
    fmt::print(stderr, "finding: {}\n", reason);
    // Ends the process without unwinding, so no handler further up can take a finding for a
    // refusal.
    std::abort();
}

void RequireSuccess(StringRef step, const std::function<void()>& work)
{
    try {
        work();
    } catch (const std::exception& exception) {
        Fail(String::Format("{} failed: {}", step, exception.what()));
    }
}

void Attempt(const std::function<void()>& work)
{
    try {
        // This and the next type derive from std::exception, so they must be caught before it.
        work();
    } catch (const std::bad_alloc& exception) {
        Fail(exception.what());
    } catch (const std::length_error& exception) {
        Fail(exception.what());
    } catch (const std::exception&) {
        // The input is refused.
    }
}

}

// The system's libraries are not instrumented. Only when freed memory is overwritten does their use of it show.
extern "C" const char* __asan_default_options()
{
    return "max_free_fill_size=65536";
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Zorlin::Logger::SetOutputMask(0);
    for (const char* variable : {"HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
        setenv(variable, Fuzzing::GetHomeFolder().c_str(), true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size)
{
    Fuzzing::Attempt([&] { Fuzzing::Consume({data, size}); });
    return 0;
}

extern "C" std::size_t LLVMFuzzerCustomMutator(char* data, std::size_t size, std::size_t maxSize, unsigned seed)
{
    Fuzzing::Random random(seed);
    // Copies at most maxSize bytes and returns their number, which libFuzzer takes as the new
    // size.
    return Fuzzing::Mutate({data, size}, random).copy(data, maxSize);
}

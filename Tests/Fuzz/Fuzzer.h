#pragma once

#include "ZorlinCore/Files/Path.h"

#include <functional>
#include <random>

// What stands between libFuzzer and a target. The process gets a home folder of its own, and logs nothing.
namespace Fuzzing {

using Random = std::minstd_rand;

// Each target defines these two.

// Does with the input what the programs would. An exception is an orderly refusal, unless it says that memory ran out.
void Consume(Zorlin::StringRef input);
// A changed input, which keeps enough of its form to get past the first checks.
Zorlin::String Mutate(Zorlin::StringRef input, Random& random);

// libFuzzer's own change, which knows no form.
Zorlin::String MutateBytes(Zorlin::StringRef bytes);

// Also the place for the files of a target.
const Zorlin::Path& GetHomeFolder();

// Reports a finding.
[[noreturn]] void Fail(Zorlin::StringRef reason);

// For steps that may not refuse what the earlier ones have accepted.
void RequireSuccess(Zorlin::StringRef step, const std::function<void()>& work);

// For steps whose refusal should not keep the input from the later ones.
void Attempt(const std::function<void()>& work);

inline bool OneIn(unsigned count, Random& random)
{
    return random() % count == 0;
}

decltype(auto) Pick(auto& choices, Random& random)
{
    return choices[random() % std::size(choices)];
}

}

/*
 * Measures work and prints the figures for the benchmarks. Both measuring functions share one loop
 * and differ in the clock they hand to it, and both reports share one line format and differ in
 * the comparison. A missed limit shows in the printed line alone: nothing is thrown or returned.
 */
#include "Benchmarks/Support/Figures.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <limits>

namespace Bench {

namespace {

// Takes the clock as a plain function pointer, so the lambdas passed in must not capture anything.
// With no runs the result is infinity.
double measureFastest(const std::function<void()>& work, int runs, double (*now)())
{
    double fastest = std::numeric_limits<double>::infinity();
    for (int run = 0; run < runs; ++run) {
        const double start = now();
        work();
        fastest = std::min(fastest, now() - start);
    }
    return fastest;
}

void report(std::string_view name, double measured, std::string_view relation, double limit, bool isMet)
{
    fmt::print("{:<64} {:>10.4g}  {} {:<8.4g} {}\n", name, measured, relation, limit, isMet ? "ok" : "SHORT");
    // Shows each line at once even when the output goes to a pipe, since the next measurement may
    // take long.
    std::fflush(stdout);
}

}

double MeasureSeconds(const std::function<void()>& work, int runs)
{
    return measureFastest(work, runs,
        [] { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); });
}

double MeasureCpuSeconds(const std::function<void()>& work, int runs)
{
    // Time spent waiting does not count, nor does the work of other processes.
    return measureFastest(work, runs, [] { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; });
}

void ReportAtMost(std::string_view name, double measured, double limit)
{
    report(name, measured, "<=", limit, measured <= limit);
}

void ReportAtLeast(std::string_view name, double measured, double limit)
{
    report(name, measured, ">=", limit, measured >= limit);
}

}

#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <string_view>

namespace Bench {

using benchmark::DoNotOptimize;

// Wall-clock seconds of the fastest of several runs, which is the one least disturbed by other programs.
double MeasureSeconds(const std::function<void()>& work, int runs = 5);

// The same in processor time of this process, all threads together.
double MeasureCpuSeconds(const std::function<void()>& work, int runs = 5);

// Each prints one line: name, measured, limit, then "ok" or "SHORT".
void ReportAtMost(std::string_view name, double measured, double limit);
void ReportAtLeast(std::string_view name, double measured, double limit);

}

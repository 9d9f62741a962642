// From the start of a process until its main window is the active one, against the same for a bare GTK window.

#include "Benchmarks/Support/Figures.h"
#include "Tests/Support/App/SprevikDriver.h"
#include "Tests/Support/Basics/TestFiles.h"
#include "Tests/Support/Basics/Wait.h"

using Testing::SprevikDriver;
using Zorlin::GUI::MessageBoxResult;

namespace {

constexpr int Runs = 7;
constexpr double Limit = 4;

// Waits until some window is active, or with isThere false until none is. It does not check whose
// window it is.
void waitForWindow(const Testing::Desktop& desktop, bool isThere)
{
    if (!Testing::WaitUntil([&] { return desktop.GetActiveWindow().has_value() == isThere; }))
        throw std::runtime_error("timed out waiting for a window");
}

double timeBareWindow(const Testing::Desktop& desktop)
{
    // The window of the previous program must be gone, or the wait inside the timing would end at
    // once.
    waitForWindow(desktop, false);
    // Kept outside the timed function, so that the process lives until this function returns and
    // its end is not timed.
    std::optional<Zorlin::Process> process;
    const auto start = [&] {
        process.emplace(Zorlin::ProcessOptions{.arguments = {Testing::GetBuiltPath("BareWindow")}});
        waitForWindow(desktop, true);
    };
    return Bench::MeasureSeconds(start, 1);
}

double timeSprevik(const Testing::Desktop& desktop, MessageBoxResult endsSpeechProgram)
{
    waitForWindow(desktop, false);
    std::optional<SprevikDriver> sprevik;
    const auto start = [&] {
        sprevik.emplace().WaitForWidget(SprevikDriver::MainWindow);
        waitForWindow(desktop, true);
    };
    const double seconds = Bench::MeasureSeconds(start, 1);
    // Quitting comes after the timing. The answer decides whether the speech program ends too, and
    // so whether the next start finds it running.
    sprevik->Quit(endsSpeechProgram);
    return seconds;
}

// Of the fastest runs, which have warm caches.
double measureRatio(MessageBoxResult endsSpeechProgram)
{
    const Testing::Desktop desktop;
    std::array<double, Runs> bare{};
    std::array<double, Runs> ours{};
    // The two programs take turns, so that a slow spell of the machine affects both. The fastest
    // of each may come from different runs.
    for (int run = 0; run < Runs; ++run) {
        bare[run] = timeBareWindow(desktop);
        ours[run] = timeSprevik(desktop, endsSpeechProgram);
    }
    return std::ranges::min(ours) / std::ranges::min(bare);
}

}

int main()
{
    SprevikDriver::TurnOffPrompts();
    Bench::ReportAtMost(
        "start-up with kantelo's own start / bare GTK window", measureRatio(MessageBoxResult::Yes), Limit);
    // The round above ended the speech program each time, so the first run here may have to start
    // it again. Taking the minimum drops that slower run.
    Bench::ReportAtMost("start-up with kantelo running / bare GTK window", measureRatio(MessageBoxResult::No), Limit);
}

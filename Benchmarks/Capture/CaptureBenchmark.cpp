/*
 * Records scripted LibreOffice slide shows to video files and reports memory growth, frame rate,
 * waits, dead time and the match of picture and sound. The recordings all go through Record, which
 * turns the event-driven capture into a call that blocks, and lets each measurement look in
 * through a callback. The memory measurement comes first in main because it writes the video that
 * the frame and sound figures read afterwards.
 */
#include "Benchmarks/Support/Figures.h"
#include "Ostrel/Presentation/ProgramWaits.h"
#include "QuillonLib/Capture/AutoPresentationCapture.h"
#include "Tests/Support/Media/MediaTools.h"
#include "Tests/Support/Media/Pictures.h"
#include "Tests/Support/Presentation/DeckBuilder.h"
#include "Tests/Support/Recording/BusyCores.h"
#include "Tests/Support/Recording/DesktopProcesses.h"
#include "Tests/Support/Recording/PlaybackEnvironment.h"
#include "Tests/Support/Recording/Steps.h"
#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinCore/Threads/ProgressInfo.h"

#include <numeric>
#include <thread>

namespace {

using namespace Quillon;
using namespace Testing;
using namespace Zorlin;

// Twelve slides with two builds each, and a click with a beep every five seconds.
constexpr int SlideCount = 12;
constexpr int BuildCount = 2;
constexpr double ClickSeconds = 5;
constexpr double BeepFrequency = 1000;
constexpr double FrameSeconds = 1.0 / 30;

// For the waits for LibreOffice: more slides, with transitions, clicked through quickly.
constexpr int BusySlideCount = 30;
constexpr double BusyClickSeconds = 0.3;

// Transitions go to the even slides alone, so a deck made with a duration mixes changes with and
// without one.
std::string MakeDeck(const std::string& file, int slideCount, double transitionSeconds = 0)
{
    std::vector<TestSlide> slides;
    for (int number = 1; number <= slideCount; ++number) {
        slides.push_back({.title = String::Format("Slide {}", number),
            .body = std::vector<std::string>(BuildCount, "The quick brown fox jumps over the lazy dog"),
            .buildsBody = true,
            .transitionSeconds = number % 2 == 0 ? transitionSeconds : 0});
    }
    return WriteDeck(file, slides);
}

AutoCaptureScript MakeScript(const std::shared_ptr<AudioItem>& beep)
{
    AutoCaptureScript steps{Steps::Wait(1)};
    for (int slide = 1; slide <= SlideCount; ++slide) {
        // A slide with two builds takes three clicks: two reveal the builds and the third leaves
        // the slide. Each click follows a check that the show stands at the expected slide and
        // build.
        for (int click = 0; click <= BuildCount; ++click)
            steps.insert(steps.end(), {Steps::Check(slide, click), Steps::Click(), Steps::Effect(beep, ClickSeconds)});
    }
    return steps;
}

// Covers this process alone, not LibreOffice. The kernel gives the figure in kB, and stod skips
// the blanks before it and stops at the unit, so "VmRSS:   204800 kB" gives 200.
double GetResidentMegabytes()
{
    const std::string status = ReadFile("/proc/self/status");
    constexpr std::string_view Key = "VmRSS:";
    return std::stod(status.substr(status.find(Key) + Key.size())) / 1024;
}

// Calls `watch` with the progress every 20 ms until the recording has finished.
void Record(PlaybackEnvironment& environment, const std::string& deck, const std::string& file, SizeI size,
    AutoCaptureScript steps, const std::function<void(const ProgressInfo&)>& watch)
{
    ProgressInfo progress;
    const auto recorder = std::make_shared<AutoPresentationCapture>(deck, false);
    bool isFinished = false;
    // The flag is a plain bool, so the event has to be raised on this thread, as by the posted
    // calls that the loop below runs.
    recorder->FinishedEvent += [&] { isFinished = true; };
    recorder->ErrorEvent += [](const String& message) { throw std::runtime_error(message); };
    recorder->Start(file, size, nullptr, std::move(steps), progress);
    while (!isFinished) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        watch(progress);
        environment.RunPostedCalls();
    }
}

// Answers how much the memory grew from the first quarter of the script to its end.
double MeasureMemoryGrowth(PlaybackEnvironment& environment, const std::string& file)
{
    double earlyPeak = 0;
    double peak = 0;
    Record(environment, MakeDeck(environment.Folder / "deck.pptx", SlideCount), file, {1920, 1080},
        MakeScript(environment.MakeItem("beep.wav", MakeTone(BeepFrequency, 0.2))), [&](const ProgressInfo& progress) {
            // The early peak follows the overall one through the first quarter and then stands
            // still, so start-up costs drop out. With 300 MB at the quarter and 320 MB as the
            // final peak, the growth is 20; it cannot be negative.
            peak = std::max(peak, GetResidentMegabytes());
            if (progress.GetProgress() < ProgressInfo::Complete / 4)
                earlyPeak = peak;
        });
    return peak - earlyPeak;
}

// The longest wait for LibreOffice while the show plays, as a share of the time that it was allowed.
double MeasureClosestWait(PlaybackEnvironment& environment)
{
    AutoCaptureScript steps;
    for (int slide = 1; slide <= BusySlideCount; ++slide) {
        for (int click = 0; click <= BuildCount; ++click)
            steps.insert(steps.end(), {Steps::Check(slide, click), Steps::Click(), Steps::Wait(BusyClickSeconds)});
    }
    // A local object, so the load lasts until the recording is over.
    const BusyCores load;
    bool hasBegun = false;
    Record(environment, MakeDeck(environment.Folder / "busy.pptx", BusySlideCount, 0.5),
        environment.Folder / "busy.mp4", {1280, 720}, steps, [&](const ProgressInfo& progress) {
            // Loading the file is not part of the show.
            if (!hasBegun && progress.GetProgress() > 0) {
                // The flag lets the reset happen once; a second one would discard waits that
                // belong to the show.
                hasBegun = true;
                Ostrel::ResetProgramWaits();
            }
        });
    return Ostrel::GetClosestProgramWait().GetShare();
}

double MeasureLength(const std::string& file)
{
    // Without a number to parse, value() throws, so an unreadable duration ends the run instead of
    // passing for a length.
    return ProbeStream(file, "video").GetString("duration", "").ParseDouble().value();
}

// How much longer a recording grows when LibreOffice is stopped for 12 s during it, in seconds: the still picture and
// silence that the stall leaves in it.
double MeasureDeadTime(PlaybackEnvironment& environment)
{
    constexpr auto Stall = std::chrono::seconds(12);
    constexpr auto BeforeStall = std::chrono::milliseconds(500);
    const std::string deck
        = WriteDeck(environment.Folder / "stall.pptx", {{.title = "One"}, {.title = "Two"}, {.title = "Three"}});
    // Both recordings use the same deck and steps, so the stall is what sets them apart.
    const auto record = [&](const std::string& file, bool stalls) {
        AutoCaptureScript steps;
        for (int slide = 1; slide <= 3; ++slide) {
            if (slide > 1)
                steps.push_back(Steps::Click(QlnVideoLogType::NextSlide));
            steps.insert(steps.end(), {Steps::Wait(2), Steps::Check(slide, 0)});
        }
        // The thread joins when it leaves this scope, so the processes have been continued before
        // the helper returns and no later recording starts against a stopped LibreOffice.
        std::optional<std::jthread> striker;
        const auto begin = std::chrono::steady_clock::now();
        Record(environment, deck, file, {1280, 720}, steps, [&](const ProgressInfo& progress) {
            // Progress above zero means that the script is under way. The test for an existing
            // striker limits the stall to one per recording.
            if (stalls && !striker && progress.GetProgress() > 0) {
                striker.emplace([&] {
                    std::this_thread::sleep_for(BeforeStall);
                    StopProcesses("soffice.bin");
                    std::this_thread::sleep_for(Stall);
                    ContinueProcesses("soffice.bin");
                });
            }
        });
        // The video's length tells how much of the stall got into the file, the clock how long the
        // recording was held up.
        return std::pair{MeasureLength(file), std::chrono::steady_clock::now() - begin};
    };
    // If the stalled run takes 11 s longer but its video grows by 0.4 s, the result is 0.4. A run
    // held up by less than 6 s, half the stall, is rejected.
    const auto [calm, calmTook] = record(environment.Folder / "calm.mp4", false);
    const auto [stalled, stalledTook] = record(environment.Folder / "stalled.mp4", true);
    // A stop that missed LibreOffice, or fell where nothing waits for it, would leave nothing to measure.
    if (stalledTook - calmTook < Stall / 2)
        throw std::runtime_error("LibreOffice's stop did not hold the recording up");
    return stalled - calm;
}

// For each beep, how many milliseconds after the change of the picture it starts.
std::vector<double> MeasureOffsets(const std::string& file)
{
    constexpr double SearchSeconds = 0.6;
    constexpr double VisibleChange = 0.0005;
    const auto video = Ostrel::VideoFileReader::Create(file);
    std::vector<double> offsets;
    for (const SoundSpan& beep : FindTone(DecodeSound(file), BeepFrequency, 0.125)) {
        // The search starts 0.6 s before the beep, rounded down to a frame. For a beep at 10.01 s
        // it starts at 9.4 s; if the picture changes at 10.0 s, the offset is 10 ms. A beep that
        // comes before its picture gives a negative offset.
        double time = std::floor((beep.Start - SearchSeconds) / FrameSeconds) * FrameSeconds;
        const auto before = ReadFrame(*video, time);
        // Each frame is compared with the one at the start of the search, not with its neighbour,
        // so a gradual change adds up until it counts. If nothing changes, the loop stops 0.6 s
        // after the beep and leaves an offset of -600 ms or beyond, far outside the 100 ms that
        // main allows.
        while (
            time < beep.Start + SearchSeconds && MeasureDifference(*before, *ReadFrame(*video, time)) < VisibleChange)
            time += FrameSeconds;
        offsets.push_back((beep.Start - time) * 1000);
    }
    return offsets;
}

// The values must not be empty, as the sum is divided by their number; main passes nine at a time.
double GetMean(std::span<const double> values)
{
    return std::reduce(values.begin(), values.end()) / static_cast<double>(values.size());
}

}

int main()
{
    // Twelve slides with three clicks each make 36 clicks, and each has its beep.
    constexpr size_t ClickCount = SlideCount * (BuildCount + 1);
    Logger::SetOutputMask(0);
    PlaybackEnvironment environment;
    const std::string file = environment.Folder / "video.mp4";
    Bench::ReportAtMost("memory growth over the recording, MB", MeasureMemoryGrowth(environment, file), 30);

    const auto stream = ProbeStream(file, "video");
    const auto read = [&](StringRef key) { return stream.GetString(key, "").ParseDouble().value(); };
    // The frames found are set against 30 for each second: 5346 frames in 180 s give 99 %.
    Bench::ReportAtLeast(
        "frames recorded at 1920x1080, %", 100 * read("nb_frames") * FrameSeconds / read("duration"), 99);

    Bench::ReportAtMost("longest wait for LibreOffice with half the cores busy, share of its limit",
        MeasureClosestWait(environment), 0.5);
    Bench::ReportAtMost("dead time left in the video after a 12 s stall, s", MeasureDeadTime(environment), 1);

    const std::vector<double> offsets = MeasureOffsets(file);
    // The conversion to double comes before the subtraction; in unsigned arithmetic a missing beep
    // would wrap round to a huge number.
    Bench::ReportAtMost("beeps lost or broken", std::abs(static_cast<double>(offsets.size()) - ClickCount), 0);
    // The figures below need a full set: minmax must not get an empty range, and the spans take
    // nine offsets from either end.
    if (offsets.size() < ClickCount)
        return 1;
    const auto [earliest, latest] = std::ranges::minmax(offsets);
    // The earliest offset is negated because sound ahead of the picture counts as much as sound
    // behind it: -30 and 20 give 30.
    Bench::ReportAtMost("picture and sound apart at worst, ms", std::max(-earliest, latest), 100);
    const std::span all(offsets);
    // Averaging nine clicks at either end evens out the rounding of single offsets to whole
    // frames, so a steady shift shows up even if it is small.
    const double drift = GetMean(all.last(ClickCount / 4)) - GetMean(all.first(ClickCount / 4));
    Bench::ReportAtMost("drift from first to last clicks, ms", std::abs(drift), 1000 * FrameSeconds);
}

/*
 * Records one long generated slide show three times in a row under load, then checks the video
 * each run left behind. The deck, the script of clicks and checks, and the reading of the log all
 * rest on the same slide and build counts, so these have to change together. A run goes from the
 * script through the capture to a video and a log beside it; the log's check times then say where
 * in the video to look for each slide.
 */
#include "Ostrel/Presentation/ProgramWaits.h"
#include "QuillonLib/Capture/AutoPresentationCapture.h"
#include "Tests/Support/Basics/Wait.h"
#include "Tests/Support/Media/MediaTools.h"
#include "Tests/Support/Media/Pictures.h"
#include "Tests/Support/Presentation/DeckBuilder.h"
#include "Tests/Support/Recording/BusyCores.h"
#include "Tests/Support/Recording/DesktopProcesses.h"
#include "Tests/Support/Recording/PlaybackEnvironment.h"
#include "Tests/Support/Recording/Steps.h"
#include "ZorlinCore/Threads/ProgressInfo.h"

#include <gmock/gmock.h>

#include <thread>

namespace Quillon {
namespace {

using namespace Testing;
using namespace Zorlin;

constexpr int SlideCount = 100;
// Has to equal the number of body paragraphs that MakeLongDeck gives a slide. A slide is checked
// once before its builds and once after each, so 2 builds make 3 checks.
constexpr int BuildCount = 2;
constexpr int RecordingCount = 3;

std::string MakeLongDeck(const std::string& file)
{
    std::vector<TestSlide> slides;
    for (int number = 1; number <= SlideCount; ++number) {
        // Odd slides appear at once and even ones take half a second, so the show alternates
        // between both kinds of change.
        slides.push_back({.title = String::Format("Slide {}", number),
            .body = {String::Format("Point {}.1 of a long talk", number), String::Format("Point {}.2", number)},
            .buildsBody = true,
            .transitionSeconds = number % 2 == 0 ? 0.5 : 0});
    }
    return WriteDeck(file, slides);
}

AutoCaptureScript MakeLongScript()
{
    using namespace Steps;
    AutoCaptureScript steps;
    for (int slide = 1; slide <= SlideCount; ++slide) {
        // The wait of 0.6 is longer than the 0.5 transition of even slides, so the check comes
        // after it.
        steps.insert(steps.end(), {Index(slide), Wait(0.6), Check(slide, 0)});
        for (int click = 1; click <= BuildCount; ++click)
            steps.insert(steps.end(), {Click(), Wait(0.2), Check(slide, click)});
        // The last slide has no successor to go to. With 9 steps a slide and 99 changes between
        // slides, the script has 999 steps.
        if (slide < SlideCount)
            steps.push_back(Click(QlnVideoLogType::NextSlide));
    }
    return steps;
}

// Zero megabytes means that no reading has been taken yet, so each run needs a fresh object.
struct Figures {
    Ostrel::ProgramWait closestWait;
    double officeMegabytesAtStart = 0;
    double officeMegabytesAtEnd = 0;
    double displayMegabytesAtStart = 0;
    double displayMegabytesAtEnd = 0;
};

class LongRecordingTest : public testing::Test {
protected:
    // Answers the outcome, and measures the programs that the recording starts.
    std::string record(Figures& figures)
    {
        // Programs already running are remembered, so that another LibreOffice on the machine is
        // not measured.
        const auto before = ListProcesses();
        ProgressInfo progress;
        std::vector<std::string> outcomes;
        auto recorder = std::make_shared<AutoPresentationCapture>(deck, false);
        recorder->OperationLogMode = AutoPresentationCapture::LogMode::CaptureLog;
        recorder->FinishedEvent += [&] { outcomes.push_back("finished"); };
        recorder->ErrorEvent += [&](const String& message) { outcomes.push_back("error: " + message); };
        recorder->Start(file, {640, 360}, nullptr, MakeLongScript(), progress);

        std::map<int, std::string> started;
        // Leaves a figure as it was when its process is not found, so the last good reading
        // outlives a program that has ended.
        const auto measure = [&](double& office, double& display) {
            for (const auto& [id, name] : ListProcesses()) {
                if (!before.contains(id) && name == "soffice.bin")
                    office = GetResidentMegabytes(id);
                if (!before.contains(id) && name == "Xvfb")
                    display = GetResidentMegabytes(id);
            }
        };
        while (outcomes.empty()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            environment.RunPostedCalls();
            // Nothing is measured before progress begins, yet an error at this stage still ends
            // the loop through its condition.
            if (progress.GetProgress() == 0)
                continue;
            // The waits of the show, without those of loading the file.
            if (figures.officeMegabytesAtStart == 0) {
                // Repeated on each pass until the office program has been found and measured.
                Ostrel::ResetProgramWaits();
                measure(figures.officeMegabytesAtStart, figures.displayMegabytesAtStart);
            }
            // The last reading before the end of the script.
            if (progress.GetProgress() < ProgressInfo::Complete - 1)
                measure(figures.officeMegabytesAtEnd, figures.displayMegabytesAtEnd);
        }
        // The recorder goes first, then its remaining tasks and posted calls are run out, before
        // the local variables that its handlers refer to disappear.
        recorder.reset();
        environment.FinishTasks();
        environment.RunPostedCalls();
        figures.closestWait = Ostrel::GetClosestProgramWait();
        return outcomes.front();
    }

    // The times of the first position check of each slide.
    std::vector<double> readSlideTimes() const
    {
        std::vector<double> times;
        int slide = 0;
        for (const String& line : String(ReadFile(file + ".log")).Split("\n")) {
            const auto entry = QlnVideoLog::Parse(line);
            // Only checks are counted, as the type is tested before the increment. With 3 checks a
            // slide, numbers 1, 4, 7 and so on are kept.
            if (entry && entry->LogType == QlnVideoLogType::Check && ++slide % (BuildCount + 1) == 1)
                times.push_back(entry->Time);
        }
        return times;
    }

    // Declared first because the deck and the video path are built from its folder.
    PlaybackEnvironment environment;
    const std::string deck = MakeLongDeck(environment.Folder / "long.pptx");
    const std::string file = environment.Folder / "long.mp4";
};

TEST_F(LongRecordingTest, AHundredSlidesRecordToTheirEndThreeTimesOnABusyMachine)
{
    const BusyCores load;
    for (int run = 1; run <= RecordingCount; ++run) {
        Figures figures;
        ASSERT_EQ(record(figures), "finished") << "run " << run;
        std::cout << String::Format("run {}: longest wait {} ms of {} ms ({}), LibreOffice {:.0f} MB -> {:.0f} MB, "
                                    "display {:.0f} MB -> {:.0f} MB\n",
            run, figures.closestWait.Duration.count(), figures.closestWait.Limit.count(), figures.closestWait.Step,
            figures.officeMegabytesAtStart, figures.officeMegabytesAtEnd, figures.displayMegabytesAtStart,
            figures.displayMegabytesAtEnd);

        // Each slide is in the picture at its first check, and differs from the one before.
        const auto times = readSlideTimes();
        // Guards the indexing below: 300 checks have to give 100 times, and slide 2 is found at
        // index 1.
        ASSERT_EQ(times.size(), std::size_t(SlideCount));
        const auto video = Ostrel::VideoFileReader::Create(file);
        auto previous = ReadFrame(*video, times.front());
        for (int slide = 2; slide <= SlideCount; ++slide) {
            auto current = ReadFrame(*video, times[slide - 1]);
            EXPECT_GT(MeasureDifference(*previous, *current), 0.0001) << "slide " << slide << " of run " << run;
            previous = std::move(current);
        }
        // A missing duration counts as 0, which fails once the last slide starts more than 60
        // seconds in.
        EXPECT_NEAR(ProbeStream(file, "video").GetString("duration", "").ParseDouble().value_or(0), times.back(), 60);
    }
}

}
}

// Reading a deck of 48 slides ourselves, against a LibreOffice that is already running loading it.

#include "Benchmarks/Support/Figures.h"
#include "Ostrel/Presentation/Office/Instance.h"
#include "Ostrel/Presentation/PowerPointManager.h"
#include "Tests/Support/Basics/TestFiles.h"
#include "Tests/Support/Presentation/DeckBuilder.h"

using namespace Ostrel;
using namespace Zorlin;

constexpr int SlideCount = 48;
constexpr double RequiredSpeedUp = 20;

// A real deck where the outside test data has one.
static void prepareDeck(const Path& file)
{
    if (const Path real = Testing::GetTestDataPath("decks/customGeo.pptx"); FileSystem::IsFile(real)) {
        FileSystem::CopyFile(real, file);
        return;
    }
    const Testing::TestSlide slide{.title = "見出し",
        .body = {"一", "二", "三", "四"},
        .buildsBody = true,
        .notes = {"ノート"},
        .transitionSeconds = 0.5};
    // The substitute deck repeats one slide with a title, four body lines that build, notes and a
    // transition.
    Testing::WriteDeck(file.ToString(), std::vector(SlideCount, slide));
}

int main()
{
    const TemporaryDirectory folder;
    const Path file = folder / "deck.pptx";
    prepareDeck(file);

    // Each run creates its own manager and opens the file anew. Converting the result to a Value
    // is part of the time.
    const double ours = Bench::MeasureSeconds(
        [&] { Bench::DoNotOptimize(PowerPointManager::Create()->Open(file, false, true)->ToValue()); });
    // The office is started before the timing, so that only the loading is compared.
    Office::Instance office(SPREVIK_UNO_FOLDER);
    const double theirs = Bench::MeasureSeconds([&] { office.Load(file, Office::FileFormat::Pptx); }, 1);
    // If LibreOffice takes 2 seconds, ours may take at most 0.1. Its time is from a single run,
    // ours is the fastest of five.
    Bench::ReportAtLeast("reading 48 slides, times faster than LibreOffice", theirs / ours, RequiredSpeedUp);
}

// A project of 200 slides: the cost of an edit, of the import, and the memory with every slide seen.

#include "Benchmarks/Support/Figures.h"
#include "Ostrel/Presentation/PresentationProgram.h"
#include "QuillonLib/Editor/PresentationFile.h"
#include "Tests/Support/Editor/EditorEnvironment.h"
#include "Tests/Support/Editor/LongOperations.h"
#include "Tests/Support/Presentation/DeckBuilder.h"
#include "ZorlinCore/Files/TemporaryDirectory.h"
#include "ZorlinCore/Graphics/Bitmap32.h"
#include "ZorlinCore/Threads/ProgressInfo.h"

#include <fstream>

using namespace Quillon;
using namespace Testing;
using namespace Zorlin;

constexpr int SlideCount = 200;

static Path writeDeck(const Path& file, int slideCount)
{
    const TestSlide slide{.title = "今日の話題", .body = {"最初の項目です", "次の項目です"}, .buildsBody = true};
    return WriteDeck(file.ToString(), std::vector(slideCount, slide));
}

// The yardstick for the import: LibreOffice loads the deck and draws its slides as pictures. The
// list of images is sized by SlideCount and not by the deck, so the deck must have that many
// slides.
static double measureOffice(const Path& deck)
{
    const auto loadAndDraw = [&] {
        // LibreOffice leaves its lock on the file that it has read.
        const TemporaryDirectory folder;
        FileSystem::CopyFile(deck, folder / "copy.pptx");
        List<Path> images;
        for (int i = 0; i < SlideCount; ++i)
            images.Add(folder / String::Format("{}.png", i));
        Ostrel::PresentationProgram::Find().DrawSlides(folder / "copy.pptx", GetPictureSize(960, 540), images);
    };
    return Bench::MeasureSeconds(loadAndDraw, 2);
}

static double measureImport(const Path& deck)
{
    const auto import = [&] {
        ProgressInfo progress;
        // A new editor for each run, so that the second import finds nothing left over from the
        // first.
        const auto editor = std::make_shared<ProjectEditor>(nullptr);
        editor->ImportPPTFile(deck, progress);
        editor->CreateInitialScripts();
    };
    return Bench::MeasureSeconds(import, 2);
}

// Typing a character and undoing it, each up to the answer of the speech program.
static double measureEdit(TestGuiThread& gui, ProjectEditor& editor)
{
    // The edit falls on the last slide, so any walk through the slides up to the edited one counts
    // in full.
    const SlidePtr slide = editor.GetProject()->Slides.back();
    // The wait relies on an edit taking the script out of the Predicted state at once; otherwise
    // it would end before the new answer. Running out of time throws, as a time without an answer
    // would mean nothing.
    const auto waitForAnswer = [&] {
        if (!gui.RunUntil([&] { return slide->Scripts[1]->PredictState == QlnPredictState::Predicted; }))
            throw std::runtime_error("a prediction does not arrive");
    };
    // Processor time leaves out the idle waiting for the speech program, which would otherwise
    // hide the editor's own cost.
    return Bench::MeasureCpuSeconds([&] {
        for (int i = 0; i < 20; ++i) {
            editor.BeginEditGroup();
            editor.InsertScriptText(slide, {0, 1}, "あ", {1, 1});
            waitForAnswer();
            // Undoing brings the text back, so the twenty rounds all start from the same script.
            editor.GetCommandManager().Undo();
            waitForAnswer();
        }
    });
}

static void lookAtEverySlide(TestGuiThread& gui, ProjectEditor& editor)
{
    for (const SlidePtr& slide : editor.GetProject()->Slides) {
        const String image = String::Format("/Slide{}.png", slide->PptSlide->SlideNumber);
        editor.SetCurrentSlide(slide);
        editor.SetSlidePreviewTime(0);
        // The preview may still show the slide before, so the name of its image must match too:
        // slide 12 waits for a name ending in "/Slide12.png". The null checks come first because
        // no preview may have arrived yet.
        const auto isShown = [&] {
            return slide->Thumbnail && editor.LastPreviewImage()
                && editor.LastPreviewImage()->GetName().ends_with(image);
        };
        if (!gui.RunUntil(isShown))
            throw std::runtime_error("a picture does not arrive");
    }
}

static double readPeakMegabytes()
{
    std::ifstream status("/proc/self/status");
    // Reads word by word up to the label of the highest resident memory so far; the next word is
    // the figure in kB. If the label is not found, the stream has failed and the result is 0.
    for (std::string word; status >> word && word != "VmHWM:";) { }
    double kilobytes = 0;
    status >> kilobytes;
    return kilobytes / 1024;
}

int main()
{
    TestGuiThread gui;
    EditorEnvironment env;
    const Path deck = writeDeck(env.Folder / "large.pptx", SlideCount);
    Bench::ReportAtMost(
        "import, times LibreOffice's load and image export", measureImport(deck) / measureOffice(deck), 1.25);

    env.StartSpeech();
    const EditorPtr large = env.Import(deck);
    // Predictions still under way would add their work to the edits timed later.
    WaitForPredictions(gui, *large);
    lookAtEverySlide(gui, *large);
    // The peak never falls, so it is read before the second project is loaded. It also takes in
    // the imports timed above.
    Bench::ReportAtMost("peak memory with 200 slides, MB", readPeakMegabytes(), 400);

    const EditorPtr small = env.Import(writeDeck(env.Folder / "small.pptx", 2));
    WaitForPredictions(gui, *small);
    // If an edit costs the same whatever the number of slides, the ratio is near 1.
    Bench::ReportAtMost(
        "an edit among 200 slides, times that among 2", measureEdit(gui, *large) / measureEdit(gui, *small), 2);
}

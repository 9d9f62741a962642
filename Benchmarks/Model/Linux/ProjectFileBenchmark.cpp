/*
 * Checks that the time for saving and loading a project grows in step with its number of slides,
 * and that loading costs little more than parsing the JSON. A made-up project is serialized to
 * text, released, and then read back from that text. This is done for 200 and for 2,000 slides,
 * and the ratios of the processor times are reported.
 */
#include "Benchmarks/Support/Figures.h"
#include "QuillonLib/Base/Preferences.h"
#include "QuillonLib/Model/ModelEnvironment.h"
#include "QuillonLib/Model/QlnDocument.h"

#include <malloc.h>

using namespace Quillon;
using namespace Zorlin;
using Property::Value;

namespace {

// With six tokens in a block, this makes 120 tokens a slide, and 240,000 in the project of 2,000
// slides.
constexpr int BlocksPerSlide = 20;

constexpr std::pair<const char*, const char*> Sentence[] = {
    {"今期", "コンキ"}, {"の", "ノ"}, {"売上", "ウリアゲ"}, {"は", "ワ"}, {"順調", "ジュンチョー"}, {"です", "デス"}};

// The block's text is put together from the same words as its tokens, so the two agree as they
// would after a prediction.
std::shared_ptr<QlnScript> createPredictedBlock(QlnSlide& slide)
{
    auto block = slide.NewScript("");
    for (const auto& [word, reading] : Sentence) {
        block->Text += word;
        block->EditTokenList.Add(KanteloModel::TokenInfo{.Text = word}).SetReading(reading);
    }
    return block;
}

// Five shapes of four paragraphs each, so every slide also carries 20 paragraphs of presentation
// text.
std::shared_ptr<PptObjects::PptSlide> createSnapshot()
{
    auto snapshot = std::make_shared<PptObjects::PptSlide>();
    for (int i = 0; i < 5; ++i) {
        const auto shape = snapshot->Shapes.emplace_back(std::make_shared<PptObjects::PptShape>());
        shape->TextFrame = std::make_shared<PptObjects::PptTextFrame>();
        shape->TextFrame->Paragraphs.assign(4, "今期の売上は順調です");
    }
    return snapshot;
}

std::shared_ptr<QlnProject> createProject(int slideCount)
{
    auto project = std::make_shared<QlnProject>();
    while (project->Slides.Count() < slideCount) {
        const auto slide = project->Slides.emplace_back(QlnSlide::Create(nullptr));
        slide->Owner = project;
        slide->PptSlide = createSnapshot();
        while (slide->Scripts.Count() < BlocksPerSlide)
            slide->Scripts.Add(createPredictedBlock(*slide));
    }
    return project;
}

// A run leaves millions of free blocks behind. Without this, the next one would pay for sorting them out.
double measureOnCompactHeap(const std::function<void()>& work)
{
    double fastest = std::numeric_limits<double>::infinity();
    for (int run = 0; run < 3; ++run) {
        // The trim has to come before each run and outside the timing. That is why the loop is
        // here and MeasureCpuSeconds is asked for a single run.
        malloc_trim(0);
        fastest = std::min(fastest, Bench::MeasureCpuSeconds(work, 1));
    }
    return fastest;
}

struct Costs {
    String Text;
    double Writing = 0; ///< To the text.
    double Reading = 0; ///< From the text, so with the parsing.
};

Costs measure(int slideCount)
{
    Costs costs;
    auto project = createProject(slideCount);
    costs.Writing = measureOnCompactHeap([&] { costs.Text = SerializeProject(project).ToJsonString(); });
    // The text is all that reading needs. Releasing the project first keeps its objects off the
    // heap while reading is measured.
    project.reset();
    costs.Reading = measureOnCompactHeap([&] { DeserializeProject(Value::ParseJson(costs.Text), nullptr); });
    return costs;
}

}

int main()
{
    const Preferences preferences;
    const ModelEnvironment environment(preferences);

    const Costs small = measure(200);
    // The bare parse is the yardstick. Costs::Reading includes the same parse, so a limit of 3
    // leaves about twice its time for building the objects.
    const double parsing = measureOnCompactHeap([&] { Bench::DoNotOptimize(Value::ParseJson(small.Text)); });
    Bench::ReportAtMost("reading 200 slides / parsing their text", small.Reading / parsing, 3);

    // This takes about 2 GB of memory.
    const Costs large = measure(2000);
    // Ten times the slides should take about ten times as long, and 12 leaves some room. Quadratic
    // work would come out near 100.
    Bench::ReportAtMost("reading 2000 slides / reading 200", large.Reading / small.Reading, 12);
    Bench::ReportAtMost("writing 2000 slides / writing 200", large.Writing / small.Writing, 12);
}

// The peak memory of the program while it opens what it is given on the command line: a project that holds one text of
// 100 MB, in a slide's script or in a shape of its presentation, and a content package of 2 GiB. The script and the
// package are refused; none may take memory in proportion to its size.

#include "Benchmarks/Support/Figures.h"
#include "QuillonLib/Base/Preferences.h"
#include "QuillonLib/Model/ModelEnvironment.h"
#include "QuillonLib/Model/QlnDocument.h"
#include "Tests/Support/App/SprevikDriver.h"
#include "Tests/Support/Basics/TemporaryFolder.h"
#include "ZorlinCore/Files/FileStream.h"

#include <filesystem>
#include <fstream>

using namespace Quillon;
using namespace Zorlin;
using Testing::SprevikDriver;

namespace {

constexpr std::uint64_t TextBytes = 100'000'000;
constexpr std::uint64_t PackageBytes = std::uint64_t{2} << 30;
constexpr StringRef Placeholder = "@text@";

enum class TextPlace { Script, Shape };

/// The text is written in parts, so that this program does not hold it.
void writeProject(const Path& file, TextPlace place)
{
    const Preferences preferences;
    const ModelEnvironment environment(preferences);
    const auto project = std::make_shared<QlnProject>();
    project->PptFile = std::make_shared<PathInfo>("Deck.pptx");
    const auto slide = project->Slides.emplace_back(QlnSlide::Create(nullptr));
    slide->Owner = project;
    slide->Scripts.Add(slide->NewScript(place == TextPlace::Script ? Placeholder : StringRef("a")));
    if (place == TextPlace::Shape) {
        slide->PptSlide = std::make_shared<PptObjects::PptSlide>();
        const auto& shape = slide->PptSlide->Shapes.emplace_back(std::make_shared<PptObjects::PptShape>());
        shape->TextFrame = std::make_shared<PptObjects::PptTextFrame>();
        shape->TextFrame->Paragraphs.Add(Placeholder);
    }
    const String document = SerializeProject(project).ToJsonString();
    const std::size_t at = document.find(Placeholder);

    const String sentence = "今期の売上は順調です。";
    String part;
    while (part.size() < (1 << 20))
        part += sentence;
    FileStream output(file, FileMode::Write);
    output.WriteString(StringRef(document).substr(0, at));
    for (std::uint64_t written = 0; written < TextBytes; written += part.size())
        output.WriteString(part);
    output.WriteString(StringRef(document).substr(at + Placeholder.size()));
}

/// A sparse file: a package's magic and then nothing, so that its digest is wrong.
void writePackage(const Path& file)
{
    {
        FileStream output(file, FileMode::Write);
        output.WriteString("QLNA");
    }
    std::filesystem::resize_file(file.c_str(), PackageBytes);
}

double readPeakMegabytes(int processId)
{
    std::ifstream status(String::Format("/proc/{}/status", processId).std_str());
    for (std::string word; status >> word && word != "VmHWM:";) { }
    double kilobytes = 0;
    status >> kilobytes;
    return kilobytes / 1024;
}

/// Until the program tells of the refusal.
double measureRefusal(const Path& file)
{
    SprevikDriver sprevik({file.ToString()});
    sprevik.WaitForNativeDialog(std::chrono::minutes(5));
    const double peak = readPeakMegabytes(sprevik.GetProcess().GetId());
    sprevik.AnswerMessageBox();
    sprevik.Quit();
    return peak;
}

/// Until its window has shown the project and become still.
double measureOpening(const Path& file)
{
    SprevikDriver sprevik({file.ToString()});
    sprevik.WaitForWidget(SprevikDriver::MainWindow, {}, std::chrono::minutes(5));
    sprevik.Settle();
    const double peak = readPeakMegabytes(sprevik.GetProcess().GetId());
    sprevik.Quit();
    return peak;
}

}

int main()
{
    SprevikDriver::TurnOffPrompts();
    const Testing::TemporaryFolder folder;

    const Path project = folder / "Large.qln";
    writeProject(project, TextPlace::Script);
    Bench::ReportAtMost("peak memory of opening a project with 100 MB of text, MB", measureRefusal(project), 1500);
    writeProject(project, TextPlace::Shape);
    Bench::ReportAtMost(
        "peak memory of opening a project with a shape of 100 MB of text, MB", measureOpening(project), 1500);
    std::filesystem::remove(project.c_str());

    const Path package = folder / "Large.qlna";
    writePackage(package);
    Bench::ReportAtMost("peak memory of refusing a 2 GiB content package, MB", measureRefusal(package), 300);
}

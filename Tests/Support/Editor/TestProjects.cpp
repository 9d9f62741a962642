/*
 * Makes projects in memory or from a deck, puts them into editors and adjusts them for recording.
 * A made project gets slides built from snapshots that stand for those of a presentation, and
 * reaches its editor in serialized form, as a saved one would. An imported one is read from the
 * deck, and the steps that follow the import are then called in turn.
 */
#include "Tests/Support/Editor/TestProjects.h"

#include "QuillonLib/Editor/PresentationFile.h"
#include "QuillonLib/Model/QlnDocument.h"
#include "ZorlinCore/Threads/ProgressInfo.h"

#include <png.h>

namespace Testing {

using namespace Quillon;
using namespace Quillon::PptObjects;

namespace {

std::shared_ptr<PptSlide> MakeSnapshot(const MadeSlide& slide, int number)
{
    auto snapshot = std::make_shared<PptSlide>();
    snapshot->Name = Zorlin::String::Format("Slide{}", number);
    snapshot->SlideNumber = number;
    snapshot->Hidden = slide.IsHidden;
    snapshot->TimeLine = std::make_shared<PptTimeLine>();
    for (int i = 0; i < slide.Clicks; ++i) {
        auto& effect = snapshot->TimeLine->MainSequence.emplace_back(std::make_shared<PptEffectInfo>());
        effect->Trigger = PptTrigger::OnPageClick;
    }
    return snapshot;
}

}

std::vector<MadeSlide> MakeSlidesOfScript(std::size_t bytes)
{
    std::vector<MadeSlide> slides;
    // The step takes off what the last slide took: two and a half times MaxSlideScriptBytes gives
    // two full slides and a half full one, and 0 gives none.
    for (std::size_t length = 0; bytes > 0; bytes -= length) {
        length = std::min(bytes, MaxSlideScriptBytes);
        slides.push_back({{std::string(length, 'a')}});
    }
    return slides;
}

ProjectPtr MakeProject(const std::vector<MadeSlide>& slides)
{
    auto project = std::make_shared<QlnProject>();
    project->PptFile = std::make_shared<PathInfo>("/nowhere/Made.pptx");
    project->SlideWidth = 960;
    project->SlideHeight = 540;
    for (const MadeSlide& made : slides) {
        // The slide joins the list only at the end of the round, so Count() + 1 numbers the slides
        // 1, 2, 3.
        const SlidePtr slide = CreateSlide(project, MakeSnapshot(made, project->Slides.Count() + 1));
        for (const std::string& line : made.Lines)
            slide->Scripts.Add(slide->NewScript(line));
        project->Slides.Add(slide);
    }
    project->CurrentSlide = slides.empty() ? nullptr : project->Slides.front();
    return project;
}

void WriteSlideImages(const QlnProject& project)
{
    constexpr int Width = 96;
    constexpr int Height = 54;
    const std::vector<png_byte> grey(Width * Height, 128);
    for (const SlidePtr& slide : project.Slides) {
        // Eight-bit grey takes one byte for each pixel, so a row is Width bytes long and the
        // buffer holds 96 * 54 = 5184. The size keeps the 16:9 shape of 960 x 540.
        png_image image{.version = PNG_IMAGE_VERSION, .width = Width, .height = Height, .format = PNG_FORMAT_GRAY};
        const auto file
            = project.GetSlideImageDir() / Zorlin::String::Format("Slide{}.png", slide->PptSlide->SlideNumber);
        if (!png_image_write_to_file(&image, file.c_str(), 0, grey.data(), Width, nullptr))
            throw std::runtime_error("cannot write " + file.ToString() + ": " + image.message);
    }
}

EditorPtr OpenEditor(const ProjectPtr& project, const Zorlin::Path& file, std::shared_ptr<KanteloController> controller)
{
    auto editor = std::make_shared<ProjectEditor>(std::move(controller));
    editor->OpenProject(SerializeProject(project), file);
    return editor;
}

EditorPtr ImportEditor(const Zorlin::Path& deck, std::shared_ptr<KanteloController> controller)
{
    auto editor = std::make_shared<ProjectEditor>(std::move(controller));
    Zorlin::ProgressInfo progress;
    editor->ImportPPTFile(deck, progress);
    editor->CreateInitialScripts();
    editor->StartLoadSoundFiles();
    editor->OpenPptVideoAndLogFile();
    editor->StartPredictAll();
    return editor;
}

std::vector<std::string> GetLines(const QlnSlide& slide)
{
    std::vector<std::string> lines;
    for (const ScriptPtr& script : slide.Scripts)
        lines.push_back(script->Text);
    return lines;
}

void MuteAllButFirstLines(const QlnProject& project)
{
    for (const SlidePtr& slide : project.Slides) {
        bool hasSpoken = false;
        for (const ScriptPtr& script : slide->Scripts) {
            script->UpdateTextBlocks();
            // exchange returns the old value, so the first spoken line with text gets false and
            // later ones true: three lines become false, true, true. Empty lines do not use up the
            // first place.
            if (script->BlockType == QlnScriptBlockType::Speech && !script->Text.IsEmpty())
                script->SetMute(std::exchange(hasSpoken, true));
        }
    }
}

}

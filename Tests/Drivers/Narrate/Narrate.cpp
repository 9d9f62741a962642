// Narrate DECK FOLDER [--short] [--music FILE]: the whole road from a presentation to a narrated video, without a
// window. It imports with the default settings and leaves Narrated.qln, Narrated.mp4 and Narrated.pptx in the folder.
// With --short only the first line of each slide is spoken, so that a long deck is recorded in minutes. With --music
// the first slide starts the sound file as music, which plays on through the show.

#include "QuillonLib/Capture/RecordedOutput.h"
#include "QuillonLib/Capture/ShowSounds.h"
#include "QuillonLib/Editor/PresentationFile.h"
#include "QuillonLib/Sounds/AudioItem.h"
#include "Tests/Support/Editor/EditorEnvironment.h"
#include "Tests/Support/Editor/LongOperations.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Threads/ProgressInfo.h"

using namespace Quillon;
using namespace Testing;
using namespace Zorlin;

namespace {

struct Options {
    Path Deck;
    Path Folder;
    bool IsShort = false;
    std::optional<Path> Music;
};

std::optional<Options> parseOptions(int argumentCount, char** arguments)
{
    if (argumentCount < 3)
        return std::nullopt;
    Options options{.Deck = arguments[1], .Folder = FileSystem::GetAbsolutePath(arguments[2])};
    for (int index = 3; index < argumentCount; ++index) {
        const StringRef option(arguments[index]);
        if (option == "--short")
            options.IsShort = true;
        else if (option == "--music" && index + 1 < argumentCount)
            options.Music = FileSystem::GetAbsolutePath(arguments[++index]);
        else
            return std::nullopt;
    }
    return options;
}

void startMusic(ProjectEditor& editor, const ProjectEditor::AudioItemPtr& music)
{
    const SlidePtr& first = editor.GetProject()->Slides.at(0);
    editor.ChangeBgmMode(first, QlnBgmMode::Start);
    editor.ChangeBgmItem(first, music);
}

void narrate(const Options& options)
{
    TestGuiThread gui;
    EditorEnvironment environment;
    environment.StartSpeech();
    FileSystem::CreateDirectories(options.Folder);

    // The music is in the library that the editor scans, as a file that the user has added would be.
    ProjectEditor::AudioItemPtr music;
    if (options.Music)
        music = environment.Music.emplace_back(
            std::make_shared<AudioItem>(options.Music->ToString(), options.Music->GetFileName()));

    ProgressInfo progress;
    const EditorPtr editor = environment.Import(options.Deck);
    const QlnProject& project = *editor->GetProject();
    if (options.IsShort)
        MuteAllButFirstLines(project);
    if (music)
        startMusic(*editor, music);
    RunRecording(gui, [&](auto finish, auto fail) { editor->CapturePresentationWithoutVoice(finish, fail, progress); });
    editor->OpenPptVideoAndLogFile();
    WaitForPredictions(gui, *editor);
    editor->SaveProject(options.Folder / "Narrated.qln");
    if (const String missing = ShowSounds::DescribeSilentSlidesOf(project.ResolvePath(project.PptFile));
        !missing.empty())
        fmt::print("Warning: {}\n", missing.std_str());

    AutoCaptureScript steps;
    RunTask(gui, [&] { steps = editor->CreateAutoCaptureScript(progress); });
    // As the program asks its user: in the report, so that a script sees it.
    if (const auto warning = FindRecordedOutputWarning())
        fmt::print("Warning: {}\n", warning->Text);
    RunRecording(gui, [&](auto finish, auto fail) {
        const SizeI size = GetPictureSize(project.SlideWidth, project.SlideHeight);
        editor->CapturePresentation(options.Folder / "Narrated.mp4", size, nullptr, steps, finish, fail, progress);
    });
    // As the program's end of a recording says it.
    if (!project.RecordingSoundWarning.IsEmpty())
        fmt::print("Warning: {}\n", project.RecordingSoundWarning.std_str());
    String leftOut;
    RunTask(
        gui, [&] { leftOut = editor->ExportEmbeddedAudioPresentation(options.Folder / "Narrated.pptx", progress); });
    // As the program's end of the copy says it.
    if (!leftOut.IsEmpty())
        fmt::print("Warning: {}\n", leftOut.std_str());
    fmt::print(
        "{}\nPredicted length: {:.2f} s\n", project.OperationReport.std_str(), project.EstimateRecordingSeconds());
}

}

int main(int argumentCount, char** arguments)
{
    const auto options = parseOptions(argumentCount, arguments);
    if (!options) {
        fmt::print(stderr, "usage: Narrate DECK FOLDER [--short] [--music FILE]\n");
        return 1;
    }
    try {
        narrate(*options);
        return 0;
    } catch (const std::exception& exception) {
        fmt::print(stderr, "{}\n", FormatException(exception).std_str());
        return 1;
    }
}

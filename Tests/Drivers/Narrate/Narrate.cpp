// Narrate DECK FOLDER [--short]: the whole road from a presentation to a narrated video, without a window.
// It imports with the default settings and leaves Narrated.qln, Narrated.mp4 and Narrated.pptx in the folder.
// With --short only the first line of each slide is spoken, so that a long deck is recorded in minutes.

#include "QuillonLib/Editor/PresentationFile.h"
#include "Tests/Support/Editor/EditorEnvironment.h"
#include "Tests/Support/Editor/LongOperations.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Threads/ProgressInfo.h"

using namespace Quillon;
using namespace Testing;
using namespace Zorlin;

static void narrate(const Path& deck, const Path& folder, bool isShort)
{
    TestGuiThread gui;
    EditorEnvironment environment;
    environment.StartSpeech();
    FileSystem::CreateDirectories(folder);

    ProgressInfo progress;
    const EditorPtr editor = environment.Import(deck);
    const QlnProject& project = *editor->GetProject();
    if (isShort)
        MuteAllButFirstLines(project);
    RunRecording(gui, [&](auto finish, auto fail) { editor->CapturePresentationWithoutVoice(finish, fail, progress); });
    editor->OpenPptVideoAndLogFile();
    WaitForPredictions(gui, *editor);
    editor->SaveProject(folder / "Narrated.qln");

    AutoCaptureScript steps;
    RunTask(gui, [&] { steps = editor->CreateAutoCaptureScript(progress); });
    RunRecording(gui, [&](auto finish, auto fail) {
        const SizeI size = GetPictureSize(project.SlideWidth, project.SlideHeight);
        editor->CapturePresentation(folder / "Narrated.mp4", size, nullptr, steps, finish, fail, progress);
    });
    RunTask(gui, [&] { editor->ExportEmbeddedAudioPresentation(folder / "Narrated.pptx", progress); });
    fmt::print("{}\nPredicted length: {:.2f} s\n", project.OperationReport.std_str(), project.GetTotalDuration());
}

int main(int argumentCount, char** arguments)
{
    const bool isShort = argumentCount == 4 && StringRef(arguments[3]) == "--short";
    if (argumentCount != 3 && !isShort) {
        fmt::print(stderr, "usage: Narrate DECK FOLDER [--short]\n");
        return 1;
    }
    try {
        narrate(arguments[1], FileSystem::GetAbsolutePath(arguments[2]), isShort);
        return 0;
    } catch (const std::exception& exception) {
        fmt::print(stderr, "{}\n", FormatException(exception).std_str());
        return 1;
    }
}

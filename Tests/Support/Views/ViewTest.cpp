/*
 * Runs the real application object inside a GUI test. The constructor sets the skin, initialises
 * the application and gives it the test's speaker. OpenProject and ImportDeck hand the speech
 * controller of that moment to a new editor, so StartSpeech has to come before them. Both end in
 * makeCurrent, which pumps the GUI until the lists of sounds match the folders on disk.
 */
#include "Tests/Support/Views/ViewTest.h"

#include "QuillonLib/Base/Folders.h"
#include "QuillonLib/Speech/KanteloController.h"
#include "QuillonLib/Style/ImageResources.h"
#include "QuillonLib/Style/QuillonGUISkin.h"
#include "QuillonLib/Style/QuillonGUIStyle.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/ScopeGuard.h"
#include "ZorlinGUI/Native/Application.h"

#include <filesystem>

namespace Testing {

using namespace Quillon;
using namespace Zorlin;
using namespace Zorlin::GUI;

namespace {

String addSound(StringRef alias, const std::string& name, const Samples& samples)
{
    // The key keeps the alias, and the expanded path serves just to write the file. A name such as
    // "a/b.wav" gets its folder a made first.
    String key = alias + "/" + name;
    const Path file = ExpandPathMacros(key);
    std::filesystem::create_directories(file.GetParent().c_str());
    WriteWav(file.ToString(), samples);
    return key;
}

bool hasFiles(const Path& folder)
{
    // A missing folder counts as empty; it is tested first because is_empty throws for a path that
    // does not exist.
    return std::filesystem::exists(folder.c_str()) && !std::filesystem::is_empty(folder.c_str());
}

}

ViewTest::ViewTest()
{
    GetManager().SetSkin(MakePtr<QuillonGUISkin>(MakePtr<QuillonGUIStyle>()));
    Init(InitParams::ForProduct());
    ImageResources::GetInstance().Load();
    GetApplication().SoundOutput = speaker;
}

ViewTest::~ViewTest()
{
    // The views listen to the application, so they have to go first.
    for (const auto& frame : List(GetManager().GetFrames()))
        frame->Close();
    // Calls that are still queued run here, while the editor and the application still exist.
    Application::ProcessAsyncCalls();
    editor.reset();
    Exit();
}

void ViewTest::StartSpeech()
{
    GetApplication().SpeechController = std::make_shared<KanteloController>();
    GetApplication().SpeechController->StartKantelo();
}

String ViewTest::AddEffect(const std::string& name, const Samples& samples)
{
    return addSound(SeLibraryAlias, name, samples);
}

String ViewTest::AddMusic(const std::string& name, const Samples& samples)
{
    return addSound(BgmLibraryAlias, name, samples);
}

void ViewTest::OpenProject(const std::vector<MadeSlide>& slides)
{
    const Path file = FileSystem::GetHomeDirectory() / "Made.qln";
    makeCurrent(OpenEditor(MakeProject(slides), file, GetApplication().SpeechController));
}

void ViewTest::ImportDeck(const Path& deck)
{
    makeCurrent(ImportEditor(deck, GetApplication().SpeechController));
}

void ViewTest::makeCurrent(EditorPtr newEditor)
{
    editor = std::move(newEditor);
    GetApplication().SetProjectEditor(editor);
    const auto isLoaded = [this] {
        // A library is loaded when its list and its folder agree. With no files, IsEmpty is true
        // and hasFiles false, so they differ and the wait is over at once; with files, it lasts
        // until the list has an item.
        return editor->GetSeItems().IsEmpty() != hasFiles(GetSeLibraryFolder())
            && editor->GetBgmItems().IsEmpty() != hasFiles(GetBgmLibraryFolder());
    };
    if (!PumpUntil(isLoaded))
        throw std::runtime_error("the sound libraries were not loaded");
    Application::ProcessAsyncCalls();
}

Path ViewTest::InstallViewer(const TemporaryFolder& folder)
{
    // In the script $0 is its own path, so the argument is appended to viewer.log beside it, the
    // file that is returned below.
    const std::string script = folder.Write("viewer", "#!/bin/sh\necho \"$1\" >> \"$0.log\"\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    FileSystem::CreateDirectories(FileSystem::GetLocalAppDataDirectory() / "applications");
    FileSystem::CreateDirectories(FileSystem::GetConfigDirectory());
    FileSystem::WriteAtomically(FileSystem::GetLocalAppDataDirectory() / "applications/viewer.desktop",
        "[Desktop Entry]\nType=Application\nName=Viewer\nExec=" + script + " %f\n");
    FileSystem::WriteAtomically(FileSystem::GetConfigDirectory() / "mimeapps.list",
        "[Default "
        "Applications]\ninode/directory=viewer.desktop\ntext/plain=viewer.desktop\ntext/html=viewer.desktop\n");
    // The log exists from the start, so that WasOpened can read it before anything has been
    // opened.
    return folder.Write("viewer.log", "");
}

bool ViewTest::WasOpened(const Path& log, const Path& file)
{
    // Looks at the last line alone, so the file must be the one opened most recently.
    return PumpUntil([&] { return FileSystem::ReadAllBytes(log).ends_with(file.ToString() + "\n"); });
}

void ViewTest::WithoutLauncher(const std::function<void()>& action)
{
    setenv("GIO_LAUNCH_DESKTOP", "/nonexistent/launcher", true);
    // The guard removes the variable even when the action throws, so that later tests do not
    // inherit it.
    const ScopeGuard restore([] { unsetenv("GIO_LAUNCH_DESKTOP"); });
    action();
}

Ptr<GUI::Window> ViewTest::ShowView(const Ptr<Widget>& view, SizeF clientSize)
{
    auto window = ShowInWindow(view, clientSize);
    // The handlers look the editor up when the key is pressed, so they act on a project opened
    // after the window was made.
    window->Undo += [this](HandleEventArg&) { editor->GetCommandManager().Undo(); };
    window->Redo += [this](HandleEventArg&) { editor->GetCommandManager().Redo(); };
    return window;
}

}

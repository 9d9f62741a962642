#include "Quillon/MainWindowRun.h"

#include "Quillon/ContentInstall.h"
#include "Quillon/GuardedLoop.h"
#include "QuillonLib/Style/MessageBox.h"
#include "QuillonLib/Views/MainWindow/MainWindow.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinGUI/Frames/GUIManager.h"
#include "ZorlinGUI/Native/Application.h"

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;

namespace {

void openStartFile(MainWindow& window, const Path& file)
{
    const String extension = file.GetExtension();
    if (file.IsEmpty() || FileSystem::IsDirectory(file)) {
        window.UpdatePanelStructure();
    } else if (!FileSystem::Exists(file)) {
        // A mistyped name must not look like a start without one.
        window.UpdatePanelStructure();
        ShowErrorMessageBox(nullptr, String::Format("ファイルが見つかりません。{}", FileSystem::GetAbsolutePath(file)));
    } else if (extension == "ppt" || extension == "pptx") {
        window.ImportPpt(FileSystem::GetAbsolutePath(file));
    } else if (extension == "qlna") {
        InstallContentFileOnStart(file);
        window.UpdatePanelStructure();
    } else {
        window.OpenProject(FileSystem::GetAbsolutePath(file));
    }
}
}

void RunMainWindow(const Path& startFile)
{
    const auto window = MakePtr<MainWindow>();
    openStartFile(*window, startFile);
    GUIManager::GetInstance().AddFrame(window);

    // An exception ends the program, but not with unsaved edits: a user who neither saves nor gives them up stays.
    bool mayEnd = false;
    while (!mayEnd)
        mayEnd = RunGuardedLoop(Application::Run) || !window->IsCreated() || window->ConfirmSaveChanges();
}

}

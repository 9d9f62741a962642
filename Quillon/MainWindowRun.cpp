#include "Quillon/MainWindowRun.h"

#include "Quillon/ContentInstall.h"
#include "Quillon/GuardedLoop.h"
#include "QuillonLib/Style/MessageBox.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinGUI/Frames/GUIManager.h"
#include "ZorlinGUI/Frames/Window.h"
#include "ZorlinGUI/Native/Application.h"

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;

void RunMainWindow(const Path& startFile)
{
    const auto window = MakePtr<Window>();
    window->SetName("MainWindow");
    window->SetText(ProductTitle);
    window->SetMainWidget(MakePtr<Widget>());
    if (FileSystem::IsFile(startFile) && startFile.GetExtension() == "qlna")
        InstallContentFileOnStart(startFile);

    GUIManager::GetInstance().AddFrame(window);
    RunGuardedLoop(Application::Run);
}

}

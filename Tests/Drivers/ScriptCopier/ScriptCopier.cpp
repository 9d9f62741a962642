// ScriptCopier PROJECT: copies the whole script of the project's current slide, and serves the clipboard until killed.

#include "QuillonLib/App/QuillonApplication.h"
#include "QuillonLib/Editor/ProjectEditor.h"
#include "QuillonLib/Style/ImageResources.h"
#include "QuillonLib/Style/ProductLook.h"
#include "QuillonLib/Views/ScriptEditor/SlideScriptEditor.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinGUI/Native/Application.h"

using namespace Quillon;
using namespace Zorlin;

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    CreateGUIManager();
    Init(InitParams::ForProduct());
    ImageResources::GetInstance().Load();

    const auto editor = std::make_shared<ProjectEditor>(nullptr);
    // The path is passed along with the parsed content.
    editor->OpenProject(Property::Value::ParseJson(FileSystem::ReadAllBytes(argv[1])), argv[1]);
    const auto view = MakePtr<SlideScriptEditor>(editor);
    view->SetTargetSlide(editor->CurrentSlide());
    editor->SelectAll();
    GUI::CopyEventArg copy;
    // The view's own copy handler is called directly, with no key press behind it, so the slide
    // has to be set and its script selected by now.
    view->OnCopy(copy);
    // Where the clipboard's owner hands out the content on request, as under X11, returning here
    // would lose the copy.
    GUI::Application::RunUntilQuit();
}

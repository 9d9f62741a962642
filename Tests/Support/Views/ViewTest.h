#pragma once

#include "QuillonLib/App/QuillonApplication.h"
#include "Tests/Support/Basics/TemporaryFolder.h"
#include "Tests/Support/Editor/TestProjects.h"
#include "Tests/Support/Gui/GuiTest.h"
#include "Tests/Support/Media/Sounds.h"

namespace Testing {

// A GuiTest with the product's look and the real application object. The test program needs DESKTOP.
// Call StartSpeech and add the sounds first, if the test needs them; then open a project; then make the views.
class ViewTest : public GuiTest {
public:
    ViewTest();
    ~ViewTest() override;

    static Quillon::QuillonApplication& GetApplication() { return Quillon::QuillonApplication::GetInstance(); }

    // Starts the real speech program. Without it there are no narrators and no predictions.
    void StartSpeech();

    // Each writes a WAV file into the user's library and returns its key. The name may begin with folders.
    static Zorlin::String AddEffect(const std::string& name, const Samples& samples = MakeTone(400, 0.5));
    static Zorlin::String AddMusic(const std::string& name, const Samples& samples = MakeTone(200, 2));

    // Each makes `editor` the application's current one, with its sound libraries loaded. See MakeProject and
    // ImportEditor.
    void OpenProject(const std::vector<MadeSlide>& slides);
    void ImportDeck(const Zorlin::Path& deck);

    // Makes the desktop's program for folders, texts and pages one that appends its argument to the file that is
    // returned, a file in the folder.
    static Zorlin::Path InstallViewer(const TemporaryFolder& folder);
    static bool WasOpened(const Zorlin::Path& log, const Zorlin::Path& file);
    // As on a desktop where no program can be started to open anything. The desktop library reads this once, as it
    // first opens something, so it has to come before anything else is opened.
    static void WithoutLauncher(const std::function<void()>& action);

    // ShowInWindow, with the editor's undo and redo behind their keys.
    Zorlin::Ptr<Zorlin::GUI::Window> ShowView(const Zorlin::Ptr<Widget>& view, Zorlin::SizeF clientSize = {800, 600});

    // The top modal frame, as a T; null when there is none of that kind.
    template <typename T = Zorlin::GUI::Frame>
    static Zorlin::Ptr<T> GetPopup()
    {
        return dynamic_cast<T*>(GetManager().GetModalFrame());
    }

    EditorPtr editor;
    // The application's sound output, into which the pickers play.
    const std::shared_ptr<ManualSoundOut> speaker = std::make_shared<ManualSoundOut>();

private:
    void makeCurrent(EditorPtr newEditor);
};

}

#pragma once

#include "QuillonLib/Editor/ProjectEditor.h"
#include "QuillonLib/Model/QlnProject.h"
#include "QuillonLib/Views/MainWindow/CurrentProject.h"
#include "QuillonLib/Views/MainWindow/MainWindow.h"
#include "Tests/Support/Basics/TemporaryFolder.h"
#include "Tests/Support/Views/ViewTest.h"

namespace Testing {

// The real main window, open on its start page.
class MainWindowTest : public ViewTest {
public:
    using Answer = Zorlin::GUI::MessageBoxResult;

    MainWindowTest();
    ~MainWindowTest() override;

    // As the end and the start of the program would, except that the project stays open.
    void CloseWindow();
    void OpenWindow();
    void ReopenWindow();

    // Writes NAME.qln and a presentation NAME.pptx, which is in step with it as far as the file times go, and images of
    // its slides.
    Zorlin::Path WriteProject(const std::string& name, const std::vector<MadeSlide>& slides = {{{"one"}}, {{"two"}}});
    // Also opens it.
    Zorlin::Path OpenNewProject(const std::vector<MadeSlide>& slides = {{{"one"}}, {{"two"}}});
    // An edit that can be undone: it puts the text in front of the current slide's first line.
    static void Edit(Zorlin::StringRef text = "new ");

    void Run(Zorlin::StringRef command);
    bool IsEnabled(Zorlin::StringRef command) const;
    // With the mouse.
    void ChooseFromMenu(Zorlin::StringRef menu, Zorlin::StringRef item);

    // Waits until all the answers that were given have been used, and returns the last dialog's text.
    Zorlin::String WaitForAnswers();
    // Runs the command, dismisses its message box and returns that one's text.
    Zorlin::String GetRefusal(Zorlin::StringRef command);

    template <typename Dialog>
    Zorlin::Ptr<Dialog> WaitForDialog()
    {
        if (!PumpUntil([] { return GetPopup<Dialog>() != nullptr; }, Patience))
            throw std::runtime_error("the dialog did not open");
        return GetPopup<Dialog>();
    }

    // For what has to start the presentation program.
    static constexpr std::chrono::seconds Patience{120};

    TemporaryFolder folder;
    Zorlin::Ptr<Quillon::MainWindow> window;
};

}

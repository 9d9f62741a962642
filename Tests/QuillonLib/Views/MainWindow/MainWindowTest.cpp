/*
 * Drives a real main window with the commands, mouse clicks and dialogs that a user has, on
 * projects written to a temporary folder. The constructor opens the window and the destructor
 * closes it. Edits act on the current editor, so a project has to be open first, and the answers
 * to message boxes are queued before whatever raises them.
 */
#include "Tests/QuillonLib/Views/MainWindow/MainWindowTest.h"

#include "Ostrel/Utility/FileTime.h"
#include "QuillonLib/Model/QlnDocument.h"
#include "QuillonLib/Views/Common/NamedAction.h"
#include "Tests/Support/Presentation/DeckBuilder.h"

namespace Testing {

using namespace Quillon;
using namespace Zorlin;

MainWindowTest::MainWindowTest()
{
    CurrentPreferences().SetIsShowGuideAtStart(false);
    OpenWindow();
}

MainWindowTest::~MainWindowTest()
{
    CloseWindow();
}

void MainWindowTest::OpenWindow()
{
    window = MakePtr<MainWindow>();
    window->UpdatePanelStructure();
    Show(window);
}

void MainWindowTest::CloseWindow()
{
    // Null after an earlier CloseWindow, so the destructor may follow a test that called it.
    if (window && window->IsCreated())
        window->Close();
    GUI::Application::ProcessAsyncCalls();
    window.Reset();
}

void MainWindowTest::ReopenWindow()
{
    CloseWindow();
    OpenWindow();
}

Path MainWindowTest::WriteProject(const std::string& name, const std::vector<MadeSlide>& slides)
{
    const String deck = WriteDeck(folder / (name + ".pptx"), std::vector<TestSlide>(slides.size()));
    const ProjectPtr project = MakeProject(slides);
    project->PptFile = std::make_shared<PathInfo>(deck);
    // Taken from the finished deck, so that a later write to it makes it the newer one.
    project->PptSlideLastWriteTime = Ostrel::GetFileLastWriteTime(deck);
    WriteSlideImages(*project);
    return folder.Write(name + ".qln", SerializeProject(project).ToJsonString());
}

Path MainWindowTest::OpenNewProject(const std::vector<MadeSlide>& slides)
{
    Path file = WriteProject("Talk", slides);
    window->OpenProject(file);
    Settle();
    return file;
}

void MainWindowTest::Edit(StringRef text)
{
    CurrentEditor()->BeginEditGroup();
    CurrentEditor()->InsertScriptText(CurrentEditor()->CurrentSlide(), {0, 0}, text, {0, 0});
}

void MainWindowTest::Run(StringRef command)
{
    // ASSERT_TRUE leaves only this function: the caller goes on, with the test already failed.
    ASSERT_TRUE(IsEnabled(command)) << command;
    RunNamedAction(*window, command);
}

bool MainWindowTest::IsEnabled(StringRef command) const
{
    const auto action = FindActionByName(window->GetShortcutActions(), command);
    return action && action->CanExecute();
}

void MainWindowTest::ChooseFromMenu(StringRef menu, StringRef item)
{
    Click(*Find("/MainWindow/MenuBar/" + menu));
    Click(*Find(item));
}

String MainWindowTest::WaitForAnswers()
{
    // Throws, since ASSERT_TRUE cannot be used in a function that returns a value.
    if (!PumpUntil([this] { return !dialogs.HasAnswersLeft(); }, Patience))
        throw std::runtime_error("a question was never asked");
    return dialogs.GetSeen().back().text;
}

String MainWindowTest::GetRefusal(StringRef command)
{
    // Queued first, as the box may open while Run is still busy.
    dialogs.AnswerMessageBox();
    Run(command);
    return WaitForAnswers();
}

}

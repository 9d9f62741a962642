#include "Quillon/QuillonMain.h"

#include "Quillon/KanteloWarningWindow.h"
#include "Quillon/MainWindowRun.h"
#include "Quillon/QuillonGuiTesterClient.h"
#include "Quillon/SplashScreen.h"
#include "QuillonLib/App/QuillonApplication.h"
#include "QuillonLib/App/Version.h"
#include "QuillonLib/Editor/FailureText.h"
#include "QuillonLib/Speech/KanteloController.h"
#include "QuillonLib/Speech/KanteloProblem.h"
#include "QuillonLib/Style/MessageBox.h"
#include "QuillonLib/Style/ProductLook.h"
#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinGUI/Frames/GUIManager.h"

namespace Quillon {

using namespace Zorlin;
using GUI::GUIManager;

namespace {

constexpr std::uint16_t AnimationFps = 30;

void storeSettings(const List<CommandLine::Setting>& settings, Preferences& preferences)
{
    for (const auto& [key, json] : settings) {
        // What is not JSON gives null, which takes the key out of the file.
        Property::ParseResult ignored;
        preferences.SetAtStart(key, Property::Value::ParseJson(json, ignored));
    }
}

void initialize(const CommandLine& commandLine, const InitParams& params)
{
    CreateGUIManager();
    GUIManager::GetInstance().SetAnimationFps(AnimationFps);
    Init(params);

    Preferences& preferences = QuillonApplication::GetInstance().GetPreferences();
    preferences.Load();
    Logger::WriteFormat("Start Sprevik {}", FormatVersion(params.Version));
    storeSettings(commandLine.Settings, preferences);
}

void reportKanteloProblem()
{
    const auto& controller = QuillonApplication::GetInstance().SpeechController;
    if (const StringRef problem = controller ? DescribeKanteloProblem(controller->GetState()) : ""; !problem.IsEmpty())
        ShowErrorMessageBox(nullptr, problem);
}

void reportSettingsProblems()
{
    for (const String& problem : QuillonApplication::GetInstance().GetPreferences().TakeLoadProblems())
        ShowErrorMessageBox(nullptr, problem);
}

void runWindows(const Path& startFile)
{
    reportSettingsProblems();
    int result = 0;
    MakePtr<SplashScreen>()->Start([&](int splashResult) { result = splashResult; });
    reportKanteloProblem();
    if (result != SplashScreen::Succeeded)
        return;

    try {
        ShowKanteloWarningWindow();
    } catch (...) {
        Logger::Error("Unknown Error: ShowKanteloWarningWindow");
    }
    RunMainWindow(startFile);
}

void shutDown()
{
    if (QuillonApplication::HasInstance()) {
        // Windows that an exception or Quit has left open still listen to the application object.
        for (const auto& frame : List(GUIManager::GetInstance().GetFrames()))
            frame->Close();
        Exit();
    }
    GUIManager::DestroyInstance();
}

}

void QuillonMain(const CommandLine& commandLine, const InitParams& params)
{
    std::optional<QuillonGuiTesterClient> tester;
    try {
        initialize(commandLine, params);
        if (commandLine.TestPort)
            tester.emplace().Connect("127.0.0.1", *commandLine.TestPort);
        if (commandLine.Settings.IsEmpty())
            runWindows(commandLine.StartFile);
    } catch (const std::exception& exception) {
        // There may be no display for the box, so a terminal gets the message too.
        Logger::SetOutputMask(Logger::DefaultOutputMask);
        ZORLIN_LOG_EXCEPTION(exception);
        ShowErrorMessageBox(nullptr, ExplainFailure(exception));
    } catch (...) {
        Logger::Error("Unknown Error");
    }
    shutDown();
}

}

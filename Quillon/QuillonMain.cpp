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

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace Quillon {

using namespace Zorlin;
using GUI::GUIManager;

namespace {

constexpr std::uint16_t AnimationFps = 30;

/// A run without a window tells on the standard error stream.
void tellOnStandardError(StringRef text)
{
    // The texts are made for a box, whose lines end with "\r\n".
    std::fprintf(stderr, "%s: %s\n", String(ProductTitle).c_str(), String(text).Replace("\r\n", "\n").c_str());
}

/// False when one could not be saved, which the standard error stream has been told.
bool storeSettings(const List<CommandLine::Setting>& settings, Preferences& preferences)
{
    bool isStored = true;
    for (const auto& [key, json] : settings) {
        // What is not JSON gives null, which takes the key out of the file.
        Property::ParseResult ignored;
        if (const auto failures = preferences.SetAtStart(key, Property::Value::ParseJson(json, ignored));
            !failures.IsEmpty()) {
            tellOnStandardError(ExplainSaveFailures(failures, false));
            isStored = false;
        }
    }
    return isStored;
}

/// False when a setting of the command line could not be stored.
bool initialize(const CommandLine& commandLine, const InitParams& params)
{
    CreateGUIManager();
    GUIManager::GetInstance().SetAnimationFps(AnimationFps);
    Init(params);

    Preferences& preferences = QuillonApplication::GetInstance().GetPreferences();
    preferences.Load();
    Logger::WriteFormat("Start Sprevik {}", FormatVersion(params.Version));
    return storeSettings(commandLine.Settings, preferences);
}

void reportKanteloProblem()
{
    const auto& controller = QuillonApplication::GetInstance().SpeechController;
    if (!controller)
        return;
    if (const StringRef problem = DescribeKanteloProblem(controller->GetState()); !problem.IsEmpty())
        ShowErrorMessageBox(nullptr, problem);
    if (const String leftOut = DescribeLeftOutVoices(controller->GetLeftOutVoices()); !leftOut.IsEmpty())
        ShowErrorMessageBox(nullptr, leftOut);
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

void shutDown(bool hasWindows)
{
    if (QuillonApplication::HasInstance()) {
        // Windows that an exception or Quit has left open still listen to the application object.
        for (const auto& frame : List(GUIManager::GetInstance().GetFrames()))
            frame->Close();
        Exit(hasWindows ? std::function<void(StringRef)>() : tellOnStandardError);
    }
    GUIManager::DestroyInstance();
}

}

int QuillonMain(const CommandLine& commandLine, const InitParams& params)
{
    const bool hasWindows = commandLine.Settings.IsEmpty();
    int exitCode = EXIT_SUCCESS;
    std::optional<QuillonGuiTesterClient> tester;
    try {
        if (!initialize(commandLine, params))
            exitCode = EXIT_FAILURE;
        if (commandLine.TestPort)
            tester.emplace().Connect("127.0.0.1", *commandLine.TestPort);
        if (hasWindows)
            runWindows(commandLine.StartFile);
    } catch (const std::exception& exception) {
        // There may be no display for the box, so a terminal gets the message too.
        Logger::SetOutputMask(Logger::DefaultOutputMask);
        ZORLIN_LOG_EXCEPTION(exception);
        ShowErrorMessageBox(nullptr, ExplainFailure(exception));
        // A run that was to store settings has not stored them all.
        if (!hasWindows)
            exitCode = EXIT_FAILURE;
    } catch (...) {
        Logger::Error("Unknown Error");
        if (!hasWindows)
            exitCode = EXIT_FAILURE;
    }
    shutDown(hasWindows);
    return exitCode;
}

}

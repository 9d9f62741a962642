/*
 * Starts the real program and steers it from startup to exit, judging it by its widgets and by
 * captured pixels. A test stores the quiet settings first, then constructs the driver, which
 * starts the process, then calls PassStartup before using the main window, and Quit at the end.
 * The waits for leaving the splash and for the exit fail with the program's logs in the message.
 */
#include "Tests/Support/App/SprevikDriver.h"

#include "QuillonLib/Base/Folders.h"
#include "QuillonLib/Base/Preferences.h"
#include "Tests/Support/Basics/TestFiles.h"
#include "Tests/Support/Basics/Wait.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Graphics/BitmapLock.h"

#include <algorithm>

namespace Testing {

using namespace Zorlin;

namespace {

// The program's path goes in front as argument zero, and the list replaces whatever arguments the
// options held.
ProcessOptions withArguments(ProcessOptions options, List<String> arguments)
{
    arguments.Insert(0, GetBuiltPath("Sprevik"));
    options.arguments = std::move(arguments);
    return options;
}

}

void SprevikDriver::TurnOffPrompts()
{
    Quillon::Preferences preferences;
    // Loaded first so that saving keeps the other settings.
    preferences.Load();
    preferences.SetIsDontShowKanteloWarning(true);
    preferences.SetIsShowGuideAtStart(false);
    preferences.Save();
}

SprevikDriver::SprevikDriver(List<String> arguments, ProcessOptions options)
    : ProgramDriver(withArguments(std::move(options), std::move(arguments)))
{
}

void SprevikDriver::PassStartup()
{
    const auto isOpen = [&](const char* path) { return !Inspect(path).IsNull(); };
    // A program that has ended stops this wait too, rather than using up the limit.
    const auto hasLeftSplash = [&] { return isOpen(Warning) || isOpen(MainWindow) || !GetProcess().IsRunning(); };
    if (!WaitUntil(hasLeftSplash, DefaultLimit))
        throw std::runtime_error("the program did not get past its splash:\n" + ReadProgramLogs());
    if (isOpen(Warning))
        Click("okButton");
    WaitForWidget(MainWindow);
    Settle();
}

int SprevikDriver::Quit(GUI::MessageBoxResult answer)
{
    // Runs at every check of the wait, so it can answer one question after another until the
    // process ends.
    const auto hasEnded = [&] {
        if (const auto active = GetDesktop().GetActiveWindow(); active && active->isNativeDialog)
            AnswerMessageBox(answer);
        return !GetProcess().IsRunning();
    };
    CloseFrame(MainWindow);
    if (!WaitUntil(hasEnded, DefaultLimit))
        throw std::runtime_error("the program did not end:\n" + ReadProgramLogs());
    return WaitForExit();
}

String ReadProgramLogs()
{
    String text;
    for (const Path& file : FileSystem::GetFiles(Quillon::GetUserSettingsFolder() / "logs"))
        text += FileSystem::ReadAllBytes(file);
    return text;
}

double SprevikDriver::MeasureRed(StringRef path)
{
    const RectI area = WaitForWidget(path)["ScreenBounds"].ToRectF().As<int>();
    const auto capture = GetDesktop().Capture(area);
    const BitmapReadLock pixels(*capture);
    const auto isRed = [](const Pixel& pixel) { return pixel.r > 200 && pixel.g < 60 && pixel.b < 60; };
    // An empty area gives 0 and not 0 / 0. With 1,000 red pixels of 5,000 the share is 0.2.
    return static_cast<double>(std::ranges::count_if(pixels.Pixels(), isRed))
        / std::max<std::size_t>(pixels.Pixels().size(), 1);
}

bool SprevikDriver::ShowsRedSlides()
{
    // On a smaller screen the thumbnails take less of their panel.
    constexpr double Share = 0.1;
    return MeasureRed("SlideListPanel") > Share && MeasureRed("SlideViewPanel") > Share;
}

}

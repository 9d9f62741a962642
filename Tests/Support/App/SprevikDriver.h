#pragma once

#include "Tests/Support/Gui/ProgramDriver.h"

namespace Testing {

// The real program, with the test's own home folder and desktop; the test program needs DESKTOP.
//
//     SprevikDriver::TurnOffPrompts();
//     SprevikDriver sprevik({deck});
//     sprevik.PassStartup();
class SprevikDriver : public ProgramDriver {
public:
    static constexpr const char* Splash = "/SplashScreen";
    static constexpr const char* Warning = "/DontCloseKantelo";
    static constexpr const char* MainWindow = "/MainWindow";

    // Stores the settings that keep the speech program's warning and the start guide from opening.
    static void TurnOffPrompts();

    // Returns while the splash is still up.
    explicit SprevikDriver(Zorlin::List<Zorlin::String> arguments = {}, Zorlin::ProcessOptions options = {});

    // Waits for the main window, confirming the warning if it comes.
    void PassStartup();

    // Closes the main window, gives every question on the way this answer, and returns the exit code.
    int Quit(Zorlin::GUI::MessageBoxResult answer = Zorlin::GUI::MessageBoxResult::No);

    // The share, 0..1, of the widget's area that shows a pure red, as slides of Testing::RedSlide do.
    double MeasureRed(Zorlin::StringRef path);
    // Whether the slide list and the slide view both show slides of that red, which blank slides do not.
    bool ShowsRedSlides();
};

// The text of every log in the home folder.
Zorlin::String ReadProgramLogs();

}

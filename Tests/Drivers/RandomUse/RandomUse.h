#pragma once

#include "Tests/Drivers/RandomUse/RandomGestures.h"
#include "Tests/Support/App/SprevikDriver.h"
#include "ZorlinCore/Files/FileSystem.h"

namespace Testing {

// Imports the sample deck into the real program and works it at random. It needs a private desktop. A seed fixes the
// choices, but not the program's timing, so two runs of it may part ways.
class RandomUse {
public:
    // The folder gets screenshots, the program's log and the sanitizers' reports.
    RandomUse(unsigned seed, Zorlin::Path folder);

    // Throws std::runtime_error on a crash, a hang, a sanitizer's report or an error in the program's log, and when the
    // project cannot be saved and reopened at the end.
    void Run(int stepCount);

private:
    void importDeck();
    void step();
    void saveAndReopen();
    void checkReports() const;

    void start(const Zorlin::Path& file);
    std::vector<RandomGestures::Target> awaitTargets();
    bool answerNativeDialog();
    void returnToMainWindow();
    void keepEvidence(Zorlin::StringRef name);

    Dice m_dice;
    const Zorlin::Path m_folder;
    const Zorlin::Path m_home = *Zorlin::Process::GetEnvironmentVariable("HOME");
    const Zorlin::Path m_project = m_home / "Sample.qln";
    std::optional<SprevikDriver> m_program;
};

}

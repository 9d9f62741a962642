#pragma once

#include "ZorlinCore/DateTime.h"

#include "Tests/Faults/Sabotage.h"
#include "Tests/Support/App/SprevikDriver.h"
#include "Tests/Support/Basics/TemporaryFolder.h"

#include <gmock/gmock.h>

namespace Testing {

// The real program on a project of one slide. Its folder also holds a video and a narrated copy from "earlier".
class FaultTest : public testing::Test {
protected:
    static constexpr const char* EarlierContent = "from an earlier export";
    static constexpr const char* ScriptEditor = "scriptEditor";
    static constexpr const char* RecordingWindow = "PresentationCaptureProtectWindow";

    // Each line takes some three seconds to speak. Every slide has the lines.
    void start(int lineCount = 1, int slideCount = 1);
    void launch();

    // Returns once the speech program has given every line its readings, so that it is asked nothing more unbidden.
    void waitForReadings();
    // Types the text into the first line.
    void edit(Zorlin::StringRef text);
    void chooseFromMenu(Zorlin::StringRef menu, Zorlin::StringRef item);
    void requestNarratedCopy();
    void requestVideo();
    // Returns when the new video is being written.
    void startRecording();

    // Both wait for a message box and return the first line of its text. Each box is kept as a screenshot, numbered in
    // the order of the test's boxes.
    Zorlin::String readMessage();
    Zorlin::String takeMessage(Zorlin::GUI::MessageBoxResult answer = Zorlin::GUI::MessageBoxResult::OK);
    // How long after `moment` the program's log has its last message box: the time that the user waits for it, which
    // leaves out what the driver takes to find the box and photograph it.
    double findSecondsToMessage(const Zorlin::DateTime& moment) const;

    // How every fault has to end: the earlier files are whole, with no litter beside them, an edit can be saved, the
    // program ends in order, and so does all that it has started. Settings whose save is refused stay as they were, and
    // the refusal is told.
    void expectNothingLost(bool isSettingsSaveRefused = false);
    void expectNoProcessLeft(const Zorlin::List<Zorlin::String>& exceptions = {}) const;

    const TemporaryFolder folder;
    const Zorlin::String deck = folder / "Talk.pptx";
    const Zorlin::String project = folder / "Talk.qln";
    const Zorlin::String video = folder / "Talk.mp4";
    const Zorlin::String narratedCopy = folder / "Narrated.pptx";
    Zorlin::List<Zorlin::String> replacedFiles;
    Zorlin::ProcessOptions programOptions;
    std::optional<SprevikDriver> program;

private:
    void writeProject(int lineCount, int slideCount) const;
    void overwrite(const Zorlin::String& file);
    bool hasUnfinishedFile() const;

    const Zorlin::List<DesktopProcess> m_desktopServices = ListDesktopProcesses();
    int m_messageCount = 0;
};

}

#pragma once

#include "ZorlinGUI/Native/Application.h"
#include "ZorlinGUI/Native/UITimer.h"

#include <deque>
#include <optional>

namespace Testing {

// Answers the message boxes and file dialogs of this process. They block whatever opened them, so the answers are
// given beforehand, in order. A dialog that has no answer fails the test and is dismissed.
class NativeDialogs {
public:
    struct Seen {
        Zorlin::String title;
        Zorlin::String text; // Of a message box; of a save dialog, the name that it proposed.
    };

    NativeDialogs();
    ~NativeDialogs();

    void AnswerMessageBox(Zorlin::GUI::MessageBoxResult result = Zorlin::GUI::MessageBoxResult::OK);
    // For an open or a save dialog. A save dialog that would overwrite follows with a message box.
    void ChooseFile(const Zorlin::String& path);
    void CancelFileDialog();

    bool HasAnswersLeft() const { return !m_answers.empty(); }
    // The dialogs that have been answered.
    const std::vector<Seen>& GetSeen() const { return m_seen; }

private:
    struct Answer {
        std::optional<Zorlin::GUI::MessageBoxResult> result; // Nothing for a file dialog.
        Zorlin::String path; // Empty cancels.
    };
    class OpenDialog;

    void poll();

    std::deque<Answer> m_answers;
    std::vector<Seen> m_seen;
    std::unique_ptr<OpenDialog> m_open;
    Zorlin::GUI::UITimer m_timer;
};

}

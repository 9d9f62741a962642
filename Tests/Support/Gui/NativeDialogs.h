#pragma once

#include "ZorlinCore/Graphics/Rectangle.h"
#include "ZorlinGUI/Native/Application.h"
#include "ZorlinGUI/Native/UITimer.h"

#include <deque>
#include <functional>
#include <optional>

namespace Testing {

// Answers the message boxes and file dialogs of this process. They block whatever opened them, so the answers are
// given beforehand, in order. A dialog that has no answer fails the test and is dismissed. A message box is answered
// once the window manager has placed it and it has been drawn.
class NativeDialogs {
public:
    struct Seen {
        Zorlin::String title;
        Zorlin::String text; // Of a message box; of a save dialog, the name that it proposed.
    };
    // Looks at a message box on the screen before it is answered, given its frame in screen pixels. It must not run
    // the message loop.
    using Look = std::function<void(const Zorlin::RectI& box)>;

    NativeDialogs();
    ~NativeDialogs();

    void AnswerMessageBox(Zorlin::GUI::MessageBoxResult result = Zorlin::GUI::MessageBoxResult::OK, Look look = {});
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
        Look look;
    };
    class OpenDialog;

    void poll();

    std::deque<Answer> m_answers;
    std::vector<Seen> m_seen;
    std::unique_ptr<OpenDialog> m_open;
    Zorlin::GUI::UITimer m_timer;
};

}

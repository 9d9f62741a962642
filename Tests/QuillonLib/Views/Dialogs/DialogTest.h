#pragma once

#include "QuillonLib/Base/Folders.h"
#include "QuillonLib/Editor/ProjectEditor.h"
#include "QuillonLib/Model/QlnProject.h"
#include "Tests/Support/Basics/TemporaryFolder.h"
#include "Tests/Support/Views/ViewTest.h"
#include "ZorlinCore/Files/FileSystem.h"

namespace Testing {

// Opens dialogs over a plain window.
class DialogTest : public ViewTest {
protected:
    using Answer = Zorlin::GUI::MessageBoxResult;

    // A dialog that is still open reports its result as it closes, so it has to close before `result` goes.
    ~DialogTest() override
    {
        owner->Close();
        Zorlin::GUI::Application::ProcessAsyncCalls();
    }

    static Quillon::Preferences& preferences() { return GetApplication().GetPreferences(); }

    template <typename Dialog, typename... Arguments>
    Zorlin::Ptr<Dialog> open(Arguments&&... arguments)
    {
        auto dialog = Zorlin::MakePtr<Dialog>(std::forward<Arguments>(arguments)...);
        dialog->ShowModal(owner, [this](const auto&, int modalResult) { result = modalResult; });
        WaitUntilActive(*dialog);
        return dialog;
    }

    void click(Zorlin::StringRef name) { Click(*Find(name)); }

    void closeBox(Zorlin::GUI::Frame& frame)
    {
        frame.CloseButton();
        ASSERT_TRUE(PumpUntil([&] { return !frame.IsCreated(); }));
        Settle();
    }

    void enter(Zorlin::StringRef name, Zorlin::StringRef text)
    {
        click(name);
        PressKeys("Ctrl+A");
        PressKeys("Delete");
        Type(text);
    }

    // Waits until all the answers that were given have been used, and returns the last box's text.
    Zorlin::String waitForAnswers()
    {
        if (!PumpUntil([this] { return !dialogs.HasAnswersLeft(); }))
            throw std::runtime_error("a box never opened");
        Settle();
        if (const auto dialog = GetPopup())
            WaitUntilActive(*dialog);
        return dialogs.GetSeen().back().text;
    }

    // The text of the box that the click brings up.
    Zorlin::String clickAndAnswer(const Widget& widget, Answer answer = Answer::OK)
    {
        dialogs.AnswerMessageBox(answer);
        Click(widget);
        return waitForAnswers();
    }

    TemporaryFolder folder;
    const Zorlin::Ptr<Zorlin::GUI::Window> owner = ShowInWindow(Zorlin::MakePtr<Widget>(), {1000, 800});
    std::optional<int> result;
};

}

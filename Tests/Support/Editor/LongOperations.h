#pragma once

// Waiting for an editor's long operations as a progress dialog would: the GUI thread goes on running posted calls.

#include "QuillonLib/Editor/ProjectEditor.h"
#include "Tests/Support/GuiThread/TestGuiThread.h"

namespace Testing {

// Runs the work on another thread, and passes on what it throws.
void RunTask(TestGuiThread& gui, const std::function<void()>& work);

// Gives `start` the callbacks of a recording and waits for one of them. Throws std::runtime_error with the error text.
void RunRecording(TestGuiThread& gui,
    const std::function<void(Quillon::ProjectEditor::FinishedCallback, Quillon::ProjectEditor::ErrorCallback)>& start);

// Throws std::runtime_error when for a long time no further block is predicted.
void WaitForPredictions(TestGuiThread& gui, const Quillon::ProjectEditor& editor);

}

/*
 * Blocks a test until a long operation of an editor ends, while the GUI thread keeps running the
 * calls that the operation posts to it. Failures come back to the caller as exceptions.
 */
#include "Tests/Support/Editor/LongOperations.h"

#include "QuillonLib/Editor/ProjectWalk.h"

#include <future>

namespace Testing {

using namespace Quillon;

namespace {

// These operations have time limits of their own.
void RunWithoutLimit(TestGuiThread& gui, const std::function<bool()>& isDone)
{
    // A RunUntil that gives up is started again, so only isDone ends the wait.
    while (!gui.RunUntil(isDone)) { }
    gui.RunPostedCalls();
}

}

void RunTask(TestGuiThread& gui, const std::function<void()>& work)
{
    auto result = std::async(std::launch::async, work);
    RunWithoutLimit(gui, [&] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    result.get();
}

void RunRecording(
    TestGuiThread& gui, const std::function<void(ProjectEditor::FinishedCallback, ProjectEditor::ErrorCallback)>& start)
{
    bool isFinished = false;
    std::optional<std::string> error;
    start([&] { isFinished = true; }, [&](const Zorlin::String& text) { error = text; });
    RunWithoutLimit(gui, [&] { return isFinished || error; });
    if (error)
        throw std::runtime_error(*error);
}

void WaitForPredictions(TestGuiThread& gui, const ProjectEditor& editor)
{
    const auto countPredicted = [&] {
        return std::ranges::count(
            ListScripts(editor.GetProject()), QlnPredictState::Predicted, &QlnScript::PredictState);
    };
    while (!editor.IsPredictionComplete()) {
        // The count is taken anew before each wait, so the time limit holds for one further block:
        // with 3 predicted, a 4th must arrive.
        if (!gui.RunUntil([&, before = countPredicted()] { return countPredicted() > before; }))
            throw std::runtime_error("a prediction does not arrive");
    }
}

}

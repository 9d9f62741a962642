// From a keystroke in the script editor to the painted frame, with the real speech program predicting meanwhile.

#include "Benchmarks/Support/Figures.h"
#include "QuillonLib/App/QuillonApplication.h"
#include "QuillonLib/Speech/KanteloController.h"
#include "QuillonLib/Style/ImageResources.h"
#include "QuillonLib/Style/ProductLook.h"
#include "QuillonLib/Views/ScriptEditor/SlideScriptEditor.h"
#include "Tests/Support/Editor/TestProjects.h"
#include "ZorlinGUI/Frames/GUIManager.h"
#include "ZorlinGUI/Frames/Window.h"
#include "ZorlinGUI/Native/Application.h"

using namespace Quillon;
using namespace Zorlin;
using namespace Zorlin::GUI;

namespace {

// An even number, since the strokes alternate between typing a character and deleting it. The
// script ends as it began, and its length stays within one character.
constexpr int Keystrokes = 60;
constexpr std::uint32_t PauseMs = 80;
// That of the program. A frame is painted at the clock's next tick, and the wait for it is part of the figure.
constexpr std::uint16_t AnimationFps = 30;

// Checks the condition before handling events, so it returns at once if the condition already
// holds. There is no time limit.
void RunUntil(const std::function<bool()>& condition)
{
    while (!condition())
        Application::ProcessEvents(true);
}

Testing::EditorPtr OpenScript(int lineCount)
{
    Testing::MadeSlide slide;
    for (int line = 0; line < lineCount; ++line)
        slide.Lines.push_back(String::Format("これは{}行目の読み上げテキストで、スライドの内容を説明します。", line));
    return Testing::OpenEditor(
        Testing::MakeProject({slide}), "/nowhere/Script.qln", QuillonApplication::GetInstance().SpeechController);
}

// The median of the keystrokes, in seconds.
double MeasureKeystroke(int lineCount)
{
    const auto editor = OpenScript(lineCount);
    const auto view = MakePtr<SlideScriptEditor>(editor);
    const auto window = MakePtr<Window>();
    window->SetClientSize({1000, 600});
    window->SetMainWidget(view);
    GUIManager::GetInstance().AddFrame(window);
    view->SetTargetSlide(editor->CurrentSlide());
    view->Focus();
    // The caret goes to the middle line, 150 of 300, so that there is text both above and below
    // the change.
    editor->CurrentSlide()->SetCaret({5, lineCount / 2});

    NativeWindow& native = *window->GetNativeWindow();
    bool isPainted = false;
    const auto subscription = native.Paint.Subscribe([&](auto) { isPainted = true; });
    std::vector<double> times;
    for (int stroke = 0; stroke < Keystrokes; ++stroke) {
        // The prediction set off by the previous stroke must be done, and the window active,
        // before the next stroke. Otherwise leftover work would be counted.
        RunUntil([&] { return native.IsActive() && editor->IsPredictionComplete(); });
        // The pause of a fast typist.
        bool hasPaused = false;
        // The callback writes to a local variable through a reference, so the wait below must not
        // end before the timer has fired.
        UITimer::SetTimer([&](UITimer&) { hasPaused = true; }, PauseMs);
        RunUntil([&] { return hasPaused; });

        const auto type = [&] {
            // Cleared right before the input, so that a frame painted during the pause does not
            // end the wait.
            isPainted = false;
            native.InjectInputText(stroke % 2 ? "\b" : "あ");
            RunUntil([&] { return isPainted; });
        };
        // One run only: a second would type the character again without the deletion, the wait and
        // the pause in between.
        times.push_back(Bench::MeasureSeconds(type, 1));
    }
    // Closed before the next measurement opens its own window, which has to become the active one.
    window->Close();
    std::ranges::sort(times);
    // Of 60 sorted times this takes index 30, the upper of the two in the middle. A few slow
    // strokes do not move it.
    return times[times.size() / 2];
}

}

int main()
{
    CreateGUIManager();
    GUIManager::GetInstance().SetAnimationFps(AnimationFps);
    Init(InitParams::ForProduct());
    ImageResources::GetInstance().Load();
    // A reference, so that the assignment below sets the application's own controller. OpenScript
    // hands that one to the editor, so it must be set before the first measurement.
    auto& controller = QuillonApplication::GetInstance().SpeechController;
    controller = std::make_shared<KanteloController>();
    controller->StartKantelo();

    const double shortScript = MeasureKeystroke(10);
    const double longScript = MeasureKeystroke(300);
    // A script 30 times as long may take at most three times as long per stroke.
    Bench::ReportAtMost("keystroke to frame, 300 lines / 10 lines", longScript / shortScript, 3);
    Bench::ReportAtMost("keystroke to frame in 300 lines, ms", 1000 * longScript, 1000.0 / 60);

    Application::ProcessAsyncCalls();
    Exit();
    GUIManager::DestroyInstance();
}

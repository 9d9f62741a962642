// The editor's panels in a real window: a long presentation must not make them slower than a short one.

#include "Benchmarks/Support/Figures.h"
#include "QuillonLib/App/QuillonApplication.h"
#include "QuillonLib/Style/ImageResources.h"
#include "QuillonLib/Style/ProductLook.h"
#include "QuillonLib/Views/Panels/PresentationToolPanel.h"
#include "QuillonLib/Views/Panels/RightColumnPanel.h"
#include "QuillonLib/Views/Panels/ScriptPanel.h"
#include "QuillonLib/Views/Panels/SlideListPanel.h"
#include "QuillonLib/Views/Panels/SlideViewPanel.h"
#include "Tests/Support/Editor/TestProjects.h"
#include "ZorlinGUI/Frames/GUIManager.h"
#include "ZorlinGUI/Frames/Window.h"
#include "ZorlinGUI/Native/Application.h"
#include "ZorlinGUI/Native/UITimer.h"

using namespace Quillon;
using namespace Zorlin;
using namespace Zorlin::GUI;

namespace {

// The slide-changing steps also go round among this many slides, so no measured project may have
// fewer.
constexpr int ShortLength = 10;
constexpr int LongLength = 200;
// Going round 10 slides, 40 steps visit each of them four times. Scrolling covers offsets 0 to 390
// back from the end.
constexpr int StepCount = 40;

struct Costs {
    double scrolling;
    double changingSlide;
};

Testing::EditorPtr OpenSlides(int count)
{
    const Testing::MadeSlide slide{{"[1.0秒]", "最初の説明です。", "[クリック]", "次の説明です。", "[1.0秒]"}, 1};
    auto editor = Testing::OpenEditor(Testing::MakeProject(std::vector(count, slide)), "/nowhere/Bench.qln");
    for (const SlidePtr& made : editor->GetProject()->Slides)
        made->SetThumbnail(MakePtr<Bitmap32>(SizeI{320, 180}));
    return editor;
}

// The bounds tile the client area of 1600 by 900 without gaps. The window is returned still open,
// and Measure closes it.
Ptr<Window> ShowPanels(const Testing::EditorPtr& editor)
{
    const auto content = MakePtr<Widget>();
    content->AddNewChild<PresentationToolPanel>("", editor)->SetBounds({0, 0, 300, 100});
    // Has to stay the second child: Measure finds the scroll bar by position, through GetChild(1)
    // and then GetChild(0).
    content->AddNewChild<SlideListPanel>("", editor)->SetBounds({0, 100, 300, 800});
    content->AddNewChild<SlideViewPanel>("", editor)->SetBounds({300, 0, 700, 350});
    content->AddNewChild<ScriptPanel>("", editor)->SetBounds({300, 350, 700, 550});
    content->AddNewChild<RightColumnPanel_SE>("", editor)->SetBounds({1000, 0, 300, 900});
    content->AddNewChild<RightColumnPanel_Slide>("", editor)->SetBounds({1300, 0, 300, 900});
    auto window = MakePtr<Window>();
    window->SetClientSize({1600, 900});
    window->SetMainWidget(content);
    GUIManager::GetInstance().AddFrame(window);
    // Run keeps handling events until this timer quits it, so the first showing of the panels is
    // over before any step is timed.
    UITimer::SetTimer([](UITimer&) { Application::Quit(); }, 1000);
    Application::Run();
    return window;
}

// Processor time of the steps, each until its pixels have gone to the screen.
double MeasureSteps(Frame& frame, const std::function<void(int)>& step)
{
    bool isPainted = false;
    const auto subscription = frame.GetNativeWindow()->Paint.Subscribe([&](auto) { isPainted = true; });
    return Bench::MeasureCpuSeconds([&] {
        for (int index = 0; index < StepCount; ++index) {
            step(index);
            Application::ProcessAsyncCalls();
            // Cleared after the step and its queued calls, so that a paint during those does not
            // count and the wait ends with a later one. Each step must therefore lead to a paint,
            // or the loop goes on waiting.
            isPainted = false;
            while (!isPainted)
                Application::ProcessEvents(true);
        }
    });
}

// Both lengths move among their last slides in the same way, so that they paint the same.
Costs Measure(int slideCount)
{
    const auto editor = OpenSlides(slideCount);
    QuillonApplication::GetInstance().SetProjectEditor(editor);
    const auto window = ShowPanels(editor);
    const auto scrollBar = window->GetMainWidget()->GetChild(1)->GetChild(0).As<ScrollBar>();
    // The scroll position at which the last page of the list is in view.
    const float end = scrollBar->GetMaximum() - scrollBar->GetPageRange();
    const QlnSlideList& slides = editor->GetProject()->Slides;

    // Braces evaluate their parts from left to right, so scrolling is measured first. The second
    // measurement runs through slides 9 to 0 of the short project and 199 to 190 of the long one.
    const Costs costs{
        MeasureSteps(*window, [&](int step) { scrollBar->ScrollTo(end - 10 * step); }),
        MeasureSteps(*window, [&](int step) { editor->SetCurrentSlide(slides[slideCount - 1 - step % ShortLength]); }),
    };
    // Calls still queued at this point run here, where they are not counted among the steps of the
    // next measurement.
    window->Close();
    Application::ProcessAsyncCalls();
    return costs;
}

}

int main()
{
    CreateGUIManager();
    Init(InitParams::ForProduct());
    ImageResources::GetInstance().Load();

    const Costs few = Measure(ShortLength);
    const Costs many = Measure(LongLength);
    // A ratio of two runs on the same machine, so the limit does not depend on its speed: 0.3
    // seconds against 0.2 gives 1.5, which is within 2.
    Bench::ReportAtMost("scrolling the slide list, 200 slides / 10", many.scrolling / few.scrolling, 2);
    Bench::ReportAtMost("changing the slide, 200 slides / 10", many.changingSlide / few.changingSlide, 2);

    Exit();
    Application::Finalize();
    GUIManager::DestroyInstance();
}

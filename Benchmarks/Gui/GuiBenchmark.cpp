// A real window of 2,000 captioned widgets: what a small change costs, and what doing nothing costs.

#include "Benchmarks/Support/Figures.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Graphics/BitmapTextElement.h"
#include "ZorlinCore/Graphics/RectElement.h"
#include "ZorlinGUI/Frames/GUIManager.h"
#include "ZorlinGUI/Frames/Window.h"
#include "ZorlinGUI/Native/Application.h"
#include "ZorlinGUI/Native/UITimer.h"
#include "ZorlinGUI/Skin/GUISkin.h"

using namespace Zorlin;
using namespace Zorlin::GUI;

namespace {

constexpr int Columns = 50;
constexpr int Rows = 40;
constexpr SizeF CellSize{36, 24};

// Each cell is a rounded rectangle with its index as caption. Building one asks the GUI manager
// for the skin's font, so the manager must exist first.
class Cell : public Widget {
public:
    explicit Cell(int index)
        : m_background(GetFigure().AddNew<RectElement>())
    {
        const RectF area = RectF::FromSize(CellSize);
        m_background->SetRect(area.Inflated(-1));
        m_background->SetCornerRadius(4);
        const auto caption = GetFigure().AddNew<BitmapTextElement>();
        caption->SetFont(GUIManager::GetInstance().GetSkin().GetSmallFont());
        caption->SetText(std::to_string(index));
        // The quotient is the row and the remainder the column. Index 1,234 gives row 24 and
        // column 34, so the cell starts at x = 34 * 36 = 1224 and y = 24 * 24 = 576.
        const auto [row, column] = std::div(index, Columns);
        SetBounds(area.Translated({column * area.width, row * area.height}));
        // m_isLit starts as false, so this call lights the cell and gives the background its first
        // brush.
        Toggle();
    }

    // Each call flips the colour, so that a repeated measurement has a real change to paint every
    // time.
    void Toggle()
    {
        m_isLit = !m_isLit;
        m_background->SetFillBrush(m_isLit ? Color{0.8f, 0.9f, 1} : Color{1, 0.9f, 0.8f});
        Redraw();
    }

private:
    Ptr<RectElement> m_background;
    bool m_isLit = false;
};

// Handles events for the given time: the timer's callback quits the loop, and then Run returns.
void RunFor(std::uint32_t milliseconds)
{
    UITimer::SetTimer([](UITimer&) { Application::Quit(); }, milliseconds);
    Application::Run();
}

// Processor time from the change until the pixels have gone to the screen.
double MeasureRepaint(Frame& frame, const std::function<void()>& change)
{
    constexpr int Repaints = 20;
    bool isPainted = false;
    // Declared after isPainted, which the callback writes to, so it is destroyed before the flag
    // is.
    const auto subscription = frame.GetNativeWindow()->Paint.Subscribe([&](auto) { isPainted = true; });
    return Bench::MeasureCpuSeconds([&] {
        for (int repaint = 0; repaint < Repaints; ++repaint) {
            change();
            // Clears what an earlier paint left behind, so that the wait ends with a paint that
            // comes after this change.
            isPainted = false;
            while (!isPainted)
                Application::ProcessEvents(true);
        }
    });
}

void Measure()
{
    const auto grid = MakePtr<Widget>();
    for (int index = 0; index < Columns * Rows; ++index)
        grid->AddNewChild<Cell>("", index);
    const auto window = MakePtr<Window>();
    window->SetClientSize({Columns * CellSize.width, Rows * CellSize.height});
    window->SetMainWidget(grid);
    GUIManager::GetInstance().AddFrame(window);
    // Gives the new window a second to appear and settle, so that its first layout and paint stay
    // out of the figures.
    RunFor(1000);

    const auto cell = grid->GetChild(Columns * Rows / 2).As<Cell>();
    const double one = MeasureRepaint(*window, [&] { cell->Toggle(); });
    const double all = MeasureRepaint(*window, [&] { window->InvalidateRect(window->GetClientRect()); });
    // Both figures cover the same 20 repaints, so the count cancels out and the ratio compares
    // single repaints.
    Bench::ReportAtMost("repaint of one widget in 2,000 / full repaint", one / all, 1.0 / 20);

    constexpr std::uint32_t IdleMs = 2000;
    // This is processor time, not elapsed time. The limit of 1 % allows 20 ms of work in the 2
    // seconds.
    const double idle = Bench::MeasureCpuSeconds([] { RunFor(IdleMs); }, 2);
    Bench::ReportAtMost("idle window, % of a core", 100 * idle / (IdleMs / 1000.0), 1);
}

}

int main()
{
    GUIManager::CreateInstance({.fontPath = FileSystem::GetExecutableDirectory() / "fonts/NotoSansJP-Regular.ttf"});
    Measure();
    Application::Finalize();
    GUIManager::DestroyInstance();
}

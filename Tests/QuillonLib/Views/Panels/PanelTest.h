#pragma once

#include "Tests/Support/Views/ViewTest.h"
#include "ZorlinCore/Graphics/TextElement.h"
#include "ZorlinGUI/Controls/SelectBoxBase.h"
#include "ZorlinGUI/Controls/Slider.h"
#include "ZorlinGUI/Docking/DockContainerSinglePanel.h"

#include <gmock/gmock.h>

namespace Testing {

class PanelTest : public ViewTest {
protected:
    // Shows a panel of the editor as a dock would, in a window that records the commands which panels run by name.
    template <typename Panel>
    Zorlin::Ptr<Panel> showPanel(Zorlin::SizeF size)
    {
        auto panel = Zorlin::MakePtr<Panel>(editor);
        recordCommands(*ShowView(Zorlin::MakePtr<Zorlin::GUI::DockContainerSinglePanel>(panel), size));
        return panel;
    }

    Quillon::QlnProject& project() const { return *editor->GetProject(); }
    Quillon::QlnSlide& slide(int index = 0) const { return *project().Slides.at(index); }
    Quillon::QlnScript& block(int line) const { return *slide().Scripts.at(line); }
    bool undo() const { return editor->GetCommandManager().Undo(); }
    bool canUndo() const { return editor->GetCommandManager().CanUndo(); }

    void goToSlide(int index);
    void waitForPredictions();

    void click(Zorlin::StringRef name) { Click(*Find(name)); }
    void typeInto(const Widget& box, Zorlin::StringRef text);

    // Drags the knob to a fraction of the bar.
    void dragSlider(const Zorlin::GUI::Slider& slider, float fraction);
    void choose(const Zorlin::GUI::SelectBoxBase& dropDown, int index);

    // What the visible text elements of a figure read, in painting order.
    static std::vector<std::string> getTexts(const Zorlin::GraphicsElement& figure);

    std::vector<std::string> m_commands;
    bool m_areCommandsEnabled = true;

private:
    void recordCommands(Widget& window);
};

}

/*
 * Carries out the steps that the panel tests share, by driving the mouse and keyboard and then
 * pumping events until the panel has caught up. Commands that a panel runs by name end up in
 * m_commands instead of doing their work.
 */
#include "Tests/QuillonLib/Views/Panels/PanelTest.h"

namespace Testing {

using namespace Zorlin;
using namespace Zorlin::GUI;

void PanelTest::recordCommands(Widget& window)
{
    for (const char* name : {"Play", "Pause", "Stop", "PlaySlide", "PlayAll", "PreviewPanelCollapseExpand",
             "SaveProject", "ExportByFullCapture", "OpenPPTX", "SyncPPTX", "CapturePptSlide"}) {
        // The flag is read whenever a command is asked whether it is enabled, so a test can switch
        // it after the panel is shown.
        window.GetShortcutActions().Add(MakePtr<ActionEventWithShortcutKey>(
            name, name, [this, name] { m_commands.push_back(name); }, [this] { return m_areCommandsEnabled; }));
    }
}

void PanelTest::goToSlide(int index)
{
    editor->SetCurrentSlide(project().Slides.at(index));
    Settle();
}

void PanelTest::waitForPredictions()
{
    // A failed assertion leaves just this helper, and the calling test goes on.
    ASSERT_TRUE(PumpUntil([this] { return editor->IsPredictionComplete(); }));
}

void PanelTest::typeInto(const Widget& box, StringRef text)
{
    Click(box);
    PressKeys("Ctrl+A");
    Type(text);
}

void PanelTest::dragSlider(const Slider& slider, float fraction)
{
    // A fraction outside 0 to 1 aims past the bar's end: 1.1 on a bar 100 wide points 10 beyond
    // it.
    const RectF bar = slider.GetBarRect();
    Drag(At(slider, slider.GetKnobRect().Center()), At(slider, {bar.x + fraction * bar.width, bar.Center().y}));
}

void PanelTest::choose(const SelectBoxBase& dropDown, int index)
{
    // A click just after the popup has closed does not open it again.
    ASSERT_TRUE(PumpUntil([&] {
        Click(dropDown);
        return GetPopup() != nullptr;
    }));
    const auto list = GetPopup()->GetMainWidget().As<SelectBoxBase>();
    Click(At(*list, list->GetRow(index).rect.Center()));
    ASSERT_TRUE(PumpUntil([&] { return !GetPopup() && dropDown.GetSelectedIndex() == index; }));
}

std::vector<std::string> PanelTest::getTexts(const GraphicsElement& figure)
{
    std::vector<std::string> texts;
    // A hidden element takes its whole subtree with it, even children that are visible themselves.
    if (!figure.IsVisible())
        return texts;
    if (const auto* text = dynamic_cast<const TextElement*>(&figure))
        texts.push_back(text->GetText());
    for (const auto& child : figure.GetChildren())
        std::ranges::copy(getTexts(*child), std::back_inserter(texts));
    return texts;
}

}

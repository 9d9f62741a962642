// All the panels together, over the sample presentation.

#include "QuillonLib/Style/QuillonGUIStyle.h"
#include "QuillonLib/Views/Panels/PresentationToolPanel.h"
#include "QuillonLib/Views/Panels/RightColumnPanel.h"
#include "QuillonLib/Views/Panels/ScriptPanel.h"
#include "QuillonLib/Views/Panels/SlideListPanel.h"
#include "QuillonLib/Views/Panels/SlideViewPanel.h"
#include "Tests/QuillonLib/Views/Panels/PanelTest.h"
#include "Tests/Support/Presentation/DeckBuilder.h"
#include "ZorlinGUI/Docking/DockMainWindow.h"

using namespace Quillon;
using namespace Zorlin;
using namespace Zorlin::GUI;

namespace {

// Creates whichever of the listed panel types has the requested id.
template <typename... Panels>
class PanelFactory : public DockPanelFactory {
public:
    Ptr<DockPanel> CreatePanel(StringRef panelId, const Property::Value&) override
    {
        // Looked up on each call, so a project must be open before the layout is loaded.
        const auto editor = QuillonApplication::GetInstance().CurrentProjectEditor();
        // The fold goes through the types in order. A match replaces the pointer, the others pass
        // it on unchanged, and an unknown id yields null.
        Ptr<DockPanel> panel;
        ((panel = panelId == Panels::PanelId ? MakePtr<Panels>(editor) : panel), ...);
        return panel;
    }
};

using WorkspaceTest = Testing::PanelTest;

}

TEST_F(WorkspaceTest, ThePanelsShowTheSamplePresentationAndFollowTheCurrentSlide)
{
    StartSpeech();
    AddEffect("チャイム.wav");
    ImportDeck(Testing::GetSampleDeckPath());
    const auto window = MakePtr<DockMainWindow>();
    window->SetDockPanelFactory(std::make_unique<PanelFactory<PresentationToolPanel, SlideListPanel, SlideViewPanel,
            ScriptPanel, RightColumnPanel_SE, RightColumnPanel_Slide>>());
    window->SetClientSize({1400, 900});
    // The factory has to be installed by now, because loading the layout is what asks for the
    // panels.
    ASSERT_TRUE(window->LoadLayout(editor->CreateDefaultDockLayout()));
    // Children 0 and 2 are the side columns. With their size fixed, the narrower window later on
    // takes its width from the middle.
    for (const int side : {0, 2}) {
        const auto container = window->GetTopContainer()->GetChildContainers().at(side);
        container->SetFixedSize(true);
        container->SetMinimumSize(GetQuillonGUIStyle()->SidePanelWidth);
    }
    Show(window);
    // Panels are looked up by id together with the editor's instance number.
    const auto panel
        = [&](StringRef id) { return window->GetTopContainer()->FindPanel(id, editor->GetInstanceNumber()); };
    waitForPredictions();
    // The preview image and the thumbnails arrive while events are pumped. Without this wait, a
    // late first image could pass for the slide change tested below.
    ASSERT_TRUE(PumpUntil([&] { return editor->LastPreviewImage() && project().Slides.back()->Thumbnail; }));

    const auto view = panel(SlideViewPanel::PanelId);
    // Copies the bytes out of the locked picture, so that a result outlives its capture and can be
    // compared with a later one.
    const auto viewPixels = [&] {
        const auto picture = Capture(*view);
        const auto bits = picture->LockForRead();
        return std::vector(bits.data, bits.data + bits.byteCount);
    };
    // Must be captured before the click, since the test knows the view has followed only by its
    // pixels becoming different.
    const auto firstPicture = viewPixels();
    const auto list = panel(SlideListPanel::PanelId).As<SlideListPanel>();
    Click(At(*list, list->FindSlideValSet(project().Slides[1])->GetRect().Center()));
    EXPECT_TRUE(PumpUntil([&] { return viewPixels() != firstPicture; }));
    // Puts the caret on the line whose narrator and pitch are changed next, so the screenshot
    // shows the block with those settings.
    slide(1).SetCaret({0, 1});
    editor->ChangeScriptNarrator(project().Slides[1], 1, editor->Narrators().front().Name);
    editor->ChangeScriptGeneralParam(slide(1).Scripts[1], "pitch", -150);
    waitForPredictions();
    SaveScreenshot(*window, "panels-block");

    const auto column = panel(RightColumnPanel_SE::PanelId).As<RightColumnPanel>();
    // The inner container must fill the whole column, with its split at 0.6.
    EXPECT_EQ(column->GetMainContainer()->GetSize(), column->GetSize());
    EXPECT_FLOAT_EQ(column->GetMainContainer()->GetLevel(1), 0.6f);
    click("tab:RightColumnPanel_Slide");
    SaveScreenshot(*window, "panels-slide");

    window->SetClientSize({1000, 640});
    // The new size takes effect only while events are pumped, and a screenshot taken earlier could
    // still show the wide layout.
    ASSERT_TRUE(PumpUntil([&] { return window->GetClientRect().width == 1000; }));
    SaveScreenshot(*window, "panels-slide-narrow");
    click("tab:RightColumnPanel_SE");
    SaveScreenshot(*window, "panels-block-narrow");
}

#include "QuillonLib/Views/Panels/RightColumnPanel.h"

#include "QuillonLib/Style/ImageResources.h"
#include "QuillonLib/Views/Panels/BatchChangePanel.h"
#include "QuillonLib/Views/Panels/LabelPanel.h"
#include "QuillonLib/Views/Panels/SELibPanel.h"
#include "QuillonLib/Views/Panels/ScriptParamPanel.h"
#include "QuillonLib/Views/Panels/SlideSettingPanel.h"
#include "ZorlinGUI/Docking/DockContainerAttach.h"
#include "ZorlinGUI/Docking/DockContainerSinglePanel.h"
#include "ZorlinGUI/Skin/CurrentSkin.h"

#include <numeric>

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;

namespace {

constexpr float UpperShare = 0.6f;

}

RightColumnPanel::RightColumnPanel(std::shared_ptr<ProjectEditor> editor, StringRef title)
    : EditorPanelBase(std::move(editor))
    , m_mainContainer(AddNewChild<DockContainerSplitter>("mainContainer", /* horizontal */ true))
    , m_placedLevel(UpperShare)
{
    SetText(title);
    SizeChanged += [this] {
        m_mainContainer->SetBounds(GetClientRect());
        placeBar();
    };
}

void RightColumnPanel::stackPanels(
    const Ptr<DockPanel>& upper, const Ptr<DockPanel>& header, const Ptr<DockPanel>& lower)
{
    const auto lowerPart = MakePtr<DockContainerAttach>(/* topBottom */ true);
    lowerPart->AddNearContainer(MakePtr<DockContainerSinglePanel>(header));
    lowerPart->SetMainContainer(MakePtr<DockContainerSinglePanel>(lower));
    lowerPart->UpdateLayout();

    m_mainContainer->InsertContainer(0, MakePtr<DockContainerSinglePanel>(upper));
    m_mainContainer->InsertContainer(1, lowerPart);
    m_upper = upper;
    m_header = header;
    m_lower = lower;
    m_mainContainer->SetLevel(1, UpperShare);
    m_placedLevel = m_mainContainer->GetLevel(1);
    placeBar();
}

// On a screen of 768 pixels the usual share cuts off the last row of the form below, although there is room for both
// forms. The bar then moves into the middle of the room that both leave, where neither scrolls by a pixel that the
// rounding takes. A taller column, where the usual share shows both, looks as it always has, and so does one too short
// for both.
void RightColumnPanel::placeBar()
{
    if (!m_upper || m_mainContainer->GetLevel(1) != m_placedLevel)
        return;
    const float width = m_mainContainer->GetWidth();
    const float length = m_mainContainer->GetHeight() - CurrentStyle().Dock.SplitterWidth;
    if (width <= 0 || length <= 0)
        return;
    const float upperNeed = m_upper->GetContentHeight(width);
    const float lowerNeed = m_header->GetContentHeight(width) + m_lower->GetContentHeight(width);
    const float lowest = upperNeed / length;
    const float highest = 1 - lowerNeed / length;
    const bool isUsualShareWhole = lowest <= UpperShare && UpperShare <= highest;
    const float level = isUsualShareWhole || lowest > highest ? UpperShare : std::midpoint(lowest, highest);
    m_mainContainer->SetLevel(1, level);
    m_placedLevel = m_mainContainer->GetLevel(1);
}

RightColumnPanel_SE::RightColumnPanel_SE(const std::shared_ptr<ProjectEditor>& editor)
    : RightColumnPanel(editor, "ブロック設定")
{
    stackPanels(MakePtr<ScriptParamPanel>(editor),
        MakePtr<LabelPanel>(editor, "効果音", ImageResources::GetInstance().Se2Icon), MakePtr<SELibPanel>(editor));
}

RightColumnPanel_Slide::RightColumnPanel_Slide(const std::shared_ptr<ProjectEditor>& editor)
    : RightColumnPanel(editor, "スライド設定")
{
    stackPanels(MakePtr<SlideSettingPanel>(editor),
        MakePtr<LabelPanel>(editor, "全体設定", ImageResources::GetInstance().SettingIcon),
        MakePtr<BatchChangePanel>(editor));
}

}

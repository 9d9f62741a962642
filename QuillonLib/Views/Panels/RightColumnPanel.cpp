#include "QuillonLib/Views/Panels/RightColumnPanel.h"

#include "QuillonLib/Style/ImageResources.h"
#include "QuillonLib/Views/Panels/BatchChangePanel.h"
#include "QuillonLib/Views/Panels/LabelPanel.h"
#include "QuillonLib/Views/Panels/SELibPanel.h"
#include "QuillonLib/Views/Panels/ScriptParamPanel.h"
#include "QuillonLib/Views/Panels/SlideSettingPanel.h"
#include "ZorlinGUI/Docking/DockContainerAttach.h"
#include "ZorlinGUI/Docking/DockContainerSinglePanel.h"

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;

namespace {

constexpr float UpperShare = 0.6f;

}

RightColumnPanel::RightColumnPanel(std::shared_ptr<ProjectEditor> editor, StringRef title)
    : EditorPanelBase(std::move(editor))
    , m_mainContainer(AddNewChild<DockContainerSplitter>("mainContainer", /* horizontal */ true))
{
    SetText(title);
    SizeChanged += [this] { m_mainContainer->SetBounds(GetClientRect()); };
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
    m_mainContainer->SetLevel(1, UpperShare);
    m_mainContainer->UpdateLayout();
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

#include "ZorlinGUI/Widgets/WidthScalableLayoutSupport.h"

#include "ZorlinCore/Layout/WidthScalableLayout.h"
#include "ZorlinGUI/Widgets/Widget.h"

namespace Zorlin::GUI {

using LayoutAlgorithms::WidthScalableLayout;

WidthScalableLayoutSupport::WidthScalableLayoutSupport(Widget* owner)
    : m_owner(owner)
{
    owner->SetAlgorithm(std::make_unique<WidthScalableLayout>());
}

void WidthScalableLayoutSupport::SetFillWidth(bool fill)
{
    if (auto* layout = dynamic_cast<WidthScalableLayout*>(m_owner->GetAlgorithm()))
        layout->SetFill(fill);
}

}

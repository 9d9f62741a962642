#include "ZorlinGUI/Frames/FixedWindow.h"

namespace Zorlin::GUI {

void FixedWindow::AdjustSizeToContent()
{
    const auto content = GetMainWidget();
    if (!content)
        return;
    const float width = content->GetPreferredWidth();
    const SizeF size{width, content->GetPreferredHeight(width)};
    content->SetBounds(RectF::FromSize(size));
    content->Layout();
    SetClientSize(size);
}

}

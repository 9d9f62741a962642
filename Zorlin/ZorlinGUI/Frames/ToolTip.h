#pragma once

#include "ZorlinCore/Graphics/GroupElement.h"
#include "ZorlinCore/Graphics/MutableTextElement.h"
#include "ZorlinCore/Graphics/PathElement.h"
#include "ZorlinGUI/Widgets/ToolTipContainable.h"

#include <optional>

namespace Zorlin::GUI {

/// The balloon that a frame draws beside the hovered widget. All geometry is in the frame's logical units.
class ToolTip {
public:
    struct Content {
        String text;
        RectF anchor;
        ToolTipPlacement placement = ToolTipPlacement::Below;
    };

    /// Replaces what the overlay holds by the balloon and its label.
    void CreateElements(GroupElement& overlay);

    bool IsVisible() const { return m_content.has_value(); }
    /// Nothing hides it. The elements follow at the next UpdateElements.
    void SetContent(std::optional<Content> content) { m_content = std::move(content); }

    /// The balloon keeps inside `limit` along the side of the anchor that it lies on.
    void UpdateElements(const RectF& limit, const Ptr<const Font>& font);

private:
    std::optional<Content> m_content;
    Ptr<PathElement> m_balloon;
    Ptr<MutableTextElement> m_label;
};

}

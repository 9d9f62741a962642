#pragma once

// What a select box tells its items and the skin when they draw.

#include "ZorlinCore/Graphics/GroupElement.h"
#include "ZorlinCore/Graphics/Margin.h"
#include "ZorlinGUI/Skin/GUIColorSet.h"

namespace Zorlin::GUI {

class Widget;

enum class SelectBoxStyle {
    List, ///< Shows all rows.
    DropDown, ///< Shows the selected row, and the others in a popup.
};

/// One row.
struct SelectItemLayoutStatus {
    InteractionState GetState() const { return {.enabled = enabled, .hovered = hovered}; }

    bool enabled = true;
    bool visible = true;
    bool hovered = false;
    bool selected = false;
    bool inLeftColumn = false; ///< Where the pointer is while the row is hovered.
    Widget* owner = nullptr;
    RectF rect; ///< In the box's coordinates.

    /// The item's CreateItemVisual fills these two.
    Ptr<GroupElement> figure;
    Ptr<ReferenceCountableObject> skinElem;
};

/// One row of a list that shows its items as a tree.
struct TreeNodeItemLayoutStatus : SelectItemLayoutStatus {
    bool expanded = false;
};

/// The box as a whole.
struct SelectItemDrawStatus {
    bool enabled = true;
    bool visible = true;
    bool hovered = false;
    bool leftColumn = false;
    bool scrollBarVisible = false;
    float scrollBarWidth = 0;
    Margin frameMargin;
};

struct SelectBoxLook {
    float markLeft = 0;
    float cornerRadius = 0;
    bool showMark = false;
    bool frameless = false;
    StringRef text; ///< The placeholder, or empty while none is to be shown.
};

}

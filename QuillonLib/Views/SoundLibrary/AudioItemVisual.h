#pragma once

#include "QuillonLib/Sounds/AudioItem.h"
#include "ZorlinGUI/Controls/SelectBox.h"

namespace Quillon {

/// Draws the rows of sounds, categories and folders, in a select box or as the nodes of a tree.
struct AudioItemVisual {
    using Font = Zorlin::Ptr<const Zorlin::Font>;

    static void CreateItemVisual(AudioItem& item, Zorlin::GUI::SelectItemLayoutStatus& row);
    static void CreateItemVisual(AudioItem& item, Zorlin::GUI::TreeNodeItemLayoutStatus& node);

    /// Showing a sound starts to read its length.
    static void UpdateItemVisual(AudioItem& item, Zorlin::GUI::SelectBoxStyle style, const Font& font,
        const Zorlin::GUI::SelectItemLayoutStatus& row, const Zorlin::GUI::SelectItemDrawStatus& box);
    static void UpdateItemVisual(AudioItem& item, const Font& font, const Zorlin::GUI::TreeNodeItemLayoutStatus& node,
        const Zorlin::GUI::SelectItemDrawStatus& box, const Zorlin::Margin& margin);
};

using AudioItemSelectList = Zorlin::GUI::SelectBox<AudioItem, std::shared_ptr, AudioItemVisual>;

}

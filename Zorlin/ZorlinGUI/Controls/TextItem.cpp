#include "ZorlinGUI/Controls/TextItem.h"

#include "ZorlinGUI/Skin/CurrentSkin.h"

namespace Zorlin::GUI {

TextItem::TextItem(StringRef text, Ptr<DrawableBitmap> icon)
    : m_text(text)
    , m_icon(std::move(icon))
{
}

void TextItem::CreateItemVisual(SelectItemLayoutStatus& row)
{
    CurrentSkin().CreateTextItemSkin(row);
}

void TextItem::UpdateItemVisual(
    SelectBoxStyle style, const Ptr<const Font>& font, const SelectItemLayoutStatus& row, const SelectItemDrawStatus&)
{
    // The face of a drop-down is the box's own background.
    CurrentSkin().UpdateTextItemSkin(*this, style, font, row, style == SelectBoxStyle::List);
}

}

#include "ZorlinGUI/Skin/GUISkin.h"

#include "ZorlinGUI/Controls/MenuBar.h"
#include "ZorlinGUI/Skin/Figures.h"
#include "ZorlinGUI/Skin/SkinElements.h"

namespace Zorlin::GUI {

namespace {

constexpr float LabelIndent = 4;

void updateItemLabel(
    TextElement& label, const Widget& widget, const Ptr<const Font>& font, const GUIStyle::MenuGroup& look)
{
    SetCaption(label, font, widget.GetText(), look.ItemTextColor.Get(StateOf(widget)));
    PlaceText(label, look.ItemIconAreaSize + LabelIndent - label.GetInkBounds().x, widget.GetClientRect());
}

/// The arrow's width follows the height of the label's ink.
RectF subMenuArrowRect(const RectF& client, float inkHeight)
{
    constexpr float RightGap = 8;
    constexpr float VerticalInset = 11;
    return {
        client.Right() - inkHeight, client.y + VerticalInset, inkHeight - RightGap, client.height - 2 * VerticalInset};
}

}

void GUISkin::CreateMenuPanelSkin(Widget& panel)
{
    ResetFigure<MenuPanelSkinElem>(panel);
}

void GUISkin::UpdateMenuPanelSkin(Widget& panel)
{
    auto* elements = FindSkinElem<MenuPanelSkinElem>(panel);
    if (!elements)
        return;
    const auto& look = m_style->Menu;
    SetBox(*elements->background, panel.GetClientRect(), look.PanelBackColor);
    SetOutline(*elements->background, look.PanelBorderWidth, look.PanelBorderColor);
}

MenuItemMetrics GUISkin::MeasureMenuButton(const MenuButton& item)
{
    const float labelWidth = MeasureText(m_menuItemFont, item.GetLabel()).width;
    const String shortcut = item.GetShortcutText();
    const auto& look = m_style->Menu;
    return {
        .iconWidth = look.ItemIconAreaSize,
        .textWidth = LabelIndent + labelWidth,
        .shortcutWidth = shortcut.IsEmpty() ? 0 : look.ItemRightMargin + MeasureText(m_menuItemFont, shortcut).width,
        .rightMargin = look.ItemRightMargin,
        .height = look.ItemHeight,
    };
}

void GUISkin::CreateMenuButtonSkin(MenuButtonWidget& widget)
{
    ResetFigure<MenuButtonSkinElem>(widget);
}

void GUISkin::UpdateMenuButtonSkin(MenuButtonWidget& widget)
{
    auto* elements = FindSkinElem<MenuButtonSkinElem>(widget);
    if (!elements)
        return;
    const auto& look = m_style->Menu;
    const auto state = StateOf(widget);
    const RectF client = widget.GetClientRect();
    SetBox(*elements->background, client, look.ItemBackColor.Get(state), look.ItemRound);
    updateItemLabel(*elements->text, widget, m_menuItemFont, look);

    TextElement& shortcut = *elements->shortcut;
    SetCaption(shortcut, m_menuItemFont, widget.GetItem().GetShortcutText(), look.ItemShortcutTextColor.Get(state));
    PlaceText(shortcut, client.width - look.ItemRightMargin - shortcut.GetInkBounds().Right(), client);
}

void GUISkin::CreateMenuSeparatorSkin(Widget& widget)
{
    ResetFigure<MenuSeparatorSkinElem>(widget);
}

void GUISkin::UpdateMenuSeparatorSkin(Widget& widget)
{
    auto* elements = FindSkinElem<MenuSeparatorSkinElem>(widget);
    if (!elements)
        return;
    const auto& look = m_style->Menu;
    const float middle = widget.GetHeight() / 2;
    SetLine(*elements->line, {look.ItemIconAreaSize, middle}, {widget.GetWidth(), middle}, 1, look.SeparatorColor);
}

MenuItemMetrics GUISkin::MeasureMenuSubMenu(const MenuSubMenu& item)
{
    const float labelWidth = MeasureText(m_menuItemFont, item.GetLabel()).width;
    const auto& look = m_style->Menu;
    return {
        .iconWidth = look.ItemIconAreaSize,
        .textWidth = LabelIndent + labelWidth,
        .shortcutWidth = look.ItemRightMargin,
        .rightMargin = 0,
        .height = look.ItemHeight,
    };
}

void GUISkin::CreateMenuSubMenuSkin(MenuSubMenuWidget& widget)
{
    ResetFigure<MenuSubMenuSkinElem>(widget);
}

void GUISkin::UpdateMenuSubMenuSkin(MenuSubMenuWidget& widget)
{
    auto* elements = FindSkinElem<MenuSubMenuSkinElem>(widget);
    if (!elements)
        return;
    const auto& look = m_style->Menu;
    const auto state = StateOf(widget, widget.IsOpen());
    const RectF client = widget.GetClientRect();
    SetBox(*elements->background, client, look.ItemBackColor.Get(state), look.ItemRound);
    updateItemLabel(*elements->text, widget, m_menuItemFont, look);

    elements->triangle->SetPath(MakeRightTrianglePath(subMenuArrowRect(client, elements->text->GetInkBounds().height)));
    elements->triangle->SetFillBrush(look.ItemTextColor.Get(state));
}

void GUISkin::CreateMenuBarSkin(MenuBar& bar)
{
    ResetFigure<MenuBarSkinElem>(bar);
}

void GUISkin::UpdateMenuBarSkin(MenuBar& bar)
{
    auto* elements = FindSkinElem<MenuBarSkinElem>(bar);
    if (!elements)
        return;
    const auto& look = m_style->Menu;
    const RectF client = bar.GetClientRect();
    SetBox(*elements->background, client, look.BarBackColor);

    const SizeF logoSize = bar.GetLogo() ? bar.GetLogo()->GetSize().As<float>() : SizeF{};
    SetPicture(*elements->logo, bar.GetLogo(),
        {look.BarLogoLeft, (client.height - logoSize.height) / 2, logoSize.width, logoSize.height});
    SetLine(*elements->bottomLine, {client.x, client.Bottom()}, {client.Right(), client.Bottom()}, look.BarLineWidth,
        look.BarLineColor);
}

float GUISkin::MeasureMenuBarItem(const MenuItem& item)
{
    const float labelWidth = MeasureText(m_menuItemFont, item.GetLabel()).width;
    return labelWidth + 2 * m_style->Menu.BarItemMargin;
}

void GUISkin::CreateMenuBarItemSkin(MenuBarItemWidget& widget)
{
    ResetFigure<MenuBarItemSkinElem>(widget);
}

void GUISkin::UpdateMenuBarItemSkin(MenuBarItemWidget& widget)
{
    auto* elements = FindSkinElem<MenuBarItemSkinElem>(widget);
    if (!elements)
        return;
    const auto& look = m_style->Menu;
    const RectF client = widget.GetClientRect();
    SetBox(
        *elements->background, client, look.BarItemBackColor.Get(StateOf(widget, widget.IsOpen())), look.BarItemRound);
    SetCaption(*elements->text, m_menuItemFont, widget.GetText(), look.BarItemTextColor.Get(StateOf(widget)));
    CenterText(*elements->text, client);
}

}

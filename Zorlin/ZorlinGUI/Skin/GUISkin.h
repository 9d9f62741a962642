#pragma once

#include "ZorlinCore/Fonts/Font.h"
#include "ZorlinCore/Graphics/GraphicsPath.h"
#include "ZorlinGUI/Skin/GUIStyle.h"

namespace Zorlin {
class GroupElement;
class RectElement;
}

namespace Zorlin::GUI {

class Button;
class CheckBox;
class Label;
class MenuBar;
class MenuBarItemWidget;
class MenuButton;
class MenuButtonWidget;
class MenuItem;
class MenuSubMenu;
class MenuSubMenuWidget;
class NumInput;
class ProgressBar;
class RadioButton;
class ScrollBar;
class Separator;
class TextBox;
class TextItem;
class Widget;
enum class SelectBoxStyle;
struct CheckState;
struct MenuItemMetrics;
struct ScrollBarParts;
struct SelectBoxLook;
struct SelectItemDrawStatus;
struct SelectItemLayoutStatus;
struct TextBoxSkinParts;

/// Gives the standard controls their look. It does not paint: a Create operation builds a control's figure of drawing
/// elements, and an Update operation sets that figure from the style and the control's state, before every redraw.
/// An Update does nothing for a control whose figure is missing or of another kind.
class GUISkin : public ReferenceCountableObject {
public:
    /// Without a style the skin has no fonts and can draw nothing.
    explicit GUISkin(Ptr<GUIStyle> style);

    const Ptr<GUIStyle>& GetStyle() const { return m_style; }

    const Ptr<const Font>& GetNormalFont() const { return m_normalFont; }
    const Ptr<const Font>& GetSmallFont() const { return m_smallFont; }
    const Ptr<const Font>& GetLargeFont() const { return m_largeFont; }
    const Ptr<const Font>& GetExtra1Font() const { return m_extra1Font; }
    const Ptr<const Font>& GetExtra2Font() const { return m_extra2Font; }
    const Ptr<const Font>& GetExtra3Font() const { return m_extra3Font; }
    const Ptr<const Font>& GetMenuItemFont() const { return m_menuItemFont; }

    /// 0 without a style.
    virtual float GetSecondaryButtonHeight() const;

    /// Makes the fonts anew from the style's font sizes.
    virtual void UpdateFonts();

    // Buttons and labels. The Fit operations give an auto-sized control the size of its text.

    virtual void CreateButtonSkin(Button& button);
    virtual void UpdateButtonSkin(Button& button);
    virtual void FitLabelSize(Label& label);
    virtual void CreateLabelSkin(Label& label);
    virtual void UpdateLabelSkin(Label& label, const GUIColorSet& textColors);
    virtual void FitCheckBoxSize(CheckBox& checkBox);
    virtual void CreateCheckBoxSkin(CheckBox& checkBox);
    virtual void UpdateCheckBoxSkin(CheckBox& checkBox, CheckState check);
    virtual void FitRadioButtonSize(RadioButton& radioButton);
    virtual void CreateRadioButtonSkin(RadioButton& radioButton);
    virtual void UpdateRadioButtonSkin(RadioButton& radioButton, CheckState check);

    // Text entry

    virtual void CreateTextBoxSkin(TextBox& textBox, const TextBoxSkinParts& parts);
    virtual void UpdateTextBoxSkin(TextBox& textBox, const TextBoxSkinParts& parts);
    virtual void UpdateSelectionRect(const Widget& owner, RectElement& rect);
    virtual void CreateNumInputSkin(NumInput& input, const Ptr<GroupElement>& inputArea);
    virtual void UpdateNumInputSkin(NumInput& input);

    // Menus

    virtual void CreateMenuPanelSkin(Widget& panel);
    virtual void UpdateMenuPanelSkin(Widget& panel);
    virtual MenuItemMetrics MeasureMenuButton(const MenuButton& item);
    virtual void CreateMenuButtonSkin(MenuButtonWidget& widget);
    virtual void UpdateMenuButtonSkin(MenuButtonWidget& widget);
    virtual void CreateMenuSeparatorSkin(Widget& widget);
    virtual void UpdateMenuSeparatorSkin(Widget& widget);
    virtual MenuItemMetrics MeasureMenuSubMenu(const MenuSubMenu& item);
    virtual void CreateMenuSubMenuSkin(MenuSubMenuWidget& widget);
    virtual void UpdateMenuSubMenuSkin(MenuSubMenuWidget& widget);
    virtual void CreateMenuBarSkin(MenuBar& bar);
    virtual void UpdateMenuBarSkin(MenuBar& bar);
    virtual float MeasureMenuBarItem(const MenuItem& item);
    virtual void CreateMenuBarItemSkin(MenuBarItemWidget& widget);
    virtual void UpdateMenuBarItemSkin(MenuBarItemWidget& widget);

    // Lists and bars

    virtual void CreateScrollBarSkin(ScrollBar& scrollBar);
    virtual void UpdateScrollBarSkin(ScrollBar& scrollBar, const ScrollBarParts& parts);
    virtual void CreateSelectBoxSkin(Widget& selectBox, GroupElement& boxGroup, GroupElement& markGroup);
    virtual void UpdateSelectBoxSkin(
        Widget& selectBox, GroupElement& markGroup, const SelectItemDrawStatus& status, const SelectBoxLook& look);
    virtual void CreateTextItemSkin(SelectItemLayoutStatus& row);
    virtual void UpdateTextItemSkin(const TextItem& item, SelectBoxStyle boxStyle, const Ptr<const Font>& font,
        const SelectItemLayoutStatus& row, bool drawBackground);
    virtual void CreateProgressBarSkin(ProgressBar& progressBar);
    virtual void UpdateProgressBarSkin(ProgressBar& progressBar, const RectF& filledPart);
    virtual void CreateSeparatorSkin(Separator& separator);
    virtual void UpdateSeparatorSkin(Separator& separator);

    /// Closed figures that fill the rectangle.
    virtual GraphicsPath MakeUpTrianglePath(const RectF& rect) const;
    virtual GraphicsPath MakeDownTrianglePath(const RectF& rect) const;
    virtual GraphicsPath MakeLeftTrianglePath(const RectF& rect) const;
    virtual GraphicsPath MakeRightTrianglePath(const RectF& rect) const;
    virtual GraphicsPath MakeCheckMarkPath(const RectF& rect) const;

protected:
    /// A closed figure through points that are given as fractions of the rectangle.
    static GraphicsPath makePolygon(const RectF& rect, std::initializer_list<Vector2> fractions);

private:
    Ptr<GUIStyle> m_style;
    Ptr<const Font> m_normalFont;
    Ptr<const Font> m_smallFont;
    Ptr<const Font> m_largeFont;
    Ptr<const Font> m_extra1Font;
    Ptr<const Font> m_extra2Font;
    Ptr<const Font> m_extra3Font;
    Ptr<const Font> m_menuItemFont;
};

}

#pragma once

#include "ZorlinCore/Graphics/DrawableBitmap.h"
#include "ZorlinGUI/Controls/ScopedTimer.h"
#include "ZorlinGUI/Skin/GUIStyle.h"
#include "ZorlinGUI/Widgets/ToolTipContainable.h"
#include "ZorlinGUI/Widgets/Widget.h"

namespace Zorlin::GUI {

/// A push button that shows its text or an icon. Listen to Click, which Enter raises too.
class Button : public Widget, public ToolTipContainable {
public:
    /// The first seven show the text in the style group of their name; the last three show the icon.
    enum class Style {
        Primary = 0,
        Secondary = 1,
        Cancel = 2,
        Danger = 3,
        Button4 = 4,
        Button5 = 5,
        Button6 = 6,
        FramedIcon = 7,
        Icon = 8,
        TransparentIcon = 9,
    };

    /// The button starts with the default size of its style.
    explicit Button(Style style = Style::Primary, StringRef text = {});

    /// The values that an untoggled button of that style is drawn from.
    static const GUIStyle::ButtonGroup& GetStyleGroup(const GUIStyle& guiStyle, Style style);

    Event<> ToggledChanged;

    Style GetStyle() const { return m_style; }
    void SetStyle(Style style);
    bool ShowsIcon() const { return m_style >= Style::FramedIcon && m_style <= Style::TransparentIcon; }

    const Ptr<DrawableBitmap>& GetIcon() const { return m_icon; }
    void SetIcon(Ptr<DrawableBitmap> icon);

    /// Only icon buttons look different while toggled. A click does not toggle.
    bool IsToggled() const { return m_toggled; }
    void SetToggled(bool toggled);

    bool IsPressed() const { return m_pressed; }

    /// Adds "IsToggled".
    Property::Value Inspect() const override;

    /// Raises Click without a position or mouse button, and looks pressed for a moment.
    void PerformClick();

    void CreateSkinElements() override;
    void UpdateSkinElements() override;

private:
    void setPressed(bool pressed);

    Style m_style;
    Ptr<DrawableBitmap> m_icon;
    bool m_pressed = false;
    bool m_toggled = false;
    ScopedTimer m_releaseTimer;
};

}

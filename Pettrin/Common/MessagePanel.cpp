#include "Pettrin/Common/MessagePanel.h"

#include "ZorlinCore/Fonts/FontManager.h"
#include "ZorlinCore/Graphics/GroupElement.h"
#include "ZorlinGUI/Skin/CurrentSkin.h"

namespace Quillon {

using namespace Zorlin;

namespace {

constexpr float TitlePoints = 18;
constexpr Vector2 TitleOffset{60, 60};
constexpr Vector2 MessageOffset{60, 140};

}

MessagePanel::MessagePanel(StringRef title, StringRef message, const Color& messageColor)
{
    m_title->SetFont(FontManager::CreateDefaultFont(FontSize(TitlePoints)));
    m_title->SetText(title);
    m_message->SetFont(GUI::CurrentSkin().GetNormalFont());
    m_message->SetText(message);
    m_message->SetFillBrush(messageColor);
}

Property::Value MessagePanel::Inspect() const
{
    Property::Value properties = Widget::Inspect();
    properties["Title"] = m_title->GetText();
    properties["Message"] = m_message->GetText();
    // Where the message lies in the panel, so that one can tell that it stays within.
    m_message->UpdateLayout();
    const RectF area = m_message->GetLayoutRect();
    properties["MessageArea"] = area.Translated(m_message->GetPosition());
    return properties;
}

void MessagePanel::CreateSkinElements()
{
    GetFigure().Add(m_title);
    GetFigure().Add(m_message);
}

void MessagePanel::UpdateSkinElements()
{
    const Vector2 origin = GetClientRect().Position();
    m_title->SetPosition(origin + TitleOffset);
    m_message->SetPosition(origin + MessageOffset);
    // A reason may name a long path, and the message may list many; each line wraps within the margins.
    m_message->SetMaxWidth(GetClientRect().width - 2 * MessageOffset.x);
}

}

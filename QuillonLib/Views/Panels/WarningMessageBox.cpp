/*
 * Draws a caption in a rounded box that becomes more opaque and gets a thicker, orange outline
 * while hovered. Place and SetHovered only store the new state, and UpdateVisual brings it to the
 * elements, so it has to be called after either of them.
 */
#include "QuillonLib/Views/Panels/WarningMessageBox.h"

#include "ZorlinGUI/Skin/CurrentSkin.h"
#include "ZorlinGUI/Skin/Figures.h"

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;

namespace {

constexpr Color DarkOrange{1, 0.549f, 0, 1};
constexpr Color Silver{0.7529f, 0.7529f, 0.7529f, 1};
constexpr float CornerRadius = 8;
constexpr Margin Padding{.top = 6, .right = 12, .bottom = 10, .left = 12};

struct Look {
    float opacity;
    float outlineWidth;
    Color outline;
};

constexpr Look PlainLook{0.6f, 1, Silver};
constexpr Look HoveredLook{0.9f, 2, DarkOrange};

}

WarningMessageBox::WarningMessageBox(StringRef text, std::function<void()> action)
    : m_action(std::move(action))
{
    m_figure->SetName("Warn");
    SetCaption(*m_text, CurrentSkin().GetNormalFont(), text, DarkOrange);
}

// Measures the caption anew and adds the padding: a text of 100 by 20 gives a box of 124 by 36.
void WarningMessageBox::Place(Vector2 position)
{
    const SizeF text = m_text->MeasureText();
    m_rect = {position.x, position.y, text.width + Padding.Horizontal(), text.height + Padding.Vertical()};
}

void WarningMessageBox::UpdateVisual()
{
    const Look& look = m_isHovered ? HoveredLook : PlainLook;
    SetBox(*m_background, m_rect, Color::White().WithAlpha(look.opacity), CornerRadius);
    SetOutline(*m_background, look.outlineWidth, look.outline);
    // Only the left and top padding shift the text; the right and bottom padding are already in
    // the size of the box.
    m_text->SetPosition(m_rect.Position() + Vector2{Padding.left, Padding.top});
}

}

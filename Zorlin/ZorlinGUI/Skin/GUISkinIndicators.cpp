#include "ZorlinGUI/Skin/GUISkin.h"

#include "ZorlinGUI/Controls/ProgressBar.h"
#include "ZorlinGUI/Controls/Separator.h"
#include "ZorlinGUI/Skin/Figures.h"
#include "ZorlinGUI/Skin/SkinElements.h"

namespace Zorlin::GUI {

void GUISkin::CreateProgressBarSkin(ProgressBar& progressBar)
{
    ResetFigure<ProgressBarSkinElem>(progressBar);
}

void GUISkin::UpdateProgressBarSkin(ProgressBar& progressBar, const RectF& filledPart)
{
    auto* elements = FindSkinElem<ProgressBarSkinElem>(progressBar);
    if (!elements)
        return;
    const auto& look = m_style->ProgressBar;
    const auto state = StateOf(progressBar);
    SetBox(*elements->background, progressBar.GetClientRect(), look.BackColor.Get(state), look.Round);
    SetBox(*elements->bar, filledPart, look.BarColor.Get(state), look.Round);
    SetBox(*elements->border, progressBar.GetClientRect(), Color::Transparent(), look.Round);
    SetOutline(*elements->border, look.BorderWidth, look.BorderColor.Get(state));
}

void GUISkin::CreateSeparatorSkin(Separator& separator)
{
    ResetFigure<SeparatorSkinElem>(separator);
}

void GUISkin::UpdateSeparatorSkin(Separator& separator)
{
    auto* elements = FindSkinElem<SeparatorSkinElem>(separator);
    if (!elements)
        return;
    const auto& look = m_style->Separator;
    const auto state = StateOf(separator);
    const RectF client = separator.GetClientRect();
    const auto updateRule = [&](LineElement& line, float start, float end) {
        const float middle = client.Center().y + 0.5f; // On a pixel row instead of between two.
        line.SetVisible(end > start);
        SetLine(line, {start, middle}, {end, middle}, look.LineWidth, look.LineColor.Get(state));
    };

    updateRule(*elements->leadLine, 0, look.LineLength);
    float x = look.LineLength > 0 ? look.LineLength + look.LineGap : 0;

    const RectF iconRect{x, (client.height - look.IconHeight) / 2, look.IconWidth, look.IconHeight};
    SetPicture(*elements->icon, separator.GetIcon(), iconRect, separator.GetIconColor());
    if (separator.GetIcon())
        x += look.IconWidth + look.IconGap;

    SetCaption(*elements->text, m_largeFont, separator.GetText(), look.TextColor.Get(state));
    PlaceText(*elements->text, x, client);
    x += elements->text->GetInkBounds().Right() + look.LineGap;
    updateRule(*elements->trailLine, x, client.Right() - look.TrailLineGap);
}

}

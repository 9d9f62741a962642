/*
 * Draws progress either as a bar filled up to a value or as a block that keeps running through it.
 * The running block reuses the value as its position, which an animation callback advances, and
 * GetFilledPart turns it into the rectangle handed to the skin.
 */
#include "ZorlinGUI/Controls/ProgressBar.h"

#include "ZorlinGUI/Skin/CurrentSkin.h"

namespace Zorlin::GUI {

namespace {

constexpr double BlockStepPerTick = 0.01;

}

ProgressBar::ProgressBar(Style style)
{
    SetBarStyle(style);
    SetSize(CurrentStyle().ProgressBar.DefaultSize);
}

void ProgressBar::SetBarStyle(Style style)
{
    m_style = style;
    // The flag keeps a second animation from being added while one runs, which would double the
    // block's speed. It falls back to false once advanceBlock sees another style.
    if (style == Style::Indeterminate && !std::exchange(m_isAnimating, true))
        AddAnimation([this](std::uint64_t, std::uint64_t) { return m_isAnimating = advanceBlock(); });
    Redraw();
}

void ProgressBar::SetValue(double value)
{
    m_value = value;
    Redraw();
}

bool ProgressBar::advanceBlock()
{
    if (m_style != Style::Indeterminate)
        return false;
    const double next = m_value + BlockStepPerTick;
    SetValue(next > 1 ? 0 : next);
    return true;
}

RectF ProgressBar::GetFilledPart() const
{
    const float width = GetWidth();
    const auto withinBar = [&](float x) { return std::max(0.0f, std::min(x, width)); };
    if (m_style == Style::Determinate)
        return {0, 0, withinBar(static_cast<float>(m_value) * width), GetHeight()};

    // The block starts wholly outside the left edge and ends wholly outside the right one.
    const float blockWidth = CurrentStyle().ProgressBar.BlockWidth;
    // With width 100, block 20 and value 0.1, right is 12 and left is cut from -8 to 0, so 12
    // units show.
    const float right = static_cast<float>(m_value) * (width + blockWidth);
    const float left = withinBar(right - blockWidth);
    return {left, 0, withinBar(right) - left, GetHeight()};
}

void ProgressBar::CreateSkinElements()
{
    CurrentSkin().CreateProgressBarSkin(*this);
}

void ProgressBar::UpdateSkinElements()
{
    CurrentSkin().UpdateProgressBarSkin(*this, GetFilledPart());
}

}

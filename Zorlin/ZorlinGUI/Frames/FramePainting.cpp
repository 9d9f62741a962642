// How a frame's tree and tool tip get into its window.

#include "ZorlinGUI/Frames/Frame.h"
#include "ZorlinGUI/Frames/GUIManager.h"
#include "ZorlinGUI/Frames/ToolTip.h"
#include "ZorlinGUI/Native/WindowGeometry.h"
#include "ZorlinGUI/Skin/GUISkin.h"
#include "ZorlinGUI/Skin/GUIStyle.h"

#include <algorithm>

namespace Zorlin::GUI {

namespace {

// In pixels; covers anti-aliased edges.
constexpr int InvalidationMargin = 2;

}

void Frame::SetBackColor(const Color& color)
{
    m_backColor = color;
    InvalidateRect(GetClientRect());
}

void Frame::OnSkinChanged()
{
    SetBackColor(GUIManager::GetInstance().GetStyle().Window.BackColor);
    SkinElementsRebuilt();
}

void Frame::CreateSkinElements()
{
    m_toolTip->CreateElements(*m_overlay);
}

void Frame::UpdateSkinElements()
{
    if (!m_nativeWindow)
        m_toolTip->SetContent({});
    m_toolTip->UpdateElements(GetClientRect(), GUIManager::GetInstance().GetSkin().GetNormalFont());
    if (m_overlay->NeedsRedraw()) {
        m_overlay->GetBounds({});
        InvalidateRect(RectF::Intersect(m_overlay->GetDirtyRect(), GetClientRect()));
    }
}

void Frame::ShowToolTip(const Ptr<Widget>& widget)
{
    const auto* source = dynamic_cast<const ToolTipContainable*>(widget.Get());
    if (source && !source->toolTipText.IsEmpty()) {
        const RectF anchor = widget->GetClientRect().Translated(widget->GetPositionInFrame());
        m_toolTip->SetContent(ToolTip::Content{source->toolTipText, anchor, source->toolTipPlacement});
        Redraw();
    } else if (m_toolTip->IsVisible()) {
        m_toolTip->SetContent({});
        Redraw();
    }
}

void Frame::InvalidateRect(const RectF& rect)
{
    if (m_nativeWindow && !rect.IsEmpty())
        m_nativeWindow->Invalidate(ToWholePixels(TransformLogicalToPhysical(rect)).Inflated(InvalidationMargin));
}

bool Frame::NeedsPresent() const
{
    return (m_nativeWindow && m_nativeWindow->IsRedrawPending())
        || std::ranges::any_of(m_childFrames, [](const auto& child) { return child->NeedsPresent(); });
}

void Frame::Present()
{
    if (m_nativeWindow)
        m_nativeWindow->Present();
    for (const auto& child : m_childFrames)
        child->Present();
}

void Frame::paint(const PaintEventArg& event)
{
    if (!m_nativeWindow)
        return;
    const Vector2 scale = m_nativeWindow->GetPixelScale();
    const DrawState state{Matrix3x3::Scale(scale.x, scale.y), DefaultDpi * scale.x, DefaultDpi * scale.y};

    Graphics2D& graphics = *event.graphics;
    graphics.Clear(m_backColor);
    const ScopedClip clip(graphics, event.area.As<float>());
    for (const auto& child : GetChildren())
        child->Paint(graphics, state);
    m_overlay->Draw(graphics, state);
}

}

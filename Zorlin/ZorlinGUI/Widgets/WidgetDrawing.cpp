// A widget's figure, its repainting and its animations.

#include "ZorlinCore/Graphics/Graphics2D.h"
#include "ZorlinCore/ScopeGuard.h"
#include "ZorlinCore/Threads/Timer.h"
#include "ZorlinGUI/Widgets/Widget.h"

namespace Zorlin::GUI {

namespace {

// How far a shape's pixels may reach past its clip.
constexpr float Overreach = 1;

}

void Widget::ensureSkinElements(Widget& widget)
{
    if (widget.m_skinElementsCreated)
        return;
    widget.CreateSkinElements();
    widget.m_skinElementsCreated = true;
    widget.Redraw();
}

void Widget::RebuildSkinElements()
{
    CreateSkinElements();
    m_skinElementsCreated = true;
    SkinElementsRebuilt();
    Redraw();
}

void Widget::OnSkinChanged()
{
    SkinChanged();
    Redraw();
}

void Widget::NotifySkinChangedInTree()
{
    OnSkinChanged();
    for (const auto& child : List(m_children))
        child->NotifySkinChangedInTree();
}

void Widget::Redraw()
{
    UpdateSkinElements();
    const bool wasShown = std::exchange(m_shownOnScreen, isVisibleInTree());
    if (!wasShown && !m_shownOnScreen)
        return;

    if (std::exchange(m_geometryChanged, false)) {
        InvalidateRect(RectF::Union(m_lastPaintedRect, getRectInFrame()));
    } else if (m_figure->NeedsRedraw()) {
        measureFigure();
        InvalidateRect(m_figure->GetDirtyRect());
    }
}

void Widget::InvalidateRect(const RectF& rect)
{
    if (m_parent)
        m_parent->InvalidateRect(RectF::Intersect(rect, RectF::Union(m_lastPaintedRect, getRectInFrame())));
}

void Widget::Paint(Graphics2D& graphics, const DrawState& state)
{
    if (!IsVisible()) {
        m_lastPaintedRect = {};
        return;
    }
    const RectF deviceRect = Matrix3x3::TransformRect(state.transform, m_bounds);
    if (RectF::Intersect(deviceRect.Inflated(Overreach), graphics.GetClipRect()).IsEmpty())
        return;

    // Drawing records the measured bounds as those on screen, which the next change will have to repaint.
    const RectF rectInFrame = getRectInFrame();
    if (rectInFrame != m_lastPaintedRect || m_figure->NeedsRedraw())
        measureFigure();

    const DrawState ownState = state.Nested(Matrix3x3::Translation(m_bounds.Position()));
    const ScopedClip clip(graphics, RectF::FromSize(m_bounds.Size()), ownState.transform);
    m_figure->Draw(graphics, ownState);
    for (const auto& child : m_children)
        child->Paint(graphics, ownState);
    m_lastPaintedRect = rectInFrame;
}

RectF Widget::getRectInFrame() const
{
    return GetClientRect().Translated(GetPositionInFrame());
}

bool Widget::isVisibleInTree() const
{
    return IsVisible() && (!m_parent || m_parent->isVisibleInTree());
}

void Widget::measureFigure()
{
    m_figure->GetBounds({Matrix3x3::Translation(GetPositionInFrame())});
}

std::int64_t Widget::AddAnimation(Animation animation)
{
    m_animations[m_nextAnimationId] = {Timer::GetMilliseconds(), std::move(animation)};
    return m_nextAnimationId++;
}

void Widget::UpdateAnimations(std::uint64_t nowMs)
{
    // Animations that are added during the pass wait for the next one.
    const std::int64_t firstNewId = m_nextAnimationId;
    for (auto next = m_animations.begin(); next != m_animations.end() && next->first < firstNewId;) {
        // One that throws ends too, or it would keep those after it from ever running.
        bool goesOn = false;
        const ScopeGuard advance([&] { next = goesOn ? std::next(next) : m_animations.erase(next); });
        const auto& [startMs, tick] = next->second;
        goesOn = tick(startMs, std::max(startMs, nowMs));
    }
    // By index, because an animation may change the list.
    for (std::size_t index = 0; index < m_children.size(); ++index)
        Ptr(m_children[index])->UpdateAnimations(nowMs);
}

}

// A widget's figure, its repainting and its animations.

#include "ZorlinCore/Graphics/Graphics2D.h"
#include "ZorlinCore/ScopeGuard.h"
#include "ZorlinCore/Threads/Timer.h"
#include "ZorlinGUI/Frames/AnimationClock.h"
#include "ZorlinGUI/Widgets/Widget.h"

#include <algorithm>

namespace Zorlin::GUI {

namespace {

// In pixels: how far a shape may reach past its clip, and the clip past its last whole pixel.
constexpr float Overreach = 2;

// Widgets are only ever scaled and moved.
RectF toLocal(const RectF& deviceRect, const Matrix3x3& transform)
{
    const Vector2 origin = deviceRect.Position() - transform.GetTranslation();
    const Vector2 scale = transform.TransformPoint({1, 1}) - transform.GetTranslation();
    return {origin.x / scale.x, origin.y / scale.y, deviceRect.width / scale.x, deviceRect.height / scale.y};
}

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

    // Drawing records the measured bounds as those on screen, which the next change will have to repaint.
    const RectF rectInFrame = getRectInFrame();
    if (rectInFrame != m_lastPaintedRect || m_figure->NeedsRedraw())
        measureFigure();

    const DrawState ownState = state.Nested(Matrix3x3::Translation(m_bounds.Position()));
    const ScopedClip clip(graphics, RectF::FromSize(m_bounds.Size()), ownState.transform);
    m_figure->Draw(graphics, ownState);
    const RectF area = toLocal(graphics.GetClipRect().Inflated(Overreach), ownState.transform);
    for (const auto& child : m_children) {
        if (!RectF::Intersect(child->m_bounds, area).IsEmpty())
            child->Paint(graphics, ownState);
    }
    m_lastPaintedRect = rectInFrame;
    // It may have appeared with an ancestor or its window, without a Redraw of its own.
    m_shownOnScreen = true;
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
    markAnimated();
    return m_nextAnimationId++;
}

void Widget::markAnimated()
{
    for (Widget* widget = this; widget; widget = widget->m_parent)
        widget->m_isAnimatedInTree = true;
    AnimationClock::RequestUpdate();
}

void Widget::UpdateAnimations(std::uint64_t nowMs)
{
    if (!m_isAnimatedInTree)
        return;
    AnimationClock::RequestUpdate();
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
    m_isAnimatedInTree = !m_animations.empty()
        || std::ranges::any_of(m_children, [](const auto& child) { return child->m_isAnimatedInTree; });
}

}

/*
 * Keeps the child list, the change flags and the remembered bounds that let a caller repaint only
 * what changed. Setters and list edits raise flags; acceptChanges, which a concrete Draw calls,
 * lowers them and turns the current bounds into the previous ones. GetBounds has to run before
 * GetDirtyRect, because the dirty area is read from stored bounds and not measured again. Children
 * are held by counted pointers, while the link back to the parent is a bare pointer that is
 * cleared here.
 */
#include "ZorlinCore/Graphics/GraphicsElement.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"

#include <algorithm>
#include <utility>

namespace Zorlin {

namespace {

// GetBounds also stores the result in each element, and GetDirtyRect reads it later, so a measure
// that skipped a child would leave that child with stale bounds.
RectF uniteWith(const std::vector<Ptr<GraphicsElement>>& elements, RectF bounds, const DrawState& state)
{
    for (const auto& element : elements)
        bounds = RectF::Union(bounds, element->GetBounds(state));
    return bounds;
}

}

GraphicsElement::~GraphicsElement()
{
    for (const auto& child : m_children) {
        // Insert checks only its own list, so an element can sit under several parents; m_parent
        // names the latest one, and only that one may clear it.
        if (child->m_parent == this)
            child->m_parent = nullptr;
    }
}

bool GraphicsElement::Insert(std::int64_t index, Ptr<GraphicsElement> element)
{
    if (!element)
        ZORLIN_THROW(InvalidArgumentException("element is null"));
    if (std::ranges::find(m_children, element) != m_children.end())
        ZORLIN_THROW(InvalidArgumentException("element is already added"));
    if (index < 0 || index > std::ssize(m_children))
        throw OutOfRangeException("index out of range");

    m_children.insert(m_children.begin() + index, element);
    element->m_parent = this;
    element->markChanged();
    markChanged();
    return true;
}

bool GraphicsElement::Add(Ptr<GraphicsElement> element)
{
    return Insert(std::ssize(m_children), std::move(element));
}

bool GraphicsElement::Remove(Ptr<GraphicsElement> element)
{
    if (!element)
        ZORLIN_THROW(InvalidArgumentException("element is null"));
    const auto found = std::ranges::find(m_children, element);
    if (found == m_children.end()) {
        ZORLIN_WARNING("対象のオブジェクトが含まれていません");
        return false;
    }
    return RemoveAt(found - m_children.begin());
}

bool GraphicsElement::RemoveAt(std::int64_t index)
{
    if (index < 0 || index >= std::ssize(m_children))
        throw OutOfRangeException("index is out of range");
    // detach receives its own counted pointer, so the child outlives the erase below.
    detach(m_children[index]);
    m_children.erase(m_children.begin() + index);
    markChanged();
    return true;
}

void GraphicsElement::Clear()
{
    for (auto& child : std::exchange(m_children, {}))
        detach(std::move(child));
    markChanged();
}

void GraphicsElement::detach(Ptr<GraphicsElement> child)
{
    if (child->m_parent == this)
        child->m_parent = nullptr;
    child->markChanged();
    m_removed.push_back(std::move(child));
}

void GraphicsElement::SetFillBrush(const Brush& brush)
{
    // The flag is or-ed so that a later call cannot lower it: black to red and back to black
    // before a draw still counts as changed.
    m_paintChanged |= std::exchange(m_fillBrush, brush) != brush;
}

void GraphicsElement::SetStrokeBrush(const Brush& brush)
{
    m_paintChanged |= std::exchange(m_strokeBrush, brush) != brush;
}

void GraphicsElement::SetStrokeStyle(const StrokeStyle& style)
{
    m_strokeChanged |= std::exchange(m_strokeStyle, style) != style;
}

bool GraphicsElement::isOutdated() const
{
    // Hiding an element still counts, because m_wasVisible stays set until the next commit and the
    // old area must be repainted.
    return (m_visible || m_wasVisible) && (hasAnyChange() || HasPendingUpdate());
}

bool GraphicsElement::NeedsRedraw() const
{
    if (!m_visible && !m_wasVisible)
        return false;
    return isOutdated() || std::ranges::any_of(m_children, [](const auto& child) { return child->NeedsRedraw(); });
}

RectF GraphicsElement::GetBounds(const DrawState& state)
{
    m_currentBounds = m_visible ? measure(state) : RectF{};
    return m_currentBounds;
}

RectF GraphicsElement::GetDirtyRect() const
{
    // Both places are needed: after a move from x 0..10 to x 20..30 the result spans 0..30, which
    // erases the old image and paints the new one.
    if (isOutdated())
        return RectF::Union(m_currentBounds, m_previousBounds);

    RectF dirty;
    for (const auto& child : m_children)
        dirty = RectF::Union(dirty, child->GetDirtyRect());
    return dirty;
}

// Leaves the change flags alone, so a child that its parent commits but does not draw keeps them
// until its own Draw.
void GraphicsElement::CommitDraw()
{
    m_wasVisible = m_visible;
    if (!m_visible)
        m_currentBounds = {};
    m_previousBounds = m_currentBounds;
    m_removed.clear();
    for (const auto& child : m_children)
        child->CommitDraw();
}

void GraphicsElement::acceptChanges()
{
    m_changed = m_paintChanged = m_strokeChanged = false;
    CommitDraw();
}

RectF GraphicsElement::outlinedBounds(const RectF& shape, const Matrix3x3& transform) const
{
    // Inflating before transforming scales the outline too: an outset of 2 under a scale of 3 adds
    // 6 device pixels.
    return Matrix3x3::TransformRect(transform, shape.Inflated(m_strokeStyle.GetOutset()));
}

RectF GraphicsElement::uniteWithChildren(RectF bounds, const DrawState& state)
{
    return uniteWith(m_children, bounds, state);
}

RectF GraphicsElement::uniteWithRemovedChildren(RectF bounds, const DrawState& state)
{
    return uniteWith(m_removed, bounds, state);
}

void GraphicsElement::drawChildren(Graphics2D& graphics, const DrawState& state)
{
    for (const auto& child : m_children)
        child->Draw(graphics, state);
}

}

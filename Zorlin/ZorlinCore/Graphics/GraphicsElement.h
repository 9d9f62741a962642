#pragma once

#include "ZorlinCore/Graphics/Brush.h"
#include "ZorlinCore/Graphics/DrawState.h"
#include "ZorlinCore/Graphics/StrokeStyle.h"
#include "ZorlinCore/Ptr.h"
#include "ZorlinCore/Text/String.h"

#include <cstdint>
#include <vector>

namespace Zorlin {

class Graphics2D;

/// A node of a retained drawing tree. Setters raise change flags when the value differs, and Draw lowers them.
/// To repaint only what changed, ask NeedsRedraw, then GetBounds, then GetDirtyRect, and Draw within that area.
/// GUI thread only.
class GraphicsElement : public ReferenceCountableObject {
public:
    GraphicsElement() = default;
    ~GraphicsElement() override;
    GraphicsElement(const GraphicsElement&) = delete;
    GraphicsElement& operator=(const GraphicsElement&) = delete;

    /// Later children paint over earlier ones. A null element or a present child throws InvalidArgumentException.
    virtual bool Insert(std::int64_t index, Ptr<GraphicsElement> element);
    virtual bool Add(Ptr<GraphicsElement> element);
    /// False, with a warning, when the element is not a child.
    virtual bool Remove(Ptr<GraphicsElement> element);
    virtual bool RemoveAt(std::int64_t index);
    virtual void Clear();

    /// Makes an element, names it and adds it as the last child.
    template <typename Element>
    Ptr<Element> AddNew(String name = {})
    {
        auto element = MakePtr<Element>();
        element->SetName(std::move(name));
        Add(element);
        return element;
    }

    const std::vector<Ptr<GraphicsElement>>& GetChildren() const { return m_children; }
    GraphicsElement* GetParent() const { return m_parent; }

    const String& GetName() const { return m_name; }
    void SetName(String name) { m_name = std::move(name); }

    bool IsVisible() const { return m_visible; }
    void SetVisible(bool visible) { change(m_visible, visible); }

    /// Opaque black at first. A Color converts to a Brush.
    const Brush& GetFillBrush() const { return m_fillBrush; }
    void SetFillBrush(const Brush& brush);

    const Brush& GetStrokeBrush() const { return m_strokeBrush; }
    void SetStrokeBrush(const Brush& brush);

    /// No outline at first.
    const StrokeStyle& GetStrokeStyle() const { return m_strokeStyle; }
    void SetStrokeStyle(const StrokeStyle& style);
    void SetStrokeWidth(float width) { SetStrokeStyle({width, m_strokeStyle.alignment}); }

    /// Since the last draw: geometry, visibility, content or children; a brush; the outline style.
    bool IsChanged() const { return m_changed; }
    bool IsPaintChanged() const { return m_paintChanged; }
    bool IsStrokeChanged() const { return m_strokeChanged; }

    /// Whether the element or a descendant would look different from its last draw.
    bool NeedsRedraw() const;

    /// Measures the device area of the element and its children, and remembers it for GetDirtyRect.
    RectF GetBounds(const DrawState& state);
    const RectF& GetCurrentBounds() const { return m_currentBounds; }
    const RectF& GetPreviousBounds() const { return m_previousBounds; }

    /// Where changed elements were at the last draw and where GetBounds last found them.
    virtual RectF GetDirtyRect() const;

    virtual void Draw(Graphics2D& graphics, const DrawState& state) = 0;

    /// For kinds whose content can change without a setter being called.
    virtual bool HasPendingUpdate() const { return false; }

    /// Records, for the whole subtree, that the present state is now on screen.
    void CommitDraw();

protected:
    /// The bounds of a visible element, children included.
    virtual RectF measure(const DrawState& state) = 0;

    /// Stores a value that differs and marks the element changed. Returns whether it differed.
    template <typename T>
    bool change(T& field, const T& value)
    {
        if (field == value)
            return false;
        field = value;
        markChanged();
        return true;
    }

    void markChanged() { m_changed = true; }
    bool hasAnyChange() const { return m_changed || m_paintChanged || m_strokeChanged; }

    /// Lowers the change flags and commits.
    void acceptChanges();

    /// `shape` with its outline, in device space.
    RectF outlinedBounds(const RectF& shape, const Matrix3x3& transform) const;
    RectF uniteWithChildren(RectF bounds, const DrawState& state);
    RectF uniteWithRemovedChildren(RectF bounds, const DrawState& state);
    void drawChildren(Graphics2D& graphics, const DrawState& state);

private:
    void detach(Ptr<GraphicsElement> child);
    bool isOutdated() const;

    bool m_changed = false;
    bool m_paintChanged = false;
    bool m_strokeChanged = true;
    bool m_visible = true;
    bool m_wasVisible = false;
    RectF m_previousBounds;
    RectF m_currentBounds;
    String m_name;
    Brush m_fillBrush;
    StrokeStyle m_strokeStyle;
    Brush m_strokeBrush;
    GraphicsElement* m_parent = nullptr;
    std::vector<Ptr<GraphicsElement>> m_children;
    /// Kept until the next draw, so that the area they covered is repainted.
    std::vector<Ptr<GraphicsElement>> m_removed;
};

}

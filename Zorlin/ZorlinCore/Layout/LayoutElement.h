#pragma once

#include "ZorlinCore/Graphics/Margin.h"
#include "ZorlinCore/Graphics/Rectangle.h"
#include "ZorlinCore/Ptr.h"

#include <memory>
#include <vector>

namespace Zorlin {

namespace LayoutAlgorithms {
struct TableCellAttribute;
}

/// A node of the layout tree. Its algorithm, a FreeLayout at first, decides how large it wants to be and where its
/// children go. The owner of a root sets its bounds and calls Layout. GUI thread only.
class LayoutElement : public ReferenceCountableObject {
public:
    /// The requested width of an element that takes all the width that it is offered.
    static constexpr float FillWidth = -1;

    class Algorithm {
    public:
        virtual ~Algorithm() = default;
        virtual float GetRequestedWidth(const LayoutElement* element) const = 0;
        virtual float GetPreferredWidth(const LayoutElement* element) const = 0;
        virtual float GetPreferredHeight(const LayoutElement* element, float width) const = 0;
        virtual void Layout(LayoutElement* element) = 0;
    };

    /// A setting that a child carries for its parent's algorithm.
    class Attribute {
    public:
        virtual ~Attribute() = default;
    };

    LayoutElement();
    ~LayoutElement() override;

    /// The children in order, for measuring as for laying out.
    virtual std::vector<LayoutElement*> GetLayoutChildren() const = 0;
    virtual bool IsVisible() const = 0;
    virtual void SetVisible(bool visible) = 0;

    /// Relative to the parent's top-left corner.
    virtual void SetBounds(const RectF& bounds) = 0;
    virtual RectF GetBounds() const = 0;

    /// The width that the element wants at most; 0 or less asks for all there is.
    virtual float GetRequestedWidth() const;
    /// The width that it needs at least.
    virtual float GetPreferredWidth() const;
    virtual float GetPreferredHeight(float width) const;
    virtual void Layout();

    Algorithm* GetAlgorithm() const { return m_algorithm.get(); }
    void SetAlgorithm(std::unique_ptr<Algorithm> algorithm) { m_algorithm = std::move(algorithm); }

    /// Null throws InvalidArgumentException.
    void AddAttribute(std::unique_ptr<Attribute> attribute);
    /// The first one, or null.
    LayoutAlgorithms::TableCellAttribute* FindTableCellAttribute() const;

    /// The space between the element's edge and its children.
    const Margin& GetInnerMargin() const { return m_innerMargin; }
    void SetInnerMargin(const Margin& margin) { m_innerMargin = margin; }

    float GetMinimumWidth() const { return m_minimumWidth; }
    void SetMinimumWidth(float width) { m_minimumWidth = width; }

private:
    std::unique_ptr<Algorithm> m_algorithm;
    std::vector<std::unique_ptr<Attribute>> m_attributes;
    Margin m_innerMargin;
    float m_minimumWidth = 0;
};

}

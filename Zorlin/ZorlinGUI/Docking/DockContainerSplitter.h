#pragma once

#include "ZorlinCore/Graphics/ElementCache.h"
#include "ZorlinGUI/Docking/DockContainer.h"

#include <optional>

namespace Zorlin::GUI {

/// Divides its length among its children, with a bar to drag between each two. A child's level is where it starts, as
/// a fraction of the length that the bars leave. An index without a child throws OutOfRangeException.
class DockContainerSplitter : public DockContainer {
public:
    static constexpr int NoIndex = -1;

    /// `horizontal` describes the bars: true stacks rows, false puts columns side by side.
    explicit DockContainerSplitter(bool horizontal);

    bool IsHorizontal() const { return m_horizontal; }

    /// The new child takes the first half of the child that it displaces, or the second half of the last one.
    /// Throws InvalidArgumentException for null, and for a container that is a child already.
    bool InsertContainer(int index, Ptr<DockContainer> container);
    bool RemoveContainer(int index);
    const Ptr<DockContainer>& GetContainer(int index) const;

    /// NoIndex when it is not a child.
    int IndexOf(const DockContainer* container) const { return m_children.IndexOf(container); }

    float GetLevel(int index) const;
    bool SetLevel(int index, float level);

    /// Whether the levels after the first never fall, and stay between 0 and 1.
    static bool AreValidLevels(const List<float>& levels);

    /// Unless `keepLevels` is set, rows first get the height that they request and fixed-size columns keep their
    /// width, except for the two beside the level at `changedIndex`, and as far as the other columns' minimums leave
    /// room. The others share the rest in proportion.
    void UpdateLayout(int changedIndex = NoIndex, bool keepLevels = false);

    /// The bar in front of that child; empty for the first.
    RectF GetBarRect(int index) const;
    int HitTestBar(Vector2 point) const;

    List<Ptr<DockContainer>> GetChildContainers() const override { return m_children; }
    String GetContainerId() const override;
    Property::Value Save() const override;
    void LoadState(const Property::Value& node) override;
    void OnChildLayoutChanged() override { UpdateLayout(); }
    void UpdateSkinElements() override;

private:
    /// One for each child; empty for one that shares what the others leave.
    using FixedLengths = std::vector<std::optional<float>>;

    float along(Vector2 point) const { return m_horizontal ? point.y : point.x; }
    float length() const { return m_horizontal ? GetHeight() : GetWidth(); }
    float availableLength() const;
    float levelAfter(int index) const;
    float extentOf(int index) const { return levelAfter(index) - m_levels[index]; }
    void requireChild(int index) const;

    std::optional<float> fixedLengthOf(int index, int changedIndex) const;
    /// Fixed-size columns give up length, each in proportion to its own, until the others have room for their minimums.
    void makeRoomForMinimums(FixedLengths& fixedLengths) const;
    void redistribute(const FixedLengths& fixedLengths);
    RectF section(float start, float extent) const;
    void placeChildren();

    void addPointerHandlers();
    void hoverBar(int index);
    void dragBar(Vector2 point);

    bool m_horizontal;
    List<Ptr<DockContainer>> m_children;
    List<float> m_levels; ///< One for each child.
    /// Holds the bars. It stays the last child, because what a container clips reaches one pixel into the next bar.
    Ptr<Widget> m_barLayer;
    GroupElement::ElementCache<RectElement> m_bars;
    int m_hoveredBar = NoIndex;
    int m_draggedBar = NoIndex;
    float m_grabOffset = 0; ///< From the dragged bar's centre to the pointer.
};

}

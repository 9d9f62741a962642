/*
 * Lays children out in rows or columns from one list of starting fractions, m_levels, that runs
 * parallel to m_children. Inserting, removing, resizing and dragging go through UpdateLayout,
 * which works out fixed lengths, redistributes the fractions if needed and then places the
 * children. Bar positions are not stored: they are read back from the children's bounds, so hit
 * tests, dragging and drawing depend on the children having been placed first.
 */
#include "ZorlinGUI/Docking/DockContainerSplitter.h"

#include "ZorlinGUI/Controls/MouseButtons.h"
#include "ZorlinGUI/Skin/CurrentSkin.h"
#include "ZorlinGUI/Skin/Figures.h"

namespace Zorlin::GUI {

using Property::Value;

namespace {

/// Only draws: the pointer goes to whatever lies below.
class Overlay : public Widget {
public:
    bool HitTest(Vector2) const override { return false; }
};

}

DockContainerSplitter::DockContainerSplitter(bool horizontal)
    : m_horizontal(horizontal)
    , m_barLayer(AddNewChild<Overlay>({}))
    , m_bars(&m_barLayer->GetFigure())
{
    SizeChanged += [this] { UpdateLayout(); };
    addPointerHandlers();
}

void DockContainerSplitter::requireChild(int index) const
{
    if (!m_children.IsValidIndex(index))
        ZORLIN_THROW(OutOfRangeException("index is out of range"));
}

bool DockContainerSplitter::InsertContainer(int index, Ptr<DockContainer> container)
{
    if (!container)
        ZORLIN_THROW(InvalidArgumentException("container is null"));
    if (m_children.Contains(container))
        ZORLIN_THROW(InvalidArgumentException("container is already added"));
    if (index != m_children.Count())
        requireChild(index);

    AddChild(container);
    RemoveChild(m_barLayer);
    AddChild(m_barLayer);
    if (m_levels.IsEmpty()) {
        m_levels.Add(0);
    } else {
        // The new level goes in after the one that is halved, whichever child is new. With levels
        // 0 and 0.5, index 0 halves the first extent and gives 0, 0.25, 0.5; index 2 is past the
        // end, so the last extent is halved and gives 0, 0.5, 0.75.
        const int halved = std::min(index, m_levels.Count() - 1);
        m_levels.Insert(halved + 1, m_levels[halved] + extentOf(halved) / 2);
    }
    m_children.Insert(index, std::move(container));
    UpdateLayout();
    return true;
}

bool DockContainerSplitter::RemoveContainer(int index)
{
    RemoveChild(GetContainer(index));
    m_children.RemoveAt(index);
    // The child before takes over the freed share. When the first child goes, the next level is
    // left above 0: 0, 0.4, 0.7 becomes 0.4, 0.7, and UpdateLayout stretches that to 0, 0.5 if no
    // child has a fixed length.
    m_levels.RemoveAt(index);
    // Bars are numbered by child index, and those indices have just shifted.
    m_hoveredBar = m_draggedBar = NoIndex;
    UpdateLayout();
    return true;
}

const Ptr<DockContainer>& DockContainerSplitter::GetContainer(int index) const
{
    requireChild(index);
    return m_children[index];
}

float DockContainerSplitter::GetLevel(int index) const
{
    requireChild(index);
    return m_levels[index];
}

bool DockContainerSplitter::SetLevel(int index, float level)
{
    requireChild(index);
    // Infinity and NaN leave the level as it was. The clamp knows nothing of the neighbouring
    // levels, so keeping the order is up to the caller, as dragBar does by interpolating between
    // them.
    if (std::isfinite(level))
        m_levels[index] = std::clamp(level, 0.0f, 1.0f);
    UpdateLayout(index);
    return true;
}

bool DockContainerSplitter::AreValidLevels(const List<float>& levels)
{
    const auto isFraction = [](float level) { return level >= 0 && level <= 1; };
    // The test for an empty list has to come first, as begin() + 1 needs an element. The first
    // level may exceed the second, so 0.5, 0.2, 0.6 passes, while NaN fails isFraction.
    return levels.IsEmpty()
        || (std::ranges::all_of(levels, isFraction) && std::is_sorted(levels.begin() + 1, levels.end()));
}

float DockContainerSplitter::availableLength() const
{
    return length() - static_cast<float>(std::max(m_children.Count() - 1, 0)) * CurrentStyle().Dock.SplitterWidth;
}

float DockContainerSplitter::levelAfter(int index) const
{
    return index + 1 < m_levels.Count() ? m_levels[index + 1] : 1;
}

void DockContainerSplitter::UpdateLayout(int changedIndex, bool keepLevels)
{
    // Without any length to share, the levels are left alone, which also keeps redistribute from
    // dividing by zero.
    if (!keepLevels && availableLength() > 0) {
        FixedLengths fixedLengths;
        for (int index = 0; index < m_children.Count(); ++index)
            fixedLengths.push_back(fixedLengthOf(index, changedIndex));
        if (!m_horizontal)
            makeRoomForMinimums(fixedLengths);
        // Levels that need no change stay exactly as they are, to the last bit.
        const bool startsLate = !m_levels.IsEmpty() && m_levels.front() != 0;
        if (startsLate || std::ranges::any_of(fixedLengths, &std::optional<float>::has_value))
            redistribute(fixedLengths);
    }
    placeChildren();
    Redraw();
}

std::optional<float> DockContainerSplitter::fixedLengthOf(int index, int changedIndex) const
{
    const DockContainer& child = *m_children[index];
    if (m_horizontal) {
        const float height = child.GetRequestedSize().height;
        return height >= 0 ? std::optional(height) : std::nullopt;
    }
    if (!child.IsFixedSize())
        return std::nullopt;
    // Beside a moved level the width must come from the new fractions, because the child's present
    // width would undo the move. With changedIndex 2, that means children 1 and 2; NoIndex is -1
    // and matches no child.
    const bool isBesideChange = index == changedIndex || index == changedIndex - 1;
    const float width = isBesideChange ? extentOf(index) * availableLength() : child.GetWidth();
    return std::max({child.GetMinimumSize(), width, 0.0f});
}

void DockContainerSplitter::makeRoomForMinimums(FixedLengths& fixedLengths) const
{
    float fixed = 0;
    float needed = 0;
    for (int index = 0; index < m_children.Count(); ++index) {
        fixed += fixedLengths[index].value_or(0);
        needed += fixedLengths[index].value_or(std::max(m_children[index]->GetMinimumSize(), 0.0f));
    }
    const float excess = needed - availableLength();
    if (excess <= 0 || fixed <= 0)
        return;
    // With 300 available, a fixed 200 and a flexible minimum of 150, the excess is 50, so the
    // share is 0.75 and the fixed column shrinks to 150. An excess beyond the fixed sum shrinks
    // the fixed columns to 0.
    const float share = std::max(1 - excess / fixed, 0.0f);
    for (auto& length : fixedLengths) {
        if (length)
            *length *= share;
    }
}

void DockContainerSplitter::redistribute(const FixedLengths& fixedLengths)
{
    const float totalLength = availableLength();
    float rest = 1;
    float flexibleSum = 0;
    float flexibleCount = 0;
    for (int index = 0; index < m_levels.Count(); ++index) {
        if (fixedLengths[index]) {
            rest -= *fixedLengths[index] / totalLength;
        } else {
            flexibleSum += extentOf(index);
            ++flexibleCount;
        }
    }
    if (rest <= 0)
        return;

    // A new list is filled because extentOf still reads the old levels. Take 400 available, levels
    // 0, 0.5, 0.8 and a first child fixed at 100: rest is 0.75, the others split it 0.3 to 0.2,
    // and the levels become 0, 0.25, 0.7.
    List<float> levels;
    float level = 0;
    for (int index = 0; index < m_levels.Count(); ++index) {
        levels.Add(std::clamp(level, 0.0f, 1.0f));
        if (fixedLengths[index])
            level += *fixedLengths[index] / totalLength;
        else // Children that have all been dragged shut have no proportions left.
            level += rest * (flexibleSum > 0 ? extentOf(index) / flexibleSum : 1 / flexibleCount);
    }
    m_levels = std::move(levels);
}

void DockContainerSplitter::placeChildren()
{
    float start = 0;
    for (int index = 0; index < m_children.Count(); ++index) {
        const float extent = std::max(extentOf(index), 0.0f) * std::max(availableLength(), 0.0f);
        m_children[index]->SetBounds(section(start, extent));
        start += extent + CurrentStyle().Dock.SplitterWidth;
    }
}

RectF DockContainerSplitter::section(float start, float extent) const
{
    return m_horizontal ? RectF{0, start, GetWidth(), extent} : RectF{start, 0, extent, GetHeight()};
}

RectF DockContainerSplitter::GetBarRect(int index) const
{
    // NoIndex lands here too, so a press that hits no bar can still compute its grab offset.
    if (index <= 0 || index >= m_children.Count())
        return {};
    const RectF before = m_children[index - 1]->GetBounds();
    return section(along({before.Right(), before.Bottom()}), CurrentStyle().Dock.SplitterWidth);
}

int DockContainerSplitter::HitTestBar(Vector2 point) const
{
    for (int index = 1; index < m_children.Count(); ++index) {
        if (GetBarRect(index).Contains(point))
            return index;
    }
    return NoIndex;
}

void DockContainerSplitter::addPointerHandlers()
{
    MouseDown += [this](const MouseEventArg& event) {
        m_draggedBar = HitTestBar(event.Position());
        m_grabOffset = along(event.Position() - GetBarRect(m_draggedBar).Center());
        Redraw();
    };
    MouseMove += [this](const MouseEventArg& event) {
        // A button let go without a MouseUp reaching this widget would otherwise leave the bar
        // stuck to the pointer.
        if (!IsAnyButtonDown(event))
            m_draggedBar = NoIndex;
        if (m_draggedBar == NoIndex)
            hoverBar(HitTestBar(event.Position()));
        else
            dragBar(event.Position());
    };
    MouseUp += [this](const MouseEventArg& event) {
        if (m_draggedBar != NoIndex)
            dragBar(event.Position());
        m_draggedBar = NoIndex;
        Redraw();
    };
    MouseLeave += [this] { m_hoveredBar = NoIndex; };
}

void DockContainerSplitter::hoverBar(int index)
{
    using enum MouseCursor::Kind;
    const auto resizeCursor = m_horizontal ? SizeNS : SizeWE;
    m_hoveredBar = index;
    SetCursor(MouseCursor::GetSystemCursor(index == NoIndex ? Arrow : resizeCursor));
    Redraw();
}

void DockContainerSplitter::dragBar(Vector2 point)
{
    // The bar's centre can go from where it touches the previous bar to where it touches the next.
    const int index = m_draggedBar;
    const float halfBar = CurrentStyle().Dock.SplitterWidth / 2;
    const RectF after = m_children[index]->GetBounds();
    const float low = along(m_children[index - 1]->GetPosition()) + halfBar;
    const float high = along({after.Right(), after.Bottom()}) - halfBar;
    if (high <= low)
        return;
    // The travel equals the extents of the two children beside the bar, so the fraction maps
    // straight onto the levels around it: between 0.2 and 0.6, a bar halfway gets 0.4. The clamp
    // keeps the new level between those two, so the order holds.
    const float fraction = std::clamp((along(point) - m_grabOffset - low) / (high - low), 0.0f, 1.0f);
    SetLevel(index, std::lerp(m_levels[index - 1], levelAfter(index), fraction));
}

String DockContainerSplitter::GetContainerId() const
{
    return "splitter" + joinIds(m_children);
}

Value DockContainerSplitter::Save() const
{
    return Value::CreateObject({{"type", "splitter"}, {"id", GetContainerId()}, {"children", saveAll(m_children)},
        {"levels", m_levels}, {"horizontal", m_horizontal}});
}

void DockContainerSplitter::LoadState(const Value& node)
{
    if (!node.IsObject() || node["type"].AsString() != "splitter")
        return;
    if (const Value& saved = node["levels"]; saved.IsArray() && saved.Size() == m_levels.size()) {
        List<float> levels;
        for (const Value& level : saved.AsArray())
            levels.Add(level.ToFloat());
        if (AreValidLevels(levels))
            m_levels = std::move(levels);
    }
    UpdateLayout(NoIndex, true);
}

void DockContainerSplitter::UpdateSkinElements()
{
    const GUIColorSet& colors = CurrentStyle().Dock.SplitterFillColor;
    // Hiding everything first means that bars left from a time with more children do not linger.
    // Slot 0 belongs to bar 1, as the first child has no bar.
    m_bars.HideAll();
    for (int index = 1; index < m_children.Count(); ++index) {
        SetBox(m_bars.Use(index - 1), GetBarRect(index),
            colors.Get({.enabled = IsEnable(), .hovered = index == m_hoveredBar, .pressed = index == m_draggedBar}));
    }
    m_bars.ApplyVisibility();
    m_barLayer->SetSize(GetSize());
    m_barLayer->Redraw();
}

}

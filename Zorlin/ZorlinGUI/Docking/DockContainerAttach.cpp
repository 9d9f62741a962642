#include "ZorlinGUI/Docking/DockContainerAttach.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"

#include <ranges>

namespace Zorlin::GUI {

using Property::Value;

namespace {

constexpr const char* ZM_AlreadyAdded = "既に追加されています";
constexpr float FallbackLength = 32;

}

DockContainerAttach::DockContainerAttach(bool topBottom)
    : m_topBottom(topBottom)
{
    SizeChanged += [this] { UpdateLayout(); };
}

void DockContainerAttach::SetMainContainer(Ptr<DockContainer> container)
{
    if (container != m_main) {
        if (container)
            AddChild(container);
        if (m_main)
            RemoveChild(m_main);
        m_main = std::move(container);
    }
    UpdateLayout();
}

void DockContainerAttach::addTo(List<Ptr<DockContainer>>& side, Ptr<DockContainer> container)
{
    if (HasChild(container.Get()))
        ZORLIN_THROW(InvalidArgumentException(ZM_AlreadyAdded));
    AddChild(container);
    side.Add(std::move(container));
}

void DockContainerAttach::UpdateLayout()
{
    float start = 0;
    for (const Ptr<DockContainer>& child : m_near) {
        const float length = requestedLength(*child, m_topBottom ? "top" : "left");
        place(*child, start, length);
        start += length;
    }
    float end = m_topBottom ? GetHeight() : GetWidth();
    for (const Ptr<DockContainer>& child : m_far | std::views::reverse) {
        const float length = requestedLength(*child, m_topBottom ? "bottom" : "right");
        end -= length;
        place(*child, end, length);
    }
    if (m_main)
        place(*m_main, start, std::max(end - start, 0.0f));
}

float DockContainerAttach::requestedLength(const DockContainer& child, StringRef edgeName) const
{
    const SizeF size = child.GetRequestedSize();
    if (const float length = m_topBottom ? size.height : size.width; length >= 0)
        return length;
    ZORLIN_WARNING(String::Format("Attached {} container returns invalid size", edgeName));
    return FallbackLength;
}

void DockContainerAttach::place(DockContainer& child, float start, float length) const
{
    child.SetBounds(m_topBottom ? RectF{0, start, GetWidth(), length} : RectF{start, 0, length, GetHeight()});
}

List<Ptr<DockContainer>> DockContainerAttach::GetChildContainers() const
{
    List<Ptr<DockContainer>> children;
    if (m_main)
        children.Add(m_main);
    children.insert(children.end(), m_near.begin(), m_near.end());
    children.insert(children.end(), m_far.begin(), m_far.end());
    return children;
}

String DockContainerAttach::GetContainerId() const
{
    return "at" + joinIds(m_near) + joinIds(m_far);
}

Value DockContainerAttach::Save() const
{
    return Value::CreateObject(
        {{"type", "attach"}, {"id", GetContainerId()}, {"main", m_main ? m_main->Save() : Value::Null},
            {"near", saveAll(m_near)}, {"far", saveAll(m_far)}, {"top_bottom", m_topBottom}});
}

SizeF DockContainerAttach::GetRequestedSize() const
{
    float across = NoRequest;
    for (const Ptr<DockContainer>& child : GetChildContainers()) {
        const SizeF size = child->GetRequestedSize();
        across = std::max(across, m_topBottom ? size.width : size.height);
    }
    return m_topBottom ? SizeF{across, NoRequest} : SizeF{NoRequest, across};
}

}

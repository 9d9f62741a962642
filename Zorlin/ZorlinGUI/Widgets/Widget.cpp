// The tree, the state and the geometry of a widget. Drawing is in WidgetDrawing.cpp and input in WidgetInput.cpp.

#include "ZorlinGUI/Widgets/Widget.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinGUI/Frames/GUIManager.h"

#include <algorithm>

namespace Zorlin::GUI {

using Property::Value;

Widget::Widget()
    : m_figure(MakePtr<GroupElement>())
{
}

Widget::~Widget()
{
    for (const auto& child : m_children)
        child->m_parent = nullptr;
    try {
        GUIManager::GetInstance().forgetWidget(*this);
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
    }
}

String Widget::GetFullName() const
{
    return (m_parent ? m_parent->GetFullName() : String()) + "/" + m_name;
}

Ptr<Widget> Widget::GetChild(std::int64_t index) const
{
    if (index < 0 || index >= GetChildCount())
        ZORLIN_THROW(OutOfRangeException("childe index is out of range"));
    return m_children[index];
}

bool Widget::HasChild(const Widget* child) const
{
    return m_children.Contains(child);
}

void Widget::AddChild(Ptr<Widget> child)
{
    if (!child)
        ZORLIN_THROW(InvalidArgumentException("child is null"));
    if (const Frame* frame = GetOwnerFrame(); frame && !frame->CanAddWidget(child.Get()))
        ZORLIN_THROW(InvalidOperationException("can't add this child to the owner frame"));
    if (HasChild(child.Get()))
        ZORLIN_THROW(AlreadyContainException("child"));
    attachChild(child);
    ensureSkinElements(*child);
}

void Widget::AddChild(Ptr<Widget> child, StringRef name)
{
    if (child)
        child->SetName(name);
    AddChild(std::move(child));
}

bool Widget::RemoveChild(Ptr<Widget> child)
{
    if (!child)
        throw InvalidArgumentException("child is null");
    if (!HasChild(child.Get())) {
        ZORLIN_WARNING("含まれていません");
        return false;
    }
    detachChild(child);
    return true;
}

bool Widget::ClearChildren()
{
    for (const auto& child : List(m_children))
        detachChild(child);
    return true;
}

void Widget::attachChild(const Ptr<Widget>& child)
{
    m_children.Add(child);
    child->m_parent = this;
    if (child->m_isAnimatedInTree)
        markAnimated();
    InvalidateRect(child->getRectInFrame());
}

void Widget::detachChild(const Ptr<Widget>& child)
{
    // The child may have been given to another parent in the meantime.
    if (child->m_parent == this)
        child->m_parent = nullptr;
    InvalidateRect(child->m_lastPaintedRect);
    m_children.Remove(child);
}

bool Widget::Contains(const Widget* widget) const
{
    while (widget && widget != this)
        widget = widget->m_parent;
    return widget != nullptr;
}

void Widget::FindChildrenByName(StringRef name, List<Ptr<Widget>>& found, bool recursive) const
{
    for (const auto& child : m_children) {
        if (child->m_name == name)
            found.Add(child);
        if (recursive)
            child->FindChildrenByName(name, found, true);
    }
}

Ptr<Widget> Widget::FindChildAt(Vector2 point) const
{
    const auto found = std::find_if(m_children.rbegin(), m_children.rend(),
        [&](const auto& child) { return child->HitTest(point - child->GetPosition()) && child->IsVisible(); });
    return found == m_children.rend() ? nullptr : *found;
}

Frame* Widget::GetOwnerFrame() const
{
    if (IsFrame())
        return dynamic_cast<Frame*>(const_cast<Widget*>(this));
    return m_parent ? m_parent->GetOwnerFrame() : nullptr;
}

bool Widget::NeedsRenderContextInTree() const
{
    return NeedsRenderContext()
        || std::ranges::any_of(m_children, [](const auto& child) { return child->NeedsRenderContextInTree(); });
}

void Widget::SetVisible(bool visible)
{
    if (m_visible == visible)
        return;
    m_visible = visible;
    VisibleChanged();
    m_geometryChanged = true;
    Redraw();
}

void Widget::SetEnable(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    EnableChanged();
    Redraw();
}

void Widget::SetText(StringRef text)
{
    m_text = String(text);
    Redraw();
}

void Widget::SetCursor(Ptr<MouseCursor> cursor)
{
    if (m_cursor == cursor)
        return;
    m_cursor = std::move(cursor);
    if (Frame* frame = GetOwnerFrame(); frame && GUIManager::GetInstance().GetHoveredWidget() == this)
        frame->SetCursor(m_cursor);
}

Value Widget::Inspect() const
{
    List<String> childNames;
    for (const auto& child : m_children)
        childNames.Add(child->GetFullName());
    const Vector2 origin = LocalToScreen({});
    const Vector2 extent = LocalToScreen({GetWidth(), GetHeight()}) - origin;
    return Value::CreateObject({
        {"Name", m_name},
        {"FullName", GetFullName()},
        {"Text", GetText()},
        {"Position", GetPosition()},
        {"Size", GetSize()},
        {"IsHovered", m_hovered},
        {"IsMainWidgetOfFrame", m_parent && m_parent->IsFrame()},
        {"IsVisible", IsVisible()},
        {"IsEnable", IsEnable()},
        {"IsFocused", IsFocused()},
        {"ChildFullNameList", childNames},
        {"NativePointer", Value::CreateUInt(reinterpret_cast<std::uintptr_t>(this))},
        {"ScreenPosition", origin},
        {"ScreenSize", extent},
        {"ScreenBounds", RectF{origin.x, origin.y, extent.x, extent.y}},
    });
}

std::vector<LayoutElement*> Widget::GetLayoutChildren() const
{
    std::vector<LayoutElement*> elements;
    elements.reserve(m_children.size());
    for (const auto& child : m_children)
        elements.push_back(child.Get());
    return elements;
}

void Widget::SetBounds(const RectF& bounds)
{
    const SizeF size = bounds.Size();
    storePosition(bounds.Position());
    storeSize(size);
    Redraw();
}

void Widget::SetPosition(Vector2 position)
{
    storePosition(position);
    Redraw();
}

void Widget::SetSize(SizeF size)
{
    storeSize(size);
    Redraw();
}

void Widget::storePosition(Vector2 position)
{
    if (m_bounds.Position() == position)
        return;
    m_bounds.x = position.x;
    m_bounds.y = position.y;
    m_geometryChanged = true;
    PositionChanged();
}

void Widget::storeSize(SizeF size)
{
    if (m_bounds.Size() == size)
        return;
    m_bounds.width = size.width;
    m_bounds.height = size.height;
    m_geometryChanged = true;
    OnSizeChanged(size);
}

void Widget::OnSizeChanged(SizeF)
{
    Layout();
    SizeChanged();
}

Vector2 Widget::GetPositionInFrame() const
{
    Vector2 position;
    for (const Widget* widget = this; widget && !widget->IsFrame(); widget = widget->m_parent)
        position += widget->m_bounds.Position();
    return position;
}

Vector2 Widget::LocalToScreen(Vector2 point) const
{
    const Frame* frame = GetOwnerFrame();
    if (!frame)
        return point;
    point += GetPositionInFrame();
    const auto& window = frame->GetNativeWindow();
    return window ? window->ClientToScreen(window->TransformLogicalToPixel(point)) : point;
}

Vector2 Widget::ScreenToLocal(Vector2 point) const
{
    const Frame* frame = GetOwnerFrame();
    if (!frame)
        return point;
    if (const auto& window = frame->GetNativeWindow())
        point = window->TransformPixelToLogical(window->ScreenToClient(point));
    return point - GetPositionInFrame();
}

Vector2 Widget::GetScale() const
{
    return m_parent ? m_parent->GetScale() : Vector2{1, 1};
}

RectF Widget::TransformPhysicalToLogical(const RectF& rect) const
{
    return m_parent ? m_parent->TransformPhysicalToLogical(rect) : rect;
}

SizeF Widget::TransformPhysicalToLogical(SizeF size) const
{
    return m_parent ? m_parent->TransformPhysicalToLogical(size) : size;
}

Vector2 Widget::TransformPhysicalToLogical(Vector2 point) const
{
    return m_parent ? m_parent->TransformPhysicalToLogical(point) : point;
}

RectF Widget::TransformLogicalToPhysical(const RectF& rect) const
{
    return m_parent ? m_parent->TransformLogicalToPhysical(rect) : rect;
}

SizeF Widget::TransformLogicalToPhysical(SizeF size) const
{
    return m_parent ? m_parent->TransformLogicalToPhysical(size) : size;
}

Vector2 Widget::TransformLogicalToPhysical(Vector2 point) const
{
    return m_parent ? m_parent->TransformLogicalToPhysical(point) : point;
}

}

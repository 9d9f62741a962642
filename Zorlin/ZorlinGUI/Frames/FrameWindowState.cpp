// What a frame forwards to its native window.

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinGUI/Frames/Frame.h"
#include "ZorlinGUI/Frames/GUIManager.h"
#include "ZorlinGUI/Native/WindowGeometry.h"

namespace Zorlin::GUI {

namespace {

// The frame's window, kept alive for the call. Without one it warns in the name of the operation.
Ptr<NativeWindow> expectWindow(const Frame& frame, StringRef operation, int line = __builtin_LINE())
{
    if (!frame.GetNativeWindow())
        Logger::LogMessage(LogLevel::Warning, "NativeWindow is not initialized", operation, __FILE__, line);
    return frame.GetNativeWindow();
}

template <typename T>
T toLogical(const Frame& frame, const T& value)
{
    const auto window = expectWindow(frame, "TransformPhysicalToLogical");
    return window ? window->TransformPixelToLogical(NativeWindow::TransformPhysicalToPixel(value)) : value;
}

template <typename T>
T toPhysical(const Frame& frame, const T& value)
{
    const auto window = expectWindow(frame, "TransformLogicalToPhysical");
    return window ? NativeWindow::TransformPixelToPhysical(window->TransformLogicalToPixel(value)) : value;
}

}

void Frame::SetWindowButtons(StyleFlags buttons)
{
    m_windowButtons = buttons;
    if (m_nativeWindow)
        m_nativeWindow->SetStyleFlags(buttons);
}

void Frame::SetTopMost(bool topMost)
{
    m_topMost = topMost;
    if (m_nativeWindow && m_nativeWindow->IsTopMost() != topMost)
        m_nativeWindow->SetTopMost(topMost);
}

void Frame::SetClientSize(SizeF size)
{
    m_clientSize = size;
    if (m_nativeWindow)
        m_nativeWindow->SetClientSize(size);
}

void Frame::Activate()
{
    if (const auto window = expectWindow(*this, __func__))
        window->Activate();
}

void Frame::Close()
{
    // The frame may be gone when this returns; endWindow drops the window.
    if (const auto window = expectWindow(*this, __func__); window && !window->Destroy() && !window->IsCreated())
        m_nativeWindow.Reset();
}

void Frame::CloseButton()
{
    if (const auto window = expectWindow(*this, __func__))
        window->Close();
}

void Frame::EnableTextInput(bool enabled)
{
    if (const auto window = expectWindow(*this, __func__))
        window->EnableTextInput(enabled);
}

bool Frame::IsIMEOpen() const
{
    return m_nativeWindow && m_nativeWindow->IsIMEOpen();
}

void Frame::IsIMEEnabled(bool open)
{
    if (const auto window = expectWindow(*this, __func__))
        window->SetIMEOpen(open);
}

void Frame::SetCompostionRegion(const RectF& region)
{
    if (const auto window = expectWindow(*this, __func__))
        window->SetCompositionRegion(TransformLogicalToPhysical(region));
}

void Frame::SetCursor(const Ptr<MouseCursor>& cursor)
{
    if (m_nativeWindow)
        m_nativeWindow->SetCursor(cursor);
    else if (!m_nativeWindowMade)
        ZORLIN_WARNING("NativeWindow is not created");
}

Ptr<DropData> Frame::CreateDropData()
{
    const auto window = expectWindow(*this, __func__);
    return window ? window->CreateDropData() : nullptr;
}

void Frame::DoDragDrop(
    const List<Ptr<DropData>>& items, DropEffects allowedEffects, const Ptr<Bitmap32>& image, Vector2 hotSpot)
{
    const auto window = expectWindow(*this, __func__);
    if (!window)
        return;
    if (!window->DoDragDrop(items, allowedEffects, image, hotSpot))
        ZORLIN_THROW(InvalidOperationException("failed to DoDragDrop"));
    GUIManager::GetInstance().CancelMouseCapture();
}

bool Frame::IsVisible() const
{
    return m_nativeWindow ? m_nativeWindow->IsVisible() : Widget::IsVisible();
}

void Frame::SetVisible(bool visible)
{
    if (m_nativeWindow)
        m_nativeWindow->Show(visible);
    Widget::SetVisible(visible);
}

bool Frame::IsEnable() const
{
    return m_nativeWindow ? m_nativeWindow->IsEnabled() : Widget::IsEnable();
}

void Frame::SetEnable(bool enabled)
{
    if (m_nativeWindow)
        m_nativeWindow->Enable(enabled);
    Widget::SetEnable(enabled);
}

String Frame::GetText() const
{
    return m_nativeWindow ? m_nativeWindow->GetTitle() : Widget::GetText();
}

void Frame::SetText(StringRef text)
{
    if (m_nativeWindow)
        m_nativeWindow->SetTitle(text);
    Widget::SetText(text);
}

RectF Frame::GetBounds() const
{
    return m_nativeWindow ? m_nativeWindow->GetWindowRect().As<float>() : Widget::GetBounds();
}

void Frame::SetBounds(const RectF& bounds)
{
    if (m_nativeWindow)
        m_nativeWindow->SetBounds(ToWholePixels(bounds));
    else
        Widget::SetBounds(bounds);
}

Vector2 Frame::GetPosition() const
{
    return GetBounds().Position();
}

void Frame::SetPosition(Vector2 position)
{
    if (m_nativeWindow)
        m_nativeWindow->SetPosition(position.As<int>());
    else
        Widget::SetPosition(position);
}

SizeF Frame::GetSize() const
{
    return GetBounds().Size();
}

void Frame::SetSize(SizeF size)
{
    if (m_nativeWindow)
        m_nativeWindow->SetSize(size.As<int>());
    else
        Widget::SetSize(size);
}

RectF Frame::GetClientRect() const
{
    if (m_nativeWindow)
        return m_nativeWindow->TransformPixelToLogical(m_nativeWindow->GetClientRect().As<float>());
    return m_clientSize.width > 0 ? RectF::FromSize(m_clientSize) : Widget::GetClientRect();
}

Vector2 Frame::GetScale() const
{
    return m_nativeWindow ? m_nativeWindow->GetDpiScale() : Vector2{1, 1};
}

RectF Frame::TransformPhysicalToLogical(const RectF& rect) const
{
    return toLogical(*this, rect);
}

SizeF Frame::TransformPhysicalToLogical(SizeF size) const
{
    return toLogical(*this, size);
}

Vector2 Frame::TransformPhysicalToLogical(Vector2 point) const
{
    return toLogical(*this, point);
}

RectF Frame::TransformLogicalToPhysical(const RectF& rect) const
{
    return toPhysical(*this, rect);
}

SizeF Frame::TransformLogicalToPhysical(SizeF size) const
{
    return toPhysical(*this, size);
}

Vector2 Frame::TransformLogicalToPhysical(Vector2 point) const
{
    return toPhysical(*this, point);
}

Property::Value Frame::Inspect() const
{
    Property::Value properties = Widget::Inspect();
    properties["IsCreated"] = IsCreated();
    if (m_nativeWindow) {
        const RectF bounds = GetBounds();
        properties["ScreenPosition"] = bounds.Position();
        properties["ScreenSize"] = bounds.Size();
        properties["ScreenBounds"] = bounds;
    }
    return properties;
}

}

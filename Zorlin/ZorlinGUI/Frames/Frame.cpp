// A frame's content, its child frames and the life of its window. FrameWindowState.cpp forwards state to the window,
// FramePainting.cpp draws into it and FrameEvents.cpp listens to it.

#include "ZorlinGUI/Frames/Frame.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinGUI/Frames/GUIManager.h"
#include "ZorlinGUI/Frames/ToolTip.h"
#include "ZorlinGUI/Native/WindowGeometry.h"
#include "ZorlinGUI/Skin/GUIStyle.h"

#include <algorithm>

namespace Zorlin::GUI {

namespace {

[[noreturn]] void refuseChildOperation()
{
    ZORLIN_THROW(
        UnknownException("Frameでは複数の子ウィジェットはサポートしていません。SetMainWidgetを使ってください"));
}

}

Frame::Frame(const FrameParams& params)
    : m_gpuRender(params.gpuRender)
    , m_backColor(GUIManager::GetInstance().GetStyle().Window.BackColor)
    , m_overlay(MakePtr<GroupElement>())
    , m_toolTip(std::make_unique<ToolTip>())
{
    ensureSkinElements(*this);
}

Frame::~Frame()
{
    // Neither the window's handlers nor the child frames, whose windows go with it, may call back from here on.
    m_lifetime.reset();
    for (const auto& child : m_childFrames)
        child->m_parentFrame = nullptr;
    if (m_nativeWindow)
        m_nativeWindow->Destroy();
}

void Frame::AddChild(Ptr<Widget>)
{
    refuseChildOperation();
}

bool Frame::RemoveChild(Ptr<Widget>)
{
    refuseChildOperation();
}

bool Frame::ClearChildren()
{
    refuseChildOperation();
}

Ptr<Widget> Frame::GetMainWidget() const
{
    return GetChildren().IsEmpty() ? nullptr : GetChildren().front();
}

void Frame::SetMainWidget(Ptr<Widget> widget)
{
    if (widget == GetMainWidget())
        return;
    if (widget && !CanAddWidget(widget.Get()))
        ZORLIN_THROW(InvalidOperationException("can't add this widget to the owner frame"));
    Widget::ClearChildren();
    if (!widget)
        return;
    attachChild(widget);
    if (m_menuBar)
        attachChild(m_menuBar);
    layOutChildren();
    for (const auto& child : List(GetChildren()))
        ensureSkinElements(*child);
}

void Frame::setMenuBar(Ptr<Widget> menuBar)
{
    if (HasChild(m_menuBar.Get()))
        detachChild(m_menuBar);
    m_menuBar = std::move(menuBar);
    if (!GetMainWidget())
        ZORLIN_THROW(InvalidOperationException("please set the main widget before setting the main menu"));
    attachChild(m_menuBar);
    layOutChildren();
    ensureSkinElements(*m_menuBar);
}

bool Frame::CanAddWidget(const Widget* widget) const
{
    if (m_gpuRender || !widget || !widget->NeedsRenderContextInTree())
        return true;
    ZORLIN_WARNING("This widget needs the gpu render support, but this frame dosen't support gpu render.");
    return false;
}

void Frame::layOutChildren()
{
    const auto mainWidget = GetMainWidget();
    if (!mainWidget || !IsCreated())
        return;
    const RectF client = GetClientRect();
    const float barHeight = m_menuBar ? GUIManager::GetInstance().GetStyle().Menu.BarHeight : 0;
    if (m_menuBar)
        m_menuBar->SetBounds({0, 0, client.width, barHeight});
    mainWidget->SetBounds({0, barHeight, client.width, client.height - barHeight});
}

void Frame::AddChildFrame(Ptr<Frame> child)
{
    if (!child)
        ZORLIN_THROW(InvalidArgumentException("child is null"));
    if (m_childFrames.Contains(child))
        ZORLIN_THROW(AlreadyContainException("child"));
    child->m_parentFrame = this;
    m_childFrames.Add(child);
    if (IsCreated() && child->m_nativeWindow)
        m_nativeWindow->AddChildWindow(child->m_nativeWindow);
    else if (IsCreated())
        child->createNativeWindow();
    ensureSkinElements(*child);
}

bool Frame::RemoveChildFrame(Ptr<Frame> child)
{
    if (!child)
        ZORLIN_THROW(InvalidArgumentException("child is null"));
    if (!m_childFrames.Remove(child)) {
        ZORLIN_WARNING("含まれていません");
        return false;
    }
    if (m_nativeWindow && child->m_nativeWindow)
        m_nativeWindow->RemoveChildWindow(child->m_nativeWindow);
    child->m_parentFrame = nullptr;
    return true;
}

String Frame::GetFullName() const
{
    return (m_parentFrame ? m_parentFrame->GetFullName() : String()) + "/" + GetName();
}

bool Frame::Contains(const Widget* widget) const
{
    return Widget::Contains(widget)
        || std::ranges::any_of(m_childFrames, [&](const auto& child) { return child->Contains(widget); });
}

void Frame::FindChildrenByName(StringRef name, List<Ptr<Widget>>& found, bool recursive) const
{
    Widget::FindChildrenByName(name, found, recursive);
    for (const auto& child : m_childFrames) {
        if (child->GetName() == name)
            found.Add(child);
        if (recursive)
            child->FindChildrenByName(name, found, true);
    }
}

void Frame::NotifyDescendants()
{
    for (const auto& child : List(m_childFrames))
        child->NotifyDescendants();
    Widget::NotifyDescendants();
}

void Frame::UpdateAnimations(std::uint64_t nowMs)
{
    for (const auto& child : List(m_childFrames))
        child->UpdateAnimations(nowMs);
    Widget::UpdateAnimations(nowMs);
}

void Frame::openNativeWindow(NativeWindow::CreateParams params)
{
    if (m_nativeWindow) {
        Logger::Write(LogLevel::Warning, String::Format("native window is already created: {}", GetText()));
        return;
    }
    const auto window = CreateNativeWindow();
    if (!window)
        ZORLIN_THROW(InvalidOperationException("failed to new native window"));
    m_nativeWindow = window;
    m_nativeWindowMade = true;
    setEventsToNativeWindow();

    const RectI bounds = ToWholePixels(Widget::GetBounds());
    params.parent = m_parentFrame ? m_parentFrame->m_nativeWindow : nullptr;
    params.position = bounds.Position();
    params.clientSizeInLogicalUnits = m_clientSize.width > 0;
    if (params.clientSizeInLogicalUnits)
        params.size = m_clientSize.As<int>();
    else if (!bounds.IsEmpty())
        params.size = bounds.Size();
    params.title = Widget::GetText();
    params.resizeOnDpiChange = m_followDpi;
    params.positionMode = m_placement;
    if (!window->Create(params))
        ZORLIN_THROW(InvalidOperationException("failed to create native window"));

    for (const auto& child : List(m_childFrames)) {
        if (IsCreated() && !child->m_nativeWindow)
            child->createNativeWindow();
    }
}

void Frame::ShowModal(Ptr<Frame> owner, ModalCallback onClosed)
{
    auto& manager = GUIManager::GetInstance();
    manager.EnterModal(this, std::move(onClosed));
    if (!owner) {
        manager.AddFrame(this);
        return;
    }
    m_ownerWasEnabled = owner->IsEnable();
    owner->AddChildFrame(this);
    // It is reset when a handler has closed the window while it was opening.
    if (m_ownerWasEnabled)
        owner->SetEnable(false);
}

void Frame::endWindow()
{
    const Ptr<Frame> owner = m_parentFrame;
    const auto ownerWasEnabled = std::exchange(m_ownerWasEnabled, {});
    if (owner)
        owner->RemoveChildFrame(this);
    if (GUIManager::HasInstance()) {
        auto& manager = GUIManager::GetInstance();
        if (manager.ContainsFrame(this))
            manager.RemoveFrame(this);
        manager.LeaveModal(*this, m_modalResult);
    }
    if (owner && ownerWasEnabled)
        restoreOwner(*owner, *ownerWasEnabled);
    m_toolTip->SetContent({});
    OnClosed();
    m_nativeWindow.Reset();
}

void Frame::restoreOwner(Frame& owner, bool wasEnabled)
{
    // While another modal frame is up over the same owner, restoring it falls to that one.
    for (const auto& sibling : owner.m_childFrames) {
        if (sibling->m_ownerWasEnabled) {
            *sibling->m_ownerWasEnabled |= wasEnabled;
            return;
        }
    }
    owner.SetEnable(wasEnabled);
    if (wasEnabled)
        owner.Activate();
}

}

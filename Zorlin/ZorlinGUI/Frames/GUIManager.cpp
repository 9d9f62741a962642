// The manager's life, frames, skin, focus and clock. The modal stack is in GUIManagerModal.cpp and the command keys
// are in GUIManagerCommands.cpp.

#include "ZorlinGUI/Frames/GUIManager.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinCore/Fonts/FontManager.h"
#include "ZorlinCore/Threads/Timer.h"
#include "ZorlinGUI/Frames/AnimationClock.h"
#include "ZorlinGUI/Native/Application.h"
#include "ZorlinGUI/Skin/GUISkin.h"
#include "ZorlinGUI/Skin/GUIStyle.h"
#include "ZorlinGUI/Widgets/TextInput.h"

#include <algorithm>
#include <atomic>
#include <span>

namespace Zorlin::GUI {

namespace {

std::atomic<GUIManager*> instance = nullptr;

void findAlongPath(const Ptr<Widget>& start, std::span<const String> names, List<Ptr<Widget>>& found)
{
    if (names.empty()) {
        found.Add(start);
        return;
    }
    List<Ptr<Widget>> candidates;
    start->FindChildrenByName(names.front(), candidates, false);
    for (const auto& candidate : candidates)
        findAlongPath(candidate, names.subspan(1), found);
}

}

GUIManager::GUIManager(const GUIInitParams& params)
    : m_clock(std::make_unique<AnimationClock>([this] { updateFrames(); }))
    , m_icon(params.icon)
{
    FontManager::CreateInstance().SetDefaultFontFile(params.fontPath);
    Application::Initialize();
    m_skin = MakePtr<GUISkin>(MakePtr<GUIStyle>());
    registerBuiltInCommands();
}

GUIManager::~GUIManager() = default;

GUIManager& GUIManager::CreateInstance(const GUIInitParams& params)
{
    if (!instance)
        instance = new GUIManager(params);
    return *instance;
}

void GUIManager::DestroyInstance()
{
    GUIManager* manager = instance;
    if (!manager)
        return;
    manager->StopAnimation();
    // Dying widgets still call the manager, so each list is emptied before its content is released.
    std::exchange(manager->m_modalStack, {}).clear();
    std::exchange(manager->m_frames, {}).clear();
    std::exchange(manager->m_globalActions.actions, {}).clear();
    manager->m_skin.Reset();
    FontManager::DestroyInstance();
    delete instance.exchange(nullptr);
}

bool GUIManager::HasInstance()
{
    return instance != nullptr;
}

GUIManager& GUIManager::GetInstance()
{
    GUIManager* manager = instance;
    if (!manager)
        ZORLIN_THROW(InvalidOperationException("GUIManager Not initialized"));
    return *manager;
}

bool GUIManager::PostAsyncCall(std::function<void()> call)
{
    GetInstance();
    return Application::PostAsyncCall(std::move(call));
}

void GUIManager::AddFrame(Ptr<Frame> frame)
{
    if (!frame)
        ZORLIN_THROW(InvalidArgumentException("frame is null"));
    if (ContainsFrame(frame))
        return;
    if (!frame->IsCreated())
        frame->createNativeWindow();
    // A handler may have closed the window while it was opening.
    if (frame->IsCreated())
        m_frames.Add(std::move(frame));
}

bool GUIManager::ContainsFrame(const Ptr<Frame>& frame) const
{
    return m_frames.Contains(frame);
}

bool GUIManager::RemoveFrame(const Ptr<Frame>& frame)
{
    if (m_frames.Remove(frame))
        return true;
    ZORLIN_WARNING("フレームは追加されていません");
    return false;
}

GUISkin& GUIManager::GetSkin() const
{
    return *m_skin;
}

GUIStyle& GUIManager::GetStyle() const
{
    return *m_skin->GetStyle();
}

void GUIManager::SetSkin(Ptr<GUISkin> skin)
{
    m_skin = std::move(skin);
}

void GUIManager::NotifySkinChanged()
{
    for (const auto& frame : List(m_frames))
        frame->NotifySkinChangedInTree();
}

void GUIManager::SetFocus(Widget* widget)
{
    if ((widget && !widget->CanFocus()) || widget == m_focus)
        return;
    if (Widget* previous = std::exchange(m_focus, widget)) {
        // A widget that takes the focus in its constructor has no owner yet, and a reference would delete it.
        const Ptr<Widget> keepAlive(previous->GetReferenceCount() > 0 ? previous : nullptr);
        if (auto* input = dynamic_cast<TextInput*>(previous))
            input->OnDeactivateTextInput();
        previous->OnLostFocus();
    }
    // Those handlers may have moved the focus on, or destroyed the widget.
    if (!widget || widget != m_focus)
        return;
    if (auto* input = dynamic_cast<TextInput*>(widget))
        input->OnActivateTextInput();
    else if (Frame* frame = widget->GetOwnerFrame(); frame && frame->GetNativeWindow())
        frame->EnableTextInput(false);
    widget->OnGotFocus();
}

Widget* GUIManager::GetKeyboardTarget() const
{
    // A widget that was taken out of its window may live on, and still have the focus. So may one of a window that
    // has been hidden, such as a guide that hides instead of closing: the keys are for the window that is active.
    const Frame* frame = m_focus ? m_focus->GetOwnerFrame() : nullptr;
    if (frame && frame->IsEnable() && !frame->HasBeenClosed() && frame->IsVisible())
        return m_focus;
    if (Frame* modal = GetModalFrame())
        return modal;
    const auto active = std::ranges::find_if(
        m_frames, [](const auto& it) { return it->IsCreated() && it->GetNativeWindow()->IsActive(); });
    if (active != m_frames.end())
        return active->Get();
    return frame ? nullptr : m_focus;
}

void GUIManager::SetHoveredWidget(Widget* widget)
{
    m_hovered = widget;
    if (Frame* frame = widget ? widget->GetOwnerFrame() : nullptr)
        frame->ShowToolTip(widget);
}

void GUIManager::CancelMouseCapture()
{
    if (Widget* capture = std::exchange(m_capture, nullptr))
        capture->m_pressed = false;
}

void GUIManager::CheckMouseCapture(const MouseEventArg& move)
{
    // Moves do not report the extra buttons, so a press of one of those cannot be checked.
    const bool expectsButton = m_capture && m_capture->m_downButtons != Widget::Buttons();
    if (expectsButton && !move.left && !move.right && !move.middle)
        CancelMouseCapture();
}

void GUIManager::forgetWidget(const Widget& widget)
{
    const auto forget = [&](Widget*& reference) {
        if (reference == &widget)
            reference = nullptr;
    };
    forget(m_focus);
    forget(m_capture);
    forget(m_hovered);
    forget(m_dragTarget);
    for (ModalEntry& entry : m_modalStack)
        forget(entry.savedFocus);
}

std::uint16_t GUIManager::GetAnimationFps() const
{
    return m_clock->GetRate();
}

void GUIManager::SetAnimationFps(std::uint16_t rate)
{
    m_clock->SetRate(rate);
}

void GUIManager::StopAnimation()
{
    m_clock->Stop();
}

void GUIManager::updateFrames()
{
    for (const auto& frame : List(m_frames)) {
        try {
            frame->UpdateAnimations(Timer::GetMilliseconds());
        } catch (const std::exception& exception) {
            ZORLIN_LOG_EXCEPTION(exception);
        } catch (...) {
            ZORLIN_LOG_UNKNOWN_EXCEPTION();
        }
    }
    for (const auto& frame : m_frames) {
        if (frame->NeedsPresent())
            frame->Present();
    }
}

List<Ptr<Widget>> FindWidgetsByPath(StringRef path)
{
    List<Ptr<Widget>> found;
    if (path.IsEmpty())
        return found;
    const List<String> names = String(path).Split("/");
    for (const auto& frame : GUIManager::GetInstance().GetFrames()) {
        if (path.starts_with('/')) {
            if (frame->GetName() == names[1])
                findAlongPath(frame, std::span(names).subspan(2), found);
            continue;
        }
        if (frame->GetName() == path)
            found.Add(frame);
        frame->FindChildrenByName(path, found, true);
    }
    return found;
}

}

#include "ZorlinGUI/Native/NativeWindow.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Graphics/BitmapGraphics.h"
#include "ZorlinCore/ScopeGuard.h"
#include "ZorlinGUI/Frames/AnimationClock.h"
#include "ZorlinGUI/Frames/GUIManager.h"
#include "ZorlinGUI/Native/Platform.h"

namespace Zorlin::GUI {

namespace {

RectF makeRect(Vector2 position, SizeF size)
{
    return {position.x, position.y, size.width, size.height};
}

}

void NativeWindow::SetPosition(Vector2I position)
{
    SetBounds(RectI::FromSize(GetSize()).Translated(position));
}

void NativeWindow::SetSize(SizeI size)
{
    SetBounds(RectI::FromSize(size).Translated(GetPosition()));
}

void NativeWindow::SetClientSize(SizeF logicalSize)
{
    const SizeI wanted = TransformLogicalToPixel(logicalSize).As<int>();
    const SizeI outer = GetSize();
    const RectI client = GetClientRect();
    SetSize({wanted.width + outer.width - client.width, wanted.height + outer.height - client.height});
}

Vector2 NativeWindow::GetPixelScale() const
{
    const Vector2 uiScale = GUIManager::GetInstance().GetUIScale();
    const Vector2 dpiScale = GetDpiScale();
    return {uiScale.x * dpiScale.x, uiScale.y * dpiScale.y};
}

RectF NativeWindow::TransformLogicalToPixel(const RectF& rect) const
{
    return makeRect(TransformLogicalToPixel(rect.Position()), TransformLogicalToPixel(rect.Size()));
}

SizeF NativeWindow::TransformLogicalToPixel(SizeF size) const
{
    const Vector2 scale = GetPixelScale();
    return {size.width * scale.x, size.height * scale.y};
}

Vector2 NativeWindow::TransformLogicalToPixel(Vector2 point) const
{
    const Vector2 scale = GetPixelScale();
    return {point.x * scale.x, point.y * scale.y};
}

RectF NativeWindow::TransformPixelToLogical(const RectF& rect) const
{
    return makeRect(TransformPixelToLogical(rect.Position()), TransformPixelToLogical(rect.Size()));
}

SizeF NativeWindow::TransformPixelToLogical(SizeF size) const
{
    const Vector2 scale = GetPixelScale();
    return {size.width / scale.x, size.height / scale.y};
}

Vector2 NativeWindow::TransformPixelToLogical(Vector2 point) const
{
    const Vector2 scale = GetPixelScale();
    return {point.x / scale.x, point.y / scale.y};
}

void NativeWindow::Invalidate(const RectI& area)
{
    m_dirtyArea = RectI::Union(m_dirtyArea, area);
    m_redrawPending = true;
    if (GUIManager::GetInstance().GetAnimationFps() == 0)
        Platform::Schedule([self = Ptr(this)] { self->Present(); });
    else
        AnimationClock::RequestUpdate();
}

void NativeWindow::Present()
{
    if (std::exchange(m_redrawPending, false) && IsCreated() && !m_dirtyArea.IsEmpty())
        requestPaint(std::exchange(m_dirtyArea, {}));
}

Ptr<Graphics2D> NativeWindow::GetRenderContextGraphics() const
{
    ZORLIN_THROW(UnsupportedException("RenderContextGraphics is only implemented"));
}

void NativeWindow::InjectInputText(StringRef text)
{
    for (const StringRef cluster : text.SplitGraphemes()) {
        InputTextEventArg event{cluster};
        if (!cluster.IsEmpty())
            InputText(event);
    }
}

Ptr<DropData> NativeWindow::CreateDropData() const
{
    return MakePtr<DropData>();
}

void NativeWindow::paintInto(Bitmap32& backBuffer, const RectI& area)
{
    BitmapGraphics& graphics = BitmapGraphics::GetShared();
    graphics.SetTarget(&backBuffer, area);
    const ScopeGuard releaseTarget([&] { graphics.SetTarget(nullptr); });
    Paint({&graphics, area});
}

}

#pragma once

#include "ZorlinCore/Graphics/Graphics2D.h"

#include <memory>
#include <optional>

namespace Zorlin {

/// The software renderer: a drawing context that paints into a bitmap.
class BitmapGraphics : public Graphics2D {
public:
    /// The target is not owned. Null stands for an empty bitmap.
    explicit BitmapGraphics(Bitmap* target = nullptr);
    ~BitmapGraphics() override;

    /// The context that all windows paint through, so that they share its glyphs. It has no target between paints.
    static BitmapGraphics& GetShared();

    /// Aims the context at the whole of another bitmap.
    void SetTarget(Bitmap* target);

    /// Aims it at `area` of another bitmap: coordinates stay the bitmap's, but no pixel outside is ever written. A
    /// partial repaint needs this besides a clip, because Clear ignores the clip and shapes reach one pixel past it.
    void SetTarget(Bitmap* target, const RectI& area);

    SizeI GetSize() const override;
    Ptr<RenderObject> CreateRenderObject() override;
    Ptr<BitmapObject> CreateBitmapObject() override;
    Ptr<BitmapDrawObject> CreateBitmapDrawObject() override;
    bool IsSupportedRenderObject(const Ptr<RenderObject>& object) const override;

    void Clear(const Color& color) override;
    void Render(const Ptr<RenderObject>& object, const Brush& brush, const Matrix3x3& transform) override;
    void Render(const Ptr<BitmapObject>& object, const RectF& destination, const RectF& source, const Color& tint,
        const Matrix3x3& transform) override;

private:
    struct Painters;

    RectI writableArea() const;

    Bitmap* m_target = nullptr;
    std::optional<RectI> m_targetArea;
    std::unique_ptr<Painters> m_painters;
};

}

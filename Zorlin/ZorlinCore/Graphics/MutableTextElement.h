#pragma once

#include "ZorlinCore/Graphics/GlyphBatch.h"
#include "ZorlinCore/Graphics/TextElement.h"

namespace Zorlin {

/// Draws its text from the context's glyph atlas, so that changing the text rasterises nothing anew.
class MutableTextElement : public TextElement {
protected:
    RectF drawnArea(const DrawState& state) const override;
    bool bakesColor() const override { return true; }
    void rebuild(Graphics2D& graphics) override;
    void paint(Graphics2D& graphics, const Matrix3x3& transform) override { m_batch.Draw(graphics, transform); }

private:
    std::vector<GlyphBatch::Character> characters() const;

    GlyphBatch m_batch;
};

}

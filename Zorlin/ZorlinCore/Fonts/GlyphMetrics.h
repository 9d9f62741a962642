#pragma once

namespace Zorlin {

/// The measures of a glyph, in pixels.
struct GlyphMetrics {
    /// The size of the ink box.
    float width = 0;
    float height = 0;
    /// From the pen to the box's left edge, and from the baseline up to its top edge.
    float bearingX = 0;
    float bearingY = 0;
    float advance = 0;
    float vertBearingX = 0;
    float vertBearingY = 0;
    float vertAdvance = 0;
};

}

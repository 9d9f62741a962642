#pragma once

#include "ZorlinCore/Graphics/Alignment.h"
#include "ZorlinCore/Layout/LayoutElement.h"

namespace Zorlin::LayoutAlgorithms {

/// Places its element in the parent's TableLayout.
struct TableCellAttribute : LayoutElement::Attribute {
    /// With 0 or less the element gets no cell and is left alone.
    int columnSpan = 1;
    Margin margin;
    VerticalAlignment verticalAlignment = VerticalAlignment::Top;
    HorizontalAlignment horizontalAlignment = HorizontalAlignment::Left;
    float minimumWidth = 0;
    float minimumHeight = 0;
};

/// Marks the label cells of a form.
struct TableHeaderAttribute : TableCellAttribute { };

}

#pragma once

#include "ZorlinCore/Graphics/Geometry.h"
#include "ZorlinCore/List.h"
#include "ZorlinCore/Property/Value.h"

namespace Ostrel {

/// The numbers are stored in project files.
enum class PlaceholderType { Other = -128, Title = 1, SlideNumber = 13, Header = 14, Footer = 15, Date = 16 };

enum class ShapeKind { Plain, Group, Table, SmartArt, Audio, Video };

/// A shape, an item of a group or a cell of a table.
struct PowerPointShape {
    Zorlin::String name;
    int id = 0; ///< Unique in its slide.
    ShapeKind kind = ShapeKind::Plain;
    Zorlin::RectF bounds; ///< In points, on the slide.
    PlaceholderType placeholderType = PlaceholderType::Other;
    /// Each but the last ends in "\r", and a soft break is "\v". None when there is no text.
    Zorlin::List<Zorlin::String> paragraphs;
    Zorlin::List<PowerPointShape> groupItems;
    Zorlin::List<Zorlin::List<PowerPointShape>> tableRows;

    bool isAnimated = false;
    int entryEffect = 0; ///< Of the first effect that brings the shape in; 0 when there is none.
    bool hasTextEffect = false; ///< Whether its text is animated by paragraphs.
    bool playsOnEntry = false; ///< For sound and video: whether an effect controls it.

    Zorlin::Property::Value ToValue() const;
};

}

#pragma once

#include "ZorlinCore/Graphics/BitmapObject.h"
#include "ZorlinCore/Graphics/Color.h"
#include "ZorlinCore/Graphics/Rectangle.h"

#include <vector>

namespace Zorlin {

class Graphics2D;

/// Pieces of bitmaps that are drawn together, such as the glyphs of a text.
class BitmapDrawObject : public ReferenceCountableObject {
public:
    struct Item {
        Ptr<BitmapObject> bitmap;
        RectF destination;
        RectF source;
        Color tint;

        bool operator==(const Item&) const = default;
    };

    void SetItems(std::vector<Item> items)
    {
        if (items == m_items)
            return;
        m_items = std::move(items);
        m_changed = true;
    }

    const std::vector<Item>& GetItems() const { return m_items; }
    bool IsChanged() const { return m_changed; }

    /// Run by the context before it draws a changed object.
    virtual bool Prepare(Graphics2D* graphics) = 0;

protected:
    bool m_changed = false;

private:
    std::vector<Item> m_items;
};

}

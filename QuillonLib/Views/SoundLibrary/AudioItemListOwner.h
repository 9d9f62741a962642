#pragma once

#include "ZorlinCore/Fonts/Font.h"
#include "ZorlinCore/Ptr.h"

namespace Quillon {

class AudioItem;

/// A second base of the lists of sounds, which tells their rows how to look.
class AudioItemListOwner {
public:
    AudioItemListOwner();
    virtual ~AudioItemListOwner() = default;

    /// The item that is assigned at present, whose row is framed; or null. It is only ever compared.
    const AudioItem* GetCurrentItem() const { return m_currentItem; }
    virtual void SetCurrentItem(const AudioItem* item) { m_currentItem = item; }

    /// That of categories and folders.
    const Zorlin::Ptr<const Zorlin::Font>& GetLabelFont() const { return m_labelFont; }

private:
    const AudioItem* m_currentItem = nullptr;
    Zorlin::Ptr<const Zorlin::Font> m_labelFont;
};

}

#pragma once

#include "QuillonLib/Views/SoundLibrary/AudioItemListOwner.h"
#include "QuillonLib/Views/SoundLibrary/AudioItemVisual.h"

namespace Quillon {

/// The list of a sound picker. A selected sound can be dragged out of it.
class AudioItemListBox : public AudioItemSelectList, public AudioItemListOwner {
public:
    explicit AudioItemListBox(bool isBgm);

    bool IsBgm() const { return m_isBgm; }

    void SetCurrentItem(const AudioItem* item) override;
    Zorlin::Margin GetScrollMargin() const override;

    /// Adds "ItemNames", in the order of "RowRects".
    Zorlin::Property::Value Inspect() const override;

private:
    void dragItem(const AudioItem* item);

    bool m_isBgm;
};

}

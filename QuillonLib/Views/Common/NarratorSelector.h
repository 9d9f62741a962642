#pragma once

#include "Ostrel/Speech/NarratorInfo.h"
#include "ZorlinGUI/Widgets/Widget.h"
#include "ZorlinGUI/Widgets/WidthScalableLayoutSupport.h"

namespace Quillon {

/// Shows a narrator's icon and name. A click offers all narrators of the speech program in a popup.
class NarratorSelector : public Zorlin::GUI::Widget, public Zorlin::GUI::WidthScalableLayoutSupport {
public:
    using NarratorInfo = Ostrel::Kantelo::NarratorInfo;

    NarratorSelector();

    /// Tells whether the user has chosen it.
    Zorlin::Event<bool> NarratorChanged;

    /// Its name is empty while there is none.
    const NarratorInfo& GetNarrator() const { return m_narrator; }
    /// Does nothing for a narrator of the present one's name.
    void SetNarrator(const NarratorInfo& narrator, bool byUser);

    void SetBordered(bool bordered);
    /// Of the icon, the name and the mark.
    void SetOpacity(float opacity);

    /// Adds "Narrator", the name.
    Zorlin::Property::Value Inspect() const override;
    void CreateSkinElements() override;
    void UpdateSkinElements() override;

private:
    void showPopup();

    NarratorInfo m_narrator;
    std::uint64_t m_popupClosedAt = 0;
    bool m_bordered = false;
    float m_opacity = 1;
};

}

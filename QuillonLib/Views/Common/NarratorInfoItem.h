/*
 * Hands a narrator's name and icon to the base for display and keeps a copy of the whole record
 * for whoever reads the choice.
 */
#pragma once

#include "Ostrel/Speech/NarratorInfo.h"
#include "ZorlinGUI/Controls/TextItem.h"

namespace Quillon {

/// A narrator as the item of a select box.
class NarratorInfoItem : public Zorlin::GUI::TextItem {
public:
    explicit NarratorInfoItem(const Ostrel::Kantelo::NarratorInfo& narrator)
        : TextItem(narrator.Name, narrator.Icon)
        , m_narrator(narrator)
    {
    }

    const Ostrel::Kantelo::NarratorInfo& GetNarrator() const { return m_narrator; }

private:
    Ostrel::Kantelo::NarratorInfo m_narrator;
};

}

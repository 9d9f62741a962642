/*
 * Fills a list with the controller's narrators, selects the owner's present one by name and takes
 * the list's size as its own.
 */
#include "QuillonLib/Views/Common/NarratorPopupListPanel.h"

#include "QuillonLib/App/QuillonApplication.h"
#include "QuillonLib/Speech/KanteloController.h"
#include "QuillonLib/Views/Common/NarratorSelector.h"

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;

NarratorPopupListPanel::NarratorPopupListPanel(const NarratorSelector* owner)
    : m_list(MakePtr<SelectBox<NarratorInfoItem>>(SelectBoxStyle::List))
{
    // Without a controller the list stays empty.
    if (const auto& controller = QuillonApplication::GetInstance().SpeechController) {
        for (const auto& narrator : controller->GetNarrators())
            m_list->AddItem(MakePtr<NarratorInfoItem>(narrator));
    }
    m_list->SetSize({owner->GetWidth(), m_list->GetPopupHeight()});

    const String& current = owner->GetNarrator().Name;
    m_list->SetSelectedItem(m_list->FindItem([&](const auto& item) { return item->GetNarrator().Name == current; }));
    m_list->ScrollToSelectedItem();
    // Connected after the initial selection above, so that this selection cannot close the popup.
    m_list->SelectionChanged += [this] { Close(); };
    m_list->SetOnChoice([this] { Close(); }, [this] { Close(); });

    SetClientSize(m_list->GetSize());
    SetMainWidget(m_list);
}

}

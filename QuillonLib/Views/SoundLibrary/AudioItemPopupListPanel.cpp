/*
 * Fills a popup with a list of items, sizes itself to that list and closes as soon as a choice is
 * made.
 */
#include "QuillonLib/Views/SoundLibrary/AudioItemPopupListPanel.h"

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;

namespace {

constexpr float Width = 150;

}

AudioItemPopupListPanel::AudioItemPopupListPanel(
    const List<std::shared_ptr<AudioItem>>& items, const std::shared_ptr<AudioItem>& current)
    : m_list(MakePtr<AudioItemSelectList>(SelectBoxStyle::List))
{
    m_list->SetUpdating(true);
    for (const auto& item : items)
        m_list->AddItem(item);
    m_list->SetUpdating(false);
    m_list->SetSize({Width, m_list->GetPopupHeight()});

    m_list->SetSelectedItem(current);
    m_list->ScrollToSelectedItem();
    // Attached only after the current item is selected, so that this first selection does not
    // close the panel.
    m_list->SelectionChanged += [this] { Close(); };
    m_list->SetOnChoice([this] { Close(); }, [this] { Close(); });

    SetClientSize(m_list->GetSize());
    SetMainWidget(m_list);
}

}

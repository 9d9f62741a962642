/*
 * Wraps the picker in a popup and reports the sound the user settles on through ItemChosen. The
 * set button, a double click and a click in a row's left column all end in choose. The constructor
 * fills the library, connects the handlers and sizes the panel before it shows the current item,
 * since that step needs all three.
 */
#include "QuillonLib/Views/SoundLibrary/AudioSelectPopup.h"

#include "QuillonLib/Views/SoundLibrary/SoundPreview.h"
#include "ZorlinGUI/Controls/ColoredPanel.h"
#include "ZorlinGUI/Skin/CurrentSkin.h"

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;

namespace {

constexpr SizeF PopupSize{320, 400};
constexpr SizeF ButtonSize{80, 24};
constexpr float BorderWidth = 1;
constexpr float Padding = 10;
constexpr float ButtonRowHeight = 42;

}

AudioSelectPopup::AudioSelectPopup(bool isBgm, const std::shared_ptr<AudioItem>& current, bool showButtons)
    : m_showButtons(showButtons)
{
    SetName("AudioSelectPopup");
    const auto panel = MakePtr<ColoredPanel>();
    panel->SetName("content");
    panel->strokeBrush = CurrentStyle().Base.BorderColor.Normal;
    m_libraryList = panel->AddNewChild<AudioItemSelectBox>("libList", isBgm);
    m_libraryList->UpdateLibraryItems();

    m_setButton = panel->AddNewChild<Button>("setButton", Button::Style::Secondary, "設定");
    m_removeButton = panel->AddNewChild<Button>("removeButton", Button::Style::Secondary, "削除");
    m_setButton->SetEnable(false);
    for (const auto& button : {m_setButton, m_removeButton}) {
        button->SetSize(ButtonSize);
        button->SetVisible(showButtons);
    }

    addHandlers();
    // Connected before SetSize, so that the children have their bounds when the list scrolls to
    // the selection. The panel is captured by reference, as a Ptr held in its own handler would
    // keep it alive for good.
    panel->SizeChanged += [this, &content = *panel] { layoutChildren(content.GetClientRect()); };
    panel->SetSize(PopupSize);
    showCurrentItem(current);
    SetClientSize(PopupSize);
    SetMainWidget(panel);
}

void AudioSelectPopup::addHandlers()
{
    m_libraryList->SelectionChanged += [this] {
        m_setButton->SetEnable(m_libraryList->GetListBox()->GetSelectedItem() != nullptr);
        StopAllSounds();
    };

    const auto chooseSelected
        = [this](const MouseEventArg&) { choose(m_libraryList->GetListBox()->GetSelectedItem()); };
    m_setButton->Click += chooseSelected;
    m_libraryList->ItemDoubleClicked += chooseSelected;
    m_libraryList->ItemIconClicked +=
        [this](AudioItem* item, const MouseEventArg&, Vector2, bool&) { choose(item->shared_from_this()); };
}

// Drops items that are not playable, as the left column can also be clicked beside a category or
// folder. An empty item is passed on.
void AudioSelectPopup::choose(const std::shared_ptr<AudioItem>& item)
{
    if (!item || item->IsPlayable())
        ItemChosen(item);
}

void AudioSelectPopup::showCurrentItem(const std::shared_ptr<AudioItem>& current)
{
    // The library may have been scanned again since the owner got its item.
    const auto listed
        = FindAudioItem(m_libraryList->GetAllCategory(), [&](const auto& item) { return item == current; });
    // When the item was not found, `listed` is empty, which clears the selection; handing over
    // `current` itself would make SelectItem throw.
    m_libraryList->SelectItem(listed);
    m_libraryList->SetCurrentItem(listed.get());
    m_libraryList->GetListBox()->ScrollToSelectedItem();
}

// At 320 by 400 with buttons, the list spans y 10 to 358 and the buttons y 366 to 390, at x 11 and
// x 229. Without buttons the list reaches down to 399 and leaves just the border free.
void AudioSelectPopup::layoutChildren(const RectF& area)
{
    const float listBottom = area.Bottom() - (m_showButtons ? ButtonRowHeight : BorderWidth);
    const float listTop = area.y + Padding;
    m_libraryList->SetBounds({area.x + BorderWidth, listTop, area.width - 2 * BorderWidth, listBottom - listTop});

    const float buttonTop = area.Bottom() - Padding - ButtonSize.height;
    m_setButton->SetPosition({area.x + BorderWidth + Padding, buttonTop});
    m_removeButton->SetPosition({area.Right() - BorderWidth - Padding - ButtonSize.width, buttonTop});
}

}

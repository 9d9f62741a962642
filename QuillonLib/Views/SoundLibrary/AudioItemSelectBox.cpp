/*
 * Lets the user walk a tree of sounds in a single list, folder by folder, and narrow that list by
 * words. The path bar holds the current place as a string: opening an item, stepping up or picking
 * from a folder popup sets its path, and its PathChanged handler refills the list from the tree.
 * The tree is fed from the current project's editor. Because the place is a string and not a node,
 * RefreshList can find the open folder again after the tree was rebuilt.
 */
#include "QuillonLib/Views/SoundLibrary/AudioItemSelectBox.h"

#include "QuillonLib/App/QuillonApplication.h"
#include "QuillonLib/Base/Folders.h"
#include "QuillonLib/Base/Preferences.h"
#include "QuillonLib/Editor/ProjectEditor.h"
#include "QuillonLib/Style/ImageResources.h"
#include "QuillonLib/Style/QuillonGUIStyle.h"
#include "QuillonLib/Views/SoundLibrary/AudioItemPopupListPanel.h"
#include "QuillonLib/Views/SoundLibrary/SoundPreview.h"
#include "ZorlinGUI/Controls/MenuButton.h"
#include "ZorlinGUI/Controls/TextBox.h"
#include "ZorlinGUI/Skin/Figures.h"
#include "ZorlinGUI/Widgets/FitSizeInRect.h"

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;

namespace {

constexpr float LeftMargin = 8;
constexpr float PathBarGap = 5;
constexpr SizeF ClearButtonSize{24, 24};

// The filter's frame, and what lies in it.
constexpr float FilterHeight = 32;
constexpr float FilterRound = 4;
constexpr RectF FilterIconRect{6, 6, 20, 20};
constexpr Color FilterIconColor = Color::FromBytes(160, 160, 160);
constexpr Margin FilterTextInset{.top = 2, .bottom = 2, .left = 28};
constexpr float ClearButtonGap = 4;

// Shared by layoutChildren and UpdateSkinElements, so that the drawn frame and the controls inside
// it stay together. The row lies half a PanelPadding below the path bar, which is one InputHeight
// tall.
RectF getFilterRect(const RectF& client)
{
    const auto& style = *GetQuillonGUIStyle();
    return {client.x + LeftMargin, client.y + style.Base.InputHeight + style.PanelPadding / 2,
        client.width - LeftMargin - style.PanelPadding, FilterHeight};
}

std::shared_ptr<ProjectEditor> findEditor()
{
    return QuillonApplication::GetInstance().CurrentProjectEditor();
}

}

AudioItemSelectBox::AudioItemSelectBox(bool isBgm)
    : m_isBgm(isBgm)
    , m_tree(isBgm ? GetBgmLibraryFolder() : GetSeLibraryFolder())
    , m_pathBar(AddNewChild<AudioItemFolderNavigation>("pathNavi"))
    , m_upFolderButton(AddNewChild<Button>("upFolderButton", Button::Style::TransparentIcon))
    , m_listBox(AddNewChild<AudioItemListBox>("listBox", isBgm))
    , m_filterBox(AddNewChild<TextBox>("filterBox"))
    , m_filterClearButton(AddNewChild<Button>("filterClearButton", Button::Style::TransparentIcon))
{
    m_upFolderButton->SetIcon(ImageResources::GetInstance().ArrowUp);
    m_upFolderButton->toolTipText = "一つ上のフォルダー";
    m_listBox->frameless = true;
    m_listBox->alwaysShowScrollBar = true;
    m_filterBox->SetNoBorder(true);
    m_filterClearButton->SetIcon(ImageResources::GetInstance().CloseIcon);
    m_filterClearButton->SetSize(ClearButtonSize);

    SizeChanged += [this] { layoutChildren(); };
    addNavigationHandlers();
    addListHandlers();
    RefreshList();
}

void AudioItemSelectBox::addNavigationHandlers()
{
    m_filterBox->TextChanged += [this] { applyFilter(); };
    m_filterClearButton->Click += [this](const MouseEventArg&) { m_filterBox->SetText(""); };
    // Joins one segment fewer than the path has now. RefreshList disables the button for an empty
    // path, where there is nothing to drop.
    m_upFolderButton->Click += [this](const MouseEventArg&) {
        m_pathBar->SetPath(m_pathBar->JoinSegments(m_pathBar->GetSegments().Count() - 1));
    };
    // The up button and openItem only set the path and rely on this handler to refill the list.
    m_pathBar->PathChanged += [this] {
        FolderChanged();
        RefreshList();
        m_listBox->Focus();
    };
    m_pathBar->SegmentArrowClicked += [this](int index, const RectF& arrow) { showFolderPopup(index, arrow); };
}

void AudioItemSelectBox::addListHandlers()
{
    m_listBox->MouseDown += [this](const MouseEventArg& event) { m_wasRightPress = event.right; };
    m_listBox->Click += [this](const MouseEventArg& event) {
        if (event.extra2)
            m_pathBar->GoBack();
    };
    m_listBox->DoubleClick += [this](const MouseEventArg& event) {
        const ItemPtr item = m_listBox->GetSelectedItem();
        if (item && item->IsContainer())
            openItem(item);
        else if (item)
            ItemDoubleClicked(event);
    };
    m_listBox->ItemClick += [this](AudioItem* item, const MouseEventArg& event, Vector2 inList, bool&) {
        handleItemRelease(*item, event.Position(), inList);
    };
    // The hover is kept in the item itself, where AudioItemVisual reads it to colour the play
    // mark, so the list has to be redrawn after the test.
    m_listBox->ItemMouseMove += [this](AudioItem* item, const MouseEventArg& event, Vector2, bool&) {
        item->HitTestPlayMark(event.Position());
        m_listBox->Redraw();
    };
    m_listBox->ItemMouseLeave += [this](AudioItem* item) {
        item->ClearPlayMarkHover();
        m_listBox->Redraw();
    };
    m_listBox->LostFocus += StopAllSounds;
    m_listBox->SelectionChanged += [this] { SelectionChanged(); };
    // Passed by reference, because a copy would hold only the handlers known at this moment, while
    // AudioSelectPopup adds its own after construction.
    m_listBox->ItemLeftColumnClick += std::cref(ItemIconClicked);
}

// Leaves the refill of the list to UpdateUsedItems, which runs last, so that the rows come from
// the new folders.
void AudioItemSelectBox::UpdateLibraryItems()
{
    if (const auto editor = findEditor())
        m_tree.SetLibraryItems(m_isBgm ? editor->GetBgmItems() : editor->GetSeItems());
    else
        m_tree.SetLibraryItems({});
    UpdateUsedItems();
}

void AudioItemSelectBox::UpdateUsedItems()
{
    if (const auto editor = findEditor()) {
        m_tree.SetUsedItems(m_isBgm ? editor->GetUsedBgmItems() : editor->GetUsedSeItems());

        const Preferences& preferences = QuillonApplication::GetInstance().GetPreferences();
        AudioItemList recent;
        // Keeps the order of the settings and skips keys for which the editor finds no sound. Keys
        // a, b, a with no sound for b give a list with a alone.
        for (const String& key : m_isBgm ? preferences.RecentBgmItems : preferences.RecentSeItems) {
            // An edited settings file may name a sound twice, which the list would refuse.
            const ItemPtr item = m_isBgm ? editor->FindBgmItem(key) : editor->FindSeItem(key);
            if (item && !recent.Contains(item))
                recent.Add(item);
        }
        m_tree.SetRecentItems(std::move(recent));
    }
    RefreshList();
}

// A path whose last folders are gone shows the deepest one that remains. A path that starts with
// no category leaves the list empty, as FindFolderItem then returns nothing.
void AudioItemSelectBox::RefreshList()
{
    m_upFolderButton->SetEnable(!m_pathBar->GetPath().IsEmpty());

    m_listBox->SetUpdating(true);
    m_listBox->RemoveAllItems();
    if (const ItemPtr folder = m_tree.FindFolderItem(m_pathBar->GetPath())) {
        for (const ItemPtr& child : folder->Children)
            m_listBox->AddItem(child);
    }
    m_listBox->SetUpdating(false);
}

// A sound can be listed under several categories, so one that is already shown is selected where
// the user is, say among the recent sounds. Otherwise the path changes first: the list must have
// been refilled by the PathChanged handler before the selection is set, or the item is not among
// its rows.
void AudioItemSelectBox::SelectItem(const ItemPtr& item)
{
    if (item && !m_listBox->GetItems().Contains(item))
        openItem(item);
    m_listBox->SetSelectedItem(item);
}

void AudioItemSelectBox::openItem(const ItemPtr& item)
{
    m_pathBar->SetPath(m_tree.GetNavigationPath(*item));
}

// An item stays when its name contains each of the words, in whatever order: "door open" keeps
// "open_door" but not "door". Folders are put to the same test.
void AudioItemSelectBox::applyFilter()
{
    const List<String> words = m_filterBox->GetText().Split(" ");
    m_listBox->SetItemFilter([&](const ItemPtr& item) {
        return std::ranges::all_of(words, [&](const String& word) { return item->GetName().Contains(word); });
    });
}

// The play mark wins whichever button was pressed: an x below PlayMarkWidth starts the preview and
// ends the handling. Elsewhere on the row a release stops the sounds, and after a right press it
// opens the favourite menu, but only for a playable sound effect, not for music. `inList` is
// relative to the list box, so the box's position is added to get a point in this widget.
void AudioItemSelectBox::handleItemRelease(AudioItem& item, Vector2 inRow, Vector2 inList)
{
    if (inRow.x < AudioItem::PlayMarkWidth) {
        PreviewSound(item, 1);
        return;
    }
    StopAllSounds();
    if (m_wasRightPress && !m_isBgm && item.IsPlayable())
        showFavoriteMenu(item.shared_from_this(), m_listBox->GetPosition() + inList);
}

void AudioItemSelectBox::showFavoriteMenu(const ItemPtr& item, Vector2 position)
{
    MenuItemList entries;
    if (const auto editor = findEditor()) {
        const bool isFavorite = editor->IsFavoriteItem(item);
        // Holds the state read when the menu was built, so that the entry does what its label
        // says. UpdateUsedItems refills the list, which drops the selection.
        const auto toggle = [self = Ptr(this), editor, item, isFavorite] {
            if (isFavorite)
                editor->RemoveFavoriteItem(item);
            else
                editor->AddFavoriteItem(item);
            self->UpdateUsedItems();
        };
        const StringRef label = isFavorite ? "お気に入り解除" : "お気に入り登録";
        entries.Add(MakePtr<MenuButton>(MakePtr<ActionEvent>("fav", label, toggle)));
    }
    ShowPopupMenu(position, entries);
}

// Offers only the containers at that level, not its sounds. No current item is passed, so a popup
// closed without a choice returns an empty item and the path stays as it is.
void AudioItemSelectBox::showFolderPopup(int segmentIndex, const RectF& arrow)
{
    AudioItemList folders;
    if (const ItemPtr parent = m_tree.FindFolderItem(m_pathBar->JoinSegments(segmentIndex)))
        std::ranges::copy_if(parent->Children, std::back_inserter(folders), &AudioItem::IsContainer);

    const auto popup = MakePtr<AudioItemPopupListPanel>(folders, nullptr);
    popup->SetName(String::Format("{}:Popup", GetName()));
    // The popup is still open when this method returns, so the callback holds the picker by a Ptr
    // instead of a bare `this`.
    popup->ShowPopup(m_pathBar.Get(), {arrow.x, arrow.Bottom()}, [self = Ptr(this)](const Ptr<Widget>& closed, int) {
        if (const ItemPtr folder = closed.As<AudioItemPopupListPanel>()->GetSelectedItem())
            self->openItem(folder);
    });
    popup->TakeKeys();
}

void AudioItemSelectBox::layoutChildren()
{
    const auto& style = *GetQuillonGUIStyle();
    const RectF client = GetClientRect();
    const RectF filter = getFilterRect(client);

    const float barHeight = style.Base.InputHeight;
    const SizeF button = style.IconButton.DefaultSize;
    const float barLeft = filter.x + button.width + PathBarGap;
    m_upFolderButton->SetBounds({filter.x, client.y + (barHeight - button.height) / 2, button.width, button.height});
    m_pathBar->SetBounds({barLeft, client.y, filter.Right() - barLeft, barHeight});

    // The text starts 28 from the filter's left edge, 2 past the icon, and ends at the clear
    // button, 4 + 24 = 28 from the right edge. A filter 300 wide leaves 300 - 56 = 244 for the
    // text.
    const float textLeft = filter.x + FilterTextInset.left;
    const float clearLeft = filter.Right() - ClearButtonGap - ClearButtonSize.width;
    m_filterBox->SetBounds(
        {textLeft, filter.y + FilterTextInset.top, clearLeft - textLeft, filter.height - FilterTextInset.Vertical()});
    m_filterClearButton->SetBounds(
        FitSizeInRect({clearLeft, filter.y, ClearButtonSize.width, filter.height}, ClearButtonSize));

    const float listTop = filter.Bottom() + style.PanelPadding / 2;
    m_listBox->SetBounds({filter.x, listTop, client.Right() - filter.x, client.Bottom() - listTop});
}

// Draws the border that the filter box itself was told not to have. Its colour follows the state
// of the whole picker, not that of the text box.
void AudioItemSelectBox::UpdateSkinElements()
{
    const RectF filter = getFilterRect(GetClientRect());
    SetBox(*m_filterFrame, filter, Color::Transparent(), FilterRound);
    SetOutline(*m_filterFrame, 1, GetQuillonGUIStyle()->TextBox.BorderColor.Get(StateOf(*this)));
    SetPicture(*m_filterIcon, ImageResources::GetInstance().FilterIcon, FilterIconRect.Translated(filter.Position()),
        FilterIconColor);
}

}

#pragma once

#include "QuillonLib/Views/SoundLibrary/AudioItemFolderNavigation.h"
#include "QuillonLib/Views/SoundLibrary/AudioItemListBox.h"
#include "QuillonLib/Views/SoundLibrary/AudioItemTree.h"

namespace Zorlin::GUI {
class TextBox;
}

namespace Quillon {

/// The picker with which the user browses, filters and auditions the sound effects or the music of the open project's
/// library. It assigns nothing: its owner listens, and reads the list box's selected item.
class AudioItemSelectBox : public Zorlin::GUI::Widget, public AudioItemListOwner {
public:
    using ItemPtr = std::shared_ptr<AudioItem>;

    /// The categories are empty until UpdateLibraryItems.
    explicit AudioItemSelectBox(bool isBgm);

    Zorlin::Event<> SelectionChanged;
    /// A release over the column left of a row, which may also be that of a category or folder.
    AudioItemListBox::ItemMouseEvent ItemIconClicked;
    /// Only for sounds; a category or folder is opened instead.
    Zorlin::Event<Zorlin::GUI::MouseEventArg> ItemDoubleClicked;
    /// Comes before the list is refilled.
    Zorlin::Event<> FolderChanged;

    const Zorlin::Ptr<AudioItemListBox>& GetListBox() const { return m_listBox; }
    const Zorlin::Ptr<AudioItemFolderNavigation>& GetPathBar() const { return m_pathBar; }
    /// The root of the library's folders.
    const ItemPtr& GetAllCategory() const { return m_tree.GetAllCategory(); }

    /// Reads all three categories from the current editor.
    void UpdateLibraryItems();
    /// Reads only the used and the recent sounds.
    void UpdateUsedItems();
    /// Refills the list for the path bar's path, without a selection and unfiltered.
    void RefreshList();

    /// Goes to the item's folder unless it is listed. An empty item clears the selection; one that is not in the tree
    /// throws Zorlin::InvalidArgumentException.
    void SelectItem(const ItemPtr& item);
    void SetCurrentItem(const AudioItem* item) override { m_listBox->SetCurrentItem(item); }

    void UpdateSkinElements() override;

private:
    void addNavigationHandlers();
    void addListHandlers();
    void layoutChildren();
    void applyFilter();
    void openItem(const ItemPtr& item);
    void handleItemRelease(AudioItem& item, Zorlin::Vector2 inRow, Zorlin::Vector2 inList);
    void showFavoriteMenu(const ItemPtr& item, Zorlin::Vector2 position);
    void showFolderPopup(int segmentIndex, const Zorlin::RectF& arrow);

    bool m_isBgm;
    AudioItemTree m_tree;
    bool m_wasRightPress = false; ///< A release does not tell its button.

    Zorlin::Ptr<Zorlin::RectElement> m_filterFrame = GetFigure().AddNew<Zorlin::RectElement>();
    Zorlin::Ptr<Zorlin::BitmapElement> m_filterIcon = GetFigure().AddNew<Zorlin::BitmapElement>();
    Zorlin::Ptr<AudioItemFolderNavigation> m_pathBar;
    Zorlin::Ptr<Zorlin::GUI::Button> m_upFolderButton;
    Zorlin::Ptr<AudioItemListBox> m_listBox;
    Zorlin::Ptr<Zorlin::GUI::TextBox> m_filterBox;
    Zorlin::Ptr<Zorlin::GUI::Button> m_filterClearButton;
};

}

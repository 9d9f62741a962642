/*
 * Lets the user pick a sound effect for the block at the caret and shows the one it has. Choices
 * in the picker go through applyItem to the editor, and editor events come back to refresh the
 * lists and the selection. The selection is derived from the block each time and not stored here.
 * The picker's folder is kept in the preferences.
 */
#include "QuillonLib/Views/Panels/SELibPanel.h"

#include "QuillonLib/App/QuillonApplication.h"
#include "QuillonLib/Editor/ProjectEditor.h"
#include "QuillonLib/Sounds/AudioItem.h"
#include "QuillonLib/Views/Panels/PanelParts.h"
#include "QuillonLib/Views/SoundLibrary/AudioItemSelectBox.h"
#include "QuillonLib/Views/SoundLibrary/SoundPreview.h"
#include "ZorlinGUI/Frames/GUIManager.h"

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;

namespace {

constexpr float PickerLeft = 8;

/// The picker takes the focus whenever its folder changes. When it only follows the caret, the user is typing
/// elsewhere; so the focus goes back at the end of the result's life.
auto KeepFocus()
{
    GUIManager& manager = GUIManager::GetInstance();
    // The Ptr holds on to the widget until the focus is set back. The caller has to keep the
    // result in a named variable, or the focus is restored before the work starts.
    return ScopeGuard([&manager, focus = Ptr<Widget>(manager.GetFocus())] { manager.SetFocus(focus.Get()); });
}

}

SELibPanel::SELibPanel(std::shared_ptr<ProjectEditor> editor)
    : EditorPanelBase(std::move(editor))
    , m_picker(AddNewChild<AudioItemSelectBox>("libList", /* isBgm */ false))
{
    SetText("効果音");
    SizeChanged += [this] { m_picker->SetBounds({PickerLeft, 0, GetWidth() - PickerLeft, GetHeight()}); };
    addPickerHandlers();
    listenToEditor();

    m_picker->UpdateLibraryItems();
    // Covers SetPath as well as the selection. updateItemSelection has a guard of its own, which
    // ends first, so this one has the last word on the focus.
    const auto keptFocus = KeepFocus();
    m_picker->GetPathBar()->SetPath(QuillonApplication::GetInstance().GetPreferences().GetSeLibInitialPath());
    updateItemSelection();
}

void SELibPanel::addPickerHandlers()
{
    m_picker->SelectionChanged += [] { StopAllSounds(); };
    m_picker->ItemDoubleClicked +=
        [this](const MouseEventArg&) { applyItem(m_picker->GetListBox()->GetSelectedItem()); };
    // The event hands over a raw pointer, so the item has to be owned by a shared_ptr already for
    // shared_from_this to work.
    m_picker->ItemIconClicked += [this](AudioItem* item, auto&&...) { applyItem(item->shared_from_this()); };
    m_picker->FolderChanged += [this] {
        QuillonApplication::GetInstance().GetPreferences().SetSeLibInitialPath(m_picker->GetPathBar()->GetPath());
    };
}

void SELibPanel::listenToEditor()
{
    // Refilling the list drops its selection, so that comes second.
    listen(m_editor->SeChanged, [this] {
        m_picker->UpdateUsedItems();
        updateItemSelection();
    });
    listen(m_editor->FavoriteItemsChanged, [this] {
        m_picker->UpdateLibraryItems();
        updateItemSelection();
    });
    listen(m_editor->CurrentScriptChanged, [this] { updateItemSelection(); });

    // Unlike the handlers above, this one does not derive the selection again.
    const auto updateUsedItems = [this] { m_picker->UpdateUsedItems(); };
    listen(m_editor->SlideSeChanged, updateUsedItems);
    listen(QuillonApplication::GetInstance().GetPreferences().RecentSeItemsChanged, updateUsedItems);
}

void SELibPanel::applyItem(const std::shared_ptr<AudioItem>& item)
{
    const ScriptPtr script = GetCaretScript(m_editor->CurrentSlide());
    // Quietly does nothing when the caret is on no block, nothing is selected or the item cannot
    // be played.
    if (!script || !item || !item->IsPlayable())
        return;
    // Opens a new group first, so that the choice does not join the edit before it.
    m_editor->BeginEditGroup();
    m_editor->SetScriptSe(script, item);
}

std::shared_ptr<AudioItem> SELibPanel::findCurrentItem() const
{
    const ScriptPtr script = GetCaretScript(m_editor->CurrentSlide());
    if (!script || script->SE->AudioItem.IsEmpty())
        return nullptr;
    // The stored key may be a path or a plain name, so either match counts. The lambda refers to
    // the key inside the block, which the local script pointer keeps alive during the search.
    return FindAudioItem(m_picker->GetAllCategory(), [&key = script->SE->AudioItem](const auto& item) {
        return item->IsPlayable() && (item->GetPath() == key || item->GetName() == key);
    });
}

void SELibPanel::updateItemSelection()
{
    // Has to come before SelectItem, which may change the picker's folder and so take the focus.
    const auto keptFocus = KeepFocus();
    const auto item = findCurrentItem();
    // The item is null when the block has no sound or none matches; both calls receive it all the
    // same, so that the previous block's item does not stay marked.
    m_picker->SelectItem(item);
    m_picker->SetCurrentItem(item.get());
    m_picker->GetListBox()->ScrollToSelectedItem();
}

}

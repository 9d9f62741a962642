/*
 * Shows the BGM and the switching sound of the current slide as rows of controls, and turns what
 * the user does with them into edits of that slide. Control events run through edit or showPicker
 * into the ProjectEditor, and the editor's change events come back through updateUiStatus, which
 * refills the controls from the slide. m_updating breaks this circle: while it is raised, a
 * control that the refill changes edits nothing. The controls must exist before the handlers are
 * attached and before the first refill.
 */
#include "QuillonLib/Views/Panels/SlideSettingPanel.h"

#include "QuillonLib/Base/Folders.h"
#include "QuillonLib/Editor/ProjectEditor.h"
#include "QuillonLib/Style/ImageResources.h"
#include "QuillonLib/Style/MessageBox.h"
#include "QuillonLib/Views/Common/TimeInputBox.h"
#include "QuillonLib/Views/SoundLibrary/AudioSelectButton.h"
#include "QuillonLib/Views/SoundLibrary/AudioSelectPopup.h"
#include "QuillonLib/Views/SoundLibrary/SoundPreview.h"
#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Layout/TableCellAttribute.h"
#include "ZorlinGUI/Controls/Separator.h"

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;

namespace {

constexpr float DelayBoxLeftMargin = 14;

/// An item of the mode box. What it is called depends on whether music plays when the slide begins.
struct BgmChoice {
    QlnBgmMode mode;
    StringRef afterSilence; ///< Empty hides the item.
    StringRef afterMusic;
};

// The position of an entry is also its index in the mode box: index 2 stands for Start both when
// the user selects it and when showBgmMode does.
constexpr BgmChoice BgmChoices[] = {
    {QlnBgmMode::Continue, "BGMなし", "前のBGMを継続"},
    {QlnBgmMode::Stop, "", "BGMを停止"},
    {QlnBgmMode::Start, "BGMを開始", "BGMを変更"},
};

Ptr<AudioSelectButton> MakeSelectButton(StringRef name)
{
    auto button = MakePtr<AudioSelectButton>();
    button->SetName(name);
    button->SetFillWidth(true);
    return button;
}

}

SlideSettingPanel::SlideSettingPanel(std::shared_ptr<ProjectEditor> editor)
    : LabelItemListLayoutEditorPanel(std::move(editor))
{
    SetText("スライド");
    addBgmRows();
    addSeRows();
    addHandlers();
    listenToEditor();
    // Comes last, because it fills the controls that the calls above create. The handlers are
    // attached by then, so even the first fill relies on m_updating.
    updateUiStatus();
}

void SlideSettingPanel::addBgmRows()
{
    AddSectionItem(MakePtr<Separator>("BGM", ImageResources::GetInstance().VoiceIcon));
    m_bgmMode = MakePtr<SelectBox<TextItem>>(SelectBoxStyle::DropDown);
    m_bgmMode->SetName("bgmMode");
    m_bgmMode->SetFillWidth(true);
    // This text is provisional, as showBgmMode sets it anew for the slide at each refill.
    for (const BgmChoice& choice : BgmChoices)
        m_bgmMode->AddItem(MakePtr<TextItem>(choice.afterMusic));
    AddLabelItem("ステータス", m_bgmMode);

    m_bgmButton = MakeSelectButton("bgmButton");
    AddItem(m_bgmButton);
    AddLabelItem("音量", m_bgmVolume);
    m_bgmDelay = MakePtr<TimeInputBox>();
    m_bgmDelay->SetName("bgmDelay");
    AddLabelItem("開始遅延", m_bgmDelay);
    m_bgmDelay->FindTableCellAttribute()->margin.left = DelayBoxLeftMargin;
}

void SlideSettingPanel::addSeRows()
{
    AddSectionItem(MakePtr<Separator>("切り換え効果音", ImageResources::GetInstance().Se2Icon));
    m_seButton = MakeSelectButton("seButton");
    AddItem(m_seButton);
    m_seWait = MakePtr<CheckBox>("効果音の終了を待つ");
    m_seWait->SetName("seWait");
    AddItem(m_seWait);
    AddLabelItem("音量", m_seVolume);
}

void SlideSettingPanel::addHandlers()
{
    // The change is copied into the handler, since the lambdas passed in are gone by the time the
    // event fires.
    const auto editOn = [this](Event<>& event, auto change) { event += [this, change] { edit(change); }; };
    editOn(m_bgmMode->SelectionChanged, [this](const SlidePtr& slide) {
        // NoIndex matches no entry of BgmChoices, so it must not reach the table as an index.
        if (const int index = m_bgmMode->GetSelectedIndex(); index != SelectBoxBase::NoIndex)
            m_editor->ChangeBgmMode(slide, BgmChoices[index].mode);
    });
    editOn(m_seWait->CheckedChanged, [this](const SlidePtr& slide) {
        m_editor->SetSlideSeWaitType(slide, m_seWait->IsChecked() ? QlnWaitType::WaitForEnd : QlnWaitType::NoWait);
    });

    // Only the end of a drag edits, which makes the whole drag one undo step.
    editOn(m_bgmVolume->EndValueChange,
        [this](const SlidePtr& slide) { m_editor->ChangeBgmVolume(slide, m_bgmVolume->GetValue()); });
    editOn(m_bgmDelay->EndValueChange,
        [this](const SlidePtr& slide) { m_editor->ChangeBgmDelay(slide, m_bgmDelay->GetValue()); });
    // This volume belongs to the slide's effect object, so the editor gets slide->SE here and not
    // the slide.
    editOn(m_seVolume->EndValueChange,
        [this](const SlidePtr& slide) { m_editor->SetScriptSeVolume(slide->SE, m_seVolume->GetValue()); });

    // Both buttons share showPicker, and the member function pointer decides which sound of the
    // slide is set.
    m_bgmButton->Click +=
        [this](const MouseEventArg&) { showPicker(*m_bgmButton, /* isBgm */ true, &ProjectEditor::ChangeBgmItem); };
    m_seButton->Click +=
        [this](const MouseEventArg&) { showPicker(*m_seButton, /* isBgm */ false, &ProjectEditor::SetSlideSe); };
}

void SlideSettingPanel::listenToEditor()
{
    // Whatever has changed, the whole panel is refilled, because the controls depend on one
    // another: the BGM mode also decides whether the BGM button, volume and delay are enabled.
    const auto refresh = [this] { updateUiStatus(); };
    listen(m_editor->CurrentSlideChanged, refresh);
    listen(m_editor->PptSlidesReloaded, refresh);
    listen(m_editor->FavoriteItemsChanged, refresh);
    listen(m_editor->BgmLibraryLoaded, refresh);
    listen(m_editor->SlideSeChanged, refresh);
    listen(m_editor->SlideSeWaitTypeChanged, refresh);
    listen(m_editor->SlideSeVolumeChanged, refresh);
    listen(m_editor->SlideBgmModeChanged, refresh);
    listen(m_editor->SlideBgmFilePathChanged, refresh);
    listen(m_editor->SlideBgmVolumeChanged, refresh);
    listen(m_editor->SlideBgmDelayChanged, refresh);
}

void SlideSettingPanel::edit(const std::function<void(const SlidePtr&)>& change)
{
    // A copy, so that the change stays with this slide even if another one becomes current
    // meanwhile.
    const SlidePtr slide = m_editor->CurrentSlide();
    if (m_updating.IsRaised() || !slide)
        return;
    // Has to come before the change, or the change would fall into the previous group.
    m_editor->BeginEditGroup();
    change(slide);
}

void SlideSettingPanel::showPicker(AudioSelectButton& button, bool isBgm, AssignSound assign)
{
    const auto popup = MakePtr<AudioSelectPopup>(isBgm, button.GetAudioItem(), /* showButtons */ true);
    // Holds the editor and not the panel, and the popup only by reference: a counted pointer kept
    // in the popup's own events would keep the popup alive for good.
    const auto choose = [editor = m_editor, &popup = *popup, assign](const std::shared_ptr<AudioItem>& item) {
        // The slide is looked up when a sound is chosen, so it is the one current then, not the
        // one current when the popup opened. Without a slide the popup just closes.
        if (const SlidePtr slide = editor->CurrentSlide()) {
            editor->BeginEditGroup();
            std::invoke(assign, *editor, slide, item);
        }
        popup.Close();
    };
    popup->ItemChosen += choose;
    // Removal takes the same path as a choice, with null as the item.
    popup->GetRemoveButton()->Click += [choose](const MouseEventArg&) { choose(nullptr); };
    m_editor->BeginEditGroup();
    popup->ShowPopup(&button, {0, button.GetHeight()}, [](auto&&...) { StopAllSounds(); });
}

void SlideSettingPanel::updateUiStatus()
{
    // Declared outside the try block, so it stays raised until the function returns, also while
    // the error message is shown.
    const auto updating = m_updating.Raise();
    try {
        if (const SlidePtr slide = m_editor->CurrentSlide()) {
            showSe(*slide->SE);
            showBgm(*slide);
        } else {
            disableControls();
        }
    } catch (const std::exception& error) {
        ZORLIN_LOG_EXCEPTION(error);
        ShowErrorMessageBox(GetOwnerFrame(), FormatException(error));
    }
}

void SlideSettingPanel::disableControls()
{
    // The values of the last slide stay in the controls. Once there is a slide again, showSe and
    // showBgm between them set the enabled state of all seven.
    const std::initializer_list<Ptr<Widget>> controls{
        m_bgmMode, m_bgmButton, m_bgmVolume, m_bgmDelay, m_seButton, m_seWait, m_seVolume};
    for (const Ptr<Widget>& control : controls)
        control->SetEnable(false);
}

void SlideSettingPanel::showSe(const QlnSlideSE& effect)
{
    const auto item = m_editor->FindAudioItem(effect);
    // The lack of an item is not an error by itself: the error text appears only if the effect's
    // state is NotFound too.
    const bool isMissing = !item && effect.GetState() == QlnSeState::NotFound;
    m_seButton->SetEnable(true);
    m_seButton->SetAudioItem(item);
    m_seButton->SetErrorText(isMissing ? GetSeLibraryFolder().GetRelativePath(ExpandPathMacros(effect.AudioItem)) : "");
    m_seWait->SetChecked(effect.WaitType == QlnWaitType::WaitForEnd);
    // Without an item there is nothing to wait for and no volume to set. Only the button stays
    // enabled, so that a sound can be chosen.
    m_seWait->SetEnable(item != nullptr);
    m_seVolume->SetValue(effect.Volume);
    m_seVolume->SetEnable(item != nullptr);
}

void SlideSettingPanel::showBgm(const QlnSlide& slide)
{
    showBgmMode(slide);

    const auto item = m_editor->FindBgmItem(slide.BgmItem);
    const Path file = ExpandPathMacros(slide.BgmItem);
    // Missing means that a path is set, the library has no item for it and no such file exists. A
    // file on disk that the library does not know is no error: the item is null, but IsFile is
    // true.
    const bool isMissing = !item && !slide.BgmItem.IsEmpty() && !FileSystem::IsFile(file);
    m_bgmButton->SetAudioItem(item);
    m_bgmButton->SetErrorText(isMissing ? GetBgmLibraryFolder().GetRelativePath(file) : "");
    m_bgmVolume->SetValue(slide.BgmVolume);
    m_bgmDelay->SetValue(slide.BgmDelay);

    // In the other modes the values are still shown but cannot be edited, as they apply to music
    // that starts on this slide.
    const bool startsMusic = slide.BgmMode == QlnBgmMode::Start;
    m_bgmButton->SetEnable(startsMusic);
    m_bgmVolume->SetEnable(startsMusic);
    m_bgmDelay->SetEnable(startsMusic);
}

void SlideSettingPanel::showBgmMode(const QlnSlide& slide)
{
    // Picks the column of texts: Start reads "BGMを変更" if music is already playing and "BGMを開始" if
    // not.
    const bool isMusicPlaying = slide.IsPreviousBgmPlaying();
    for (int index = 0; const BgmChoice& choice : BgmChoices) {
        const StringRef text = isMusicPlaying ? choice.afterMusic : choice.afterSilence;
        // A hidden item still gets its afterMusic text, because the selection below follows the
        // slide's mode and not the visibility, so a hidden item can be the selected one.
        m_bgmMode->GetItems()[index]->SetText(text.IsEmpty() ? choice.afterMusic : text);
        m_bgmMode->SetItemVisible(index, !text.IsEmpty());
        if (choice.mode == slide.BgmMode)
            m_bgmMode->SetSelectedIndex(index);
        ++index;
    }
    m_bgmMode->SetEnable(true);
    m_bgmMode->Redraw();
}

}

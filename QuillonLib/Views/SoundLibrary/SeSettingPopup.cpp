/*
 * Builds a form for the sound effect of one script block and writes its changes to the model
 * through the project editor. The constructor adds the rows, then refresh() shows the sound and
 * sizes the popup. Later the editor's SeChanged event runs refresh() again, so a sound chosen in
 * the picker comes back by way of the editor. Wait mode and volume are read just once, when their
 * rows are built. Changing the wait mode or removing the effect closes the popup, while the volume
 * can be changed repeatedly with a preview.
 */
#include "QuillonLib/Views/SoundLibrary/SeSettingPopup.h"

#include "QuillonLib/Base/Folders.h"
#include "QuillonLib/Editor/ProjectEditor.h"
#include "QuillonLib/Model/QlnProject.h"
#include "QuillonLib/Model/QlnScriptSE.h"
#include "QuillonLib/Model/QlnValueRanges.h"
#include "QuillonLib/Sounds/Volume.h"
#include "QuillonLib/Views/Common/QlnLabelItemListLayoutPanel.h"
#include "QuillonLib/Views/SoundLibrary/AudioSelectButton.h"
#include "QuillonLib/Views/SoundLibrary/AudioSelectPopup.h"
#include "QuillonLib/Views/SoundLibrary/SoundPreview.h"
#include "ZorlinCore/Layout/TableCellAttribute.h"
#include "ZorlinGUI/Controls/CheckBox.h"
#include "ZorlinGUI/Controls/Slider.h"
#include "ZorlinGUI/Controls/TextBox.h"
#include "ZorlinGUI/Skin/CurrentSkin.h"
#include "ZorlinGUI/Skin/Figures.h"

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;

namespace {

constexpr float LabelItemGap = 20;
constexpr float NoticeHeight = 60;
constexpr float SliderWidth = 200;
constexpr SizeF RemoveButtonSize{80, 28};
constexpr float RemoveButtonTopMargin = 16;
// The slider's end and also the cap for previews, so the project's volume cannot push a preview
// beyond what the slider can set.
constexpr float MaxVolume = ValueRanges::Volume.Maximum;
constexpr float Percent = 100;

template <typename T, typename... Arguments>
Ptr<T> makeNamed(StringRef name, Arguments... arguments)
{
    auto widget = MakePtr<T>(arguments...);
    widget->SetName(name);
    return widget;
}

}

SeSettingPopup::SeSettingPopup(std::shared_ptr<QlnScript> script, std::shared_ptr<ProjectEditor> editor)
    : m_script(std::move(script))
    , m_editor(std::move(editor))
{
    // Checked before any row is built, since the rows and their handlers use both without asking.
    // The script's SE must be set too: the wait and volume rows dereference it.
    if (!m_script)
        ZORLIN_THROW(InvalidArgumentException("script is null"));
    if (!m_editor)
        ZORLIN_THROW(InvalidArgumentException("editor is null"));
    SetBackColor(Color::White());
    SetName("SeSettingPopup");
    SetText("SeSettingPopup");

    const auto form = MakePtr<QlnLabelItemListLayoutPanel>(LabelItemGap, 0);
    SetOutline(form->GetBackground(), 1, CurrentStyle().Base.BorderColor.Normal);
    Margin margin = form->GetOuterMargin();
    margin.bottom /= 2;
    form->SetOuterMargin(margin);
    addSoundRows(*form);
    addWaitRow(*form);
    addVolumeRow(*form);
    addRemoveRow(*form);
    SetMainWidget(form);

    OnClosed += StopAllSounds;
    // Needs the main widget in place, because it measures that widget to size the popup.
    refresh();
    // The handler captures this, while the editor is shared and can outlive the popup, so the
    // connection is kept in a member.
    m_connections.Add(m_editor->SeChanged, [this] { refresh(); });
}

void SeSettingPopup::addSoundRows(QlnLabelItemListLayoutPanel& form)
{
    m_notice = makeNamed<TextBox>("noticeBox", /*multiLine*/ true, /*readOnly*/ true);
    m_notice->SetNoBorder(true);
    m_notice->SetFillWidth(true);
    m_notice->SetHeight(NoticeHeight);
    form.AddItem(m_notice);

    m_selectButton = makeNamed<AudioSelectButton>("selectButton");
    m_selectButton->Click += [this](const MouseEventArg&) { showPicker(); };
    form.AddItem(m_selectButton);
}

void SeSettingPopup::addWaitRow(QlnLabelItemListLayoutPanel& form)
{
    const auto checkBox = makeNamed<CheckBox>("waitCheckBox", "効果音の終了を待つ");
    // Set before the handler is attached, so that showing the stored state neither edits the
    // script nor closes the popup.
    checkBox->SetChecked(m_script->SE->WaitType == QlnWaitType::WaitForEnd);
    checkBox->CheckedChanged += [this, &box = *checkBox] {
        m_editor->SetScriptSeWaitType(m_script, box.IsChecked() ? QlnWaitType::WaitForEnd : QlnWaitType::NoWait);
        Close();
    };
    form.AddItem(checkBox);
}

void SeSettingPopup::addVolumeRow(QlnLabelItemListLayoutPanel& form)
{
    const auto slider = makeNamed<Slider>("volumeSlider");
    slider->SetMaximum(MaxVolume);
    slider->SetWidth(SliderWidth);
    slider->GetNumInput()->SetDecimalPlaces(0);
    // Just the shown number is scaled: a volume of 0.5 appears as 50, and an entered 50 goes back
    // as 0.5.
    slider->SetValueFormatter(
        [](float volume) { return volume * Percent; }, [](float shown) { return shown / Percent; });
    slider->SetValue(m_script->SE->Volume);
    slider->ValueChanged += [this, &volume = *slider] { changeVolume(volume.GetValue()); };
    form.AddLabelItem("音量", slider);
}

void SeSettingPopup::addRemoveRow(QlnLabelItemListLayoutPanel& form)
{
    const auto button = makeNamed<Button>("removeSeButton", Button::Style::Secondary, "削除");
    button->SetSize(RemoveButtonSize);
    button->Click += [this](const MouseEventArg&) {
        m_editor->SetScriptSe(m_script, nullptr);
        Close();
    };
    form.AddWideItem(button);
    button->FindTableCellAttribute()->margin.top = RemoveButtonTopMargin;
}

void SeSettingPopup::refresh()
{
    // When the library lacks the sound, the button keeps its former item and the notice names the
    // expanded path.
    const auto item = m_editor->FindAudioItem(*m_script->SE);
    if (item)
        m_selectButton->SetAudioItem(item);
    else
        m_notice->SetText(String::Format("ファイルがありません: {}", ExpandPathMacros(m_script->SE->AudioItem)));
    m_notice->SetVisible(!item);

    const auto form = GetMainWidget();
    const float width = form->GetPreferredWidth();
    // The height depends on the width, so the width is settled first.
    SetClientSize({width, form->GetPreferredHeight(width)});
    form->Layout();
}

void SeSettingPopup::changeVolume(float volume)
{
    const auto& project = m_editor->GetProject();
    if (!project)
        return;
    // The script's own volume is stored unscaled. The preview multiplies it by the project's: 0.5
    // with a project volume of 0.8 is played as 0.4. A sound that is not found is still edited,
    // but not played.
    m_editor->SetScriptSeVolume(m_script->SE, volume);
    if (const auto item = m_editor->FindAudioItem(*m_script->SE))
        PreviewSound(*item, VolumeToGain(std::clamp(volume * project->SeVolume, 0.0f, MaxVolume)));
}

void SeSettingPopup::showPicker()
{
    const auto picker
        = MakePtr<AudioSelectPopup>(/*isBgm*/ false, m_selectButton->GetAudioItem(), /*showButtons*/ true);
    // Copied into both handlers below, so it outlasts this function. The reference to the picker
    // holds because the picker's own events keep the handlers.
    const auto assign = [this, &popup = *picker](const std::shared_ptr<AudioItem>& item) {
        m_editor->BeginEditGroup();
        m_editor->SetScriptSe(m_script, item);
        popup.Close();
    };
    picker->ItemChosen += assign;
    picker->GetRemoveButton()->Click += [this, assign](const MouseEventArg&) {
        assign(nullptr);
        Close();
    };

    m_editor->BeginEditGroup();
    // The callback holds a Ptr to this popup until the picker is done with it, though its body
    // does not use it.
    picker->ShowPopup(m_selectButton.Get(), {0, m_selectButton->GetHeight()},
        [self = Ptr(this)](const Ptr<Widget>&, int) { StopAllSounds(); });
}

}

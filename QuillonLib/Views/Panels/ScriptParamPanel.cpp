/*
 * Shows the voice and emotion parameters of the active blocks as rows of sliders, and writes a
 * moved slider back to all of those blocks. The general rows are made once, whereas the emotion
 * rows are rebuilt when the set of narrators changes. Values come in from the first active block,
 * either as a whole through showValues or one at a time through echo. Both raise m_updating, which
 * keeps the sliders' own handlers from sending those values back to the editor.
 */
#include "QuillonLib/Views/Panels/ScriptParamPanel.h"

#include "QuillonLib/Editor/ProjectEditor.h"
#include "QuillonLib/Model/QlnSlide.h"
#include "QuillonLib/Model/QlnValueRanges.h"
#include "QuillonLib/Style/ImageResources.h"
#include "ZorlinGUI/Controls/Separator.h"

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;
using Ostrel::Kantelo::EmotionInfo;
using Ostrel::Kantelo::NarratorInfo;

namespace {

constexpr float LabelMinWidth = 60;

// The key names the value in a block's GeneralParams and in the change events, and the default is
// shown for a block that lacks it.
struct GeneralParam {
    StringRef key;
    StringRef label;
    ValueRanges::Range<float> percent;
    float defaultValue;
};

constexpr GeneralParam GeneralParams[] = {
    {"speed", "速さ", ValueRanges::SpeedPercent, 100},
    {"pitch", "ピッチ", ValueRanges::PitchPercent, 0},
    {"pause", "ポーズ", ValueRanges::PausePercent, 100},
    {"volume", "音量", ValueRanges::VoiceVolumePercent, 100},
};

// Emotions count as the same when their keys match; their display names are not compared.
bool Offers(const NarratorInfo& narrator, const EmotionInfo& emotion)
{
    return std::ranges::find(narrator.Emotions, emotion.Key, &EmotionInfo::Key) != narrator.Emotions.end();
}

}

ScriptParamPanel::ScriptParamPanel(std::shared_ptr<ProjectEditor> editor)
    : LabelItemListLayoutEditorPanel(std::move(editor))
{
    SetText("ボイス設定");
    const ImageResources& images = ImageResources::GetInstance();
    AddSectionItem(MakePtr<Separator>("ボイス", images.VoiceIcon));
    for (const GeneralParam& param : GeneralParams) {
        m_generalSliders.Add(addRow(param.key, param.label, param.defaultValue,
            MakeFormSlider(param.label, param.percent.Minimum, param.percent.Maximum),
            &ProjectEditor::ChangeScriptGeneralParam));
    }
    // This heading comes after the general rows, because emotion rows are added later and belong
    // below it.
    AddSectionItem(MakePtr<Separator>("感情", images.EmotionIcon));

    listen(m_editor->ActiveScriptsChanged, [this] { updateActiveScripts(); });
    listen(m_editor->ScriptNarratorChanged, [this] {
        updateEmotionSliders();
        relayout();
    });
    listen(m_editor->ScriptGeneralParamChanged, [this](const auto&... change) { echo(m_generalSliders, change...); });
    listen(m_editor->ScriptEmotionParamChanged, [this](const auto&... change) { echo(m_emotionSliders, change...); });

    // updateActiveScripts would return early here if no block is active, since both lists would be
    // empty, and the sliders would stay enabled.
    m_activeScripts = findActiveScripts();
    showActiveScripts();
}

float ScriptParamPanel::GetLabelMinWidth() const
{
    return LabelMinWidth;
}

ScriptParamPanel::ParamSlider ScriptParamPanel::addRow(
    StringRef key, StringRef label, float defaultValue, const Ptr<Slider>& slider, ChangeParam change)
{
    // The handler keeps its own copy of the key. It refers to the slider by plain reference,
    // because a shared pointer stored in the slider's own event would keep the slider alive.
    slider->EndValueChange += [this, key = String(key), &slider = *slider, change] {
        if (m_updating.IsRaised())
            return;
        // Opened once before the loop, so that the changes to the active blocks belong to one edit
        // group.
        m_editor->BeginEditGroup();
        for (const ScriptPtr& script : m_activeScripts)
            std::invoke(change, *m_editor, script, key, slider.GetValue());
    };
    return {key, defaultValue, AddLabelItem(label, slider), slider};
}

void ScriptParamPanel::showValues(const SliderList& sliders, const Property::Value& values)
{
    const auto updating = m_updating.Raise();
    for (const ParamSlider& row : sliders)
        row.slider->SetValue(values.GetFloat(row.key, row.defaultValue));
}

// Follows a change made to a block, whether from this panel or elsewhere. With blocks A and B
// active the sliders show A, so a change to B is ignored. Without the guard, showing A's new value
// could write it to B as well.
void ScriptParamPanel::echo(const SliderList& sliders, const ScriptPtr& script, StringRef key, float value)
{
    if (m_activeScripts.IsEmpty() || script != m_activeScripts.front())
        return;
    const auto updating = m_updating.Raise();
    for (const ParamSlider& row : sliders) {
        if (row.key == key)
            row.slider->SetValue(value);
    }
}

List<ScriptPtr> ScriptParamPanel::findActiveScripts() const
{
    const SlidePtr slide = m_editor->CurrentSlide();
    return slide ? slide->GetActiveScripts() : List<ScriptPtr>();
}

void ScriptParamPanel::updateActiveScripts()
{
    List<ScriptPtr> scripts = findActiveScripts();
    if (scripts == m_activeScripts)
        return;
    m_activeScripts = std::move(scripts);
    showActiveScripts();
    relayout();
}

void ScriptParamPanel::showActiveScripts()
{
    // With no active block the general sliders keep their last values and are merely disabled.
    if (!m_activeScripts.IsEmpty())
        showValues(m_generalSliders, m_activeScripts.front()->GeneralParams);
    for (const ParamSlider& row : m_generalSliders)
        row.slider->SetEnable(!m_activeScripts.IsEmpty());
    updateEmotionSliders();
}

// Compares narrators by name and keeps the rows if they are the same. Moving between two blocks of
// one narrator thus changes the values alone. With no active block the narrator list is empty, and
// so are the rows.
void ScriptParamPanel::updateEmotionSliders()
{
    NarratorList narrators = getActiveNarrators();
    if (!std::ranges::equal(narrators, m_narrators, {}, &NarratorInfo::Name, &NarratorInfo::Name)) {
        m_narrators = std::move(narrators);
        clearEmotionSliders();
        for (const EmotionInfo& emotion : getCommonEmotions(m_narrators)) {
            m_emotionSliders.Add(addRow(emotion.Key, emotion.Name, 0,
                MakeFormSlider(emotion.Key, ValueRanges::EmotionPercent.Minimum, ValueRanges::EmotionPercent.Maximum),
                &ProjectEditor::ChangeScriptEmotionParam));
        }
    }
    if (!m_activeScripts.IsEmpty())
        showValues(m_emotionSliders, m_activeScripts.front()->EmotionParams);
}

void ScriptParamPanel::clearEmotionSliders()
{
    const auto updating = m_updating.Raise();
    // The member list is emptied before the first row is removed, so nothing called during the
    // removal finds a half removed row in it.
    for (const ParamSlider& row : std::exchange(m_emotionSliders, {})) {
        RemoveChild(row.label);
        RemoveChild(row.slider);
    }
}

// Filters the editor's narrators, which keeps their order and lists a narrator once even if
// several blocks use it. A block whose narrator is not in that list adds nothing.
ScriptParamPanel::NarratorList ScriptParamPanel::getActiveNarrators() const
{
    NarratorList narrators = m_editor->Narrators();
    narrators.RemoveIf([this](const NarratorInfo& narrator) {
        return std::ranges::find(m_activeScripts, narrator.Name, &QlnScript::NarratorName) == m_activeScripts.end();
    });
    return narrators;
}

// Starts with the first narrator's emotions and strikes out those that another one lacks. From
// joy, anger, sadness and a second narrator with anger and joy, joy and anger remain, in the first
// one's order.
List<EmotionInfo> ScriptParamPanel::getCommonEmotions(const NarratorList& narrators)
{
    if (narrators.IsEmpty())
        return {};
    List<EmotionInfo> emotions = narrators.front().Emotions;
    for (const NarratorInfo& narrator : narrators)
        emotions.RemoveIf([&](const EmotionInfo& emotion) { return !Offers(narrator, emotion); });
    return emotions;
}

// The number of rows may have changed, so the rows are placed first and the new size is reported
// afterwards.
void ScriptParamPanel::relayout()
{
    Layout();
    NotifyPanelSizeChanged();
}

}

#pragma once

#include "Ostrel/Speech/NarratorInfo.h"
#include "QuillonLib/Views/Common/LabelItemListLayoutEditorPanel.h"
#include "QuillonLib/Views/Panels/PanelParts.h"

namespace Quillon {

/// The voice of the blocks that the caret or the selection touches. The sliders show the first of them, and set all.
class ScriptParamPanel final : public LabelItemListLayoutEditorPanel {
public:
    static constexpr Zorlin::StringRef PanelId = "ScriptParamPanel";

    explicit ScriptParamPanel(std::shared_ptr<ProjectEditor> editor);

    Zorlin::StringRef GetPanelId() const override { return PanelId; }
    float GetLabelMinWidth() const override;

private:
    using NarratorList = Zorlin::List<Ostrel::Kantelo::NarratorInfo>;
    using ChangeParam = void (ProjectEditor::*)(const ScriptPtr&, Zorlin::StringRef, float);

    /// One row of the form.
    struct ParamSlider {
        Zorlin::String key;
        float defaultValue = 0; ///< For a block that lacks the key.
        Zorlin::Ptr<Zorlin::GUI::Label> label;
        Zorlin::Ptr<Zorlin::GUI::Slider> slider;
    };
    using SliderList = Zorlin::List<ParamSlider>;

    ParamSlider addRow(Zorlin::StringRef key, Zorlin::StringRef label, float defaultValue,
        const Zorlin::Ptr<Zorlin::GUI::Slider>& slider, ChangeParam change);
    void showValues(const SliderList& sliders, const Zorlin::Property::Value& values);
    void echo(const SliderList& sliders, const ScriptPtr& script, Zorlin::StringRef key, float value);

    Zorlin::List<ScriptPtr> findActiveScripts() const;
    void updateActiveScripts();
    void showActiveScripts();
    void updateEmotionSliders();
    void clearEmotionSliders();
    NarratorList getActiveNarrators() const;
    static Zorlin::List<Ostrel::Kantelo::EmotionInfo> getCommonEmotions(const NarratorList& narrators);
    void relayout();

    UpdateGuard m_updating;
    SliderList m_generalSliders;
    SliderList m_emotionSliders;
    NarratorList m_narrators; ///< Those whose common emotions are shown.
    Zorlin::List<ScriptPtr> m_activeScripts;
};

}

#pragma once

#include "QuillonLib/Editor/EditorEvents.h"
#include "QuillonLib/Editor/Preview/PreviewPlayer.h"
#include "QuillonLib/Sounds/MusicPlayer.h"

namespace Quillon {

class KanteloController;
class ProjectEditor;
class SlidePictures;

/// The preview of an editor: it builds the events, and turns what the player asks for into sound and editor events.
class EditorPreview final : public PreviewOperator {
public:
    /// A sound output that cannot be opened is logged, and leaves previews silent until one can.
    EditorPreview(ProjectEditor& editor, SlidePictures& pictures, std::shared_ptr<KanteloController> controller);

    void PlayAll(double from);
    void PlaySlide(const SlidePtr& slide, double from, double to);
    void StopAtSpokenWord();
    PreviewPlayer& GetPlayer() { return m_player; }

    double GetTime() const { return m_time; }
    std::int64_t GetScriptAtPreviewTime(const SlidePtr& slide) const;
    void SetSlidePreviewTime(double time) override;
    void SetProjectPreviewTime(double time) override;

private:
    void NotifyPreviewStateChanged() override;
    double GetSoundLatency() const override;
    Voice SynthesizeVoice(const Zorlin::Property::Value& request, double offset) override;
    void PlayVoice(const Voice& voice) override;
    void PlaySE(const std::shared_ptr<AudioItem>& item, float gain) override;
    void StartBGM(const Zorlin::Path& file, float gain) override { m_music->Start(file, gain); }
    void BgmGradient(float rate) override { m_music->SetGradient(rate); }
    void StopBGM() override { m_music->Stop(); }
    void CheckSound() override;

    void openSoundOut();
    void start(PreviewEventList events, double from, double to, bool wholeProject);

    ProjectEditor& m_editor;
    SlidePictures& m_pictures;
    const std::shared_ptr<KanteloController> m_controller;
    // While a preview plays, the player's thread uses these three, and the GUI thread does not change them.
    std::shared_ptr<Ostrel::SoundOut> m_soundOut;
    std::optional<MusicPlayer> m_music;
    Voice m_latestVoice;
    std::atomic<float> m_voiceGain = 1;
    double m_time = 0;
    // Last, so that its thread has ended before the members above go.
    PreviewPlayer m_player{*this};
};

}

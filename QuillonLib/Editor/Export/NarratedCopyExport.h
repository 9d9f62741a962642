#pragma once

#include "Ostrel/Presentation/EmbeddedSlideAudio.h"
#include "QuillonLib/Editor/ProjectEditor.h"

#include <map>
#include <memory>

namespace Quillon {

class SoundTroubles;

/// Earlier versions wrote every narrated copy's sounds into one folder of the working folder, which stayed. For the
/// start of the program: removes it once none of it has changed for a day, which no export of theirs comes near, since
/// each writes all its sounds there first. Never throws.
void RemoveEarlierSharedSoundFolder(const Zorlin::Path& workingFolder);

/// One export of a presentation that plays its narration by itself. It runs on a worker: the GUI thread only draws up
/// a plan of the sounds and timings, and the worker mixes and writes from that.
class NarratedCopyExport {
public:
    NarratedCopyExport(ProjectEditor& editor, VoicePredictor& predictor, Zorlin::ProgressInfo& progress);

    /// Answers the sentences that name the effects and music left out, as too long or without the memory to decode
    /// them; empty when none was.
    Zorlin::String Run(const Zorlin::Path& output);

private:
    using Samples = std::shared_ptr<const Zorlin::List<float>>;

    /// A sound effect or a voice.
    struct Clip {
        double Start = 0; ///< Seconds from the slide's start.
        float Volume = 1;
        std::shared_ptr<AudioItem> Effect = {};
        Samples Voice = {};
    };

    struct SlidePlan {
        EmbeddedSlideAudio Record; ///< Still without its files.
        std::vector<Clip> Clips;
        Zorlin::Path Music; ///< Empty unless the slide starts some.
        float MusicVolume = 1;
    };

    void waitForPredictions();
    void synthesizeVoices();
    /// Into the folder, under the names that the copy gives the sounds' shapes.
    Zorlin::List<EmbeddedSlideAudio> writeSoundFiles(
        const std::vector<SlidePlan>& plans, const Zorlin::Path& folder) const;
    static std::vector<float> mix(const SlidePlan& plan, const std::shared_ptr<SoundTroubles>& troubles);

    // On the GUI thread.
    SlidePlan planSlide(int index) const;
    double planEffect(const QlnSeBase& effect, double start, SlidePlan& plan) const;
    void planMusic(int index, SlidePlan& plan) const;

    ProjectEditor& m_editor;
    VoicePredictor& m_predictor;
    Zorlin::ProgressInfo& m_progress;
    std::map<ScriptPtr, Samples> m_voices;
    /// The effects and music left out, as the end names them.
    const std::shared_ptr<SoundTroubles> m_troubles;
};

}

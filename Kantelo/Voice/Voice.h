#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

struct _HTS_Engine;

namespace Kantelo {

/// A fraction of a phone, in which the sound is steady.
struct VoiceState {
    std::size_t frames = 0;
    bool voiced = false;
    double pitch = 0; ///< Semitones above 1 Hz; meaningless unless voiced.
};

/// A sentence, ready to be rendered.
struct Score {
    std::vector<std::string> labels;
    std::vector<VoiceState> states; ///< StatesPerPhone for each label.

    /// A frame's pitch is `contourShare` times the voice's own, plus its entry here, in semitones above 1 Hz.
    std::vector<double> pitch;
    double contourShare = 1;

    std::size_t FrameCount() const { return pitch.size(); }
};

/// The HTS engine with the files of one speaker, which it mixes by weight.
class Voice {
public:
    enum class Language { Japanese, English, Other };

    /// Throws std::runtime_error. A damaged file can also crash the engine: try unknown files in another process first.
    explicit Voice(std::vector<std::string> files);

    Language GetLanguage() const;
    std::size_t StatesPerPhone() const;
    double FrameSeconds() const;

    /// One for each file, adding up to 1.
    void SetWeights(std::span<const double> weights);

    /// How the voice would speak the labels if left to itself.
    std::vector<VoiceState> Propose(std::vector<std::string> labels);

    /// Samples within -1..1, at the link's sample rate.
    std::vector<float> Render(const Score& score);

private:
    struct EngineDeleter {
        void operator()(_HTS_Engine* engine) const;
    };

    void generateStates(std::vector<std::string> labels);
    void imposeStates(std::span<const VoiceState> states);
    void imposePitch(const Score& score);

    std::unique_ptr<_HTS_Engine, EngineDeleter> m_engine;
};

}

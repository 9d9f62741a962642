#pragma once

#include "Kantelo/Voice/Phone.h"
#include "Kantelo/Voice/Voice.h"

#include <functional>

namespace Kantelo {

struct Delivery {
    double speed = 1; ///< Divides every length.
    double pitch = 0; ///< In steps of four semitones.
    double pause = 1; ///< Multiplies the pauses.
    std::vector<double> emotions; ///< 0..1 for each of the voice's files after the first; missing ones are 0.
};

/// Turns tokens into timed speech with one voice. Prediction and synthesis share every decision, so they agree.
class Speaker {
public:
    using SampleSink = std::function<void(std::span<const float>)>;

    /// The first file is the base, and the others are emotions. Throws, or crashes, as Voice does.
    explicit Speaker(std::vector<std::string> files);

    Voice::Language GetLanguage() const { return m_voice.GetLanguage(); }

    /// Fills in the tokens' times and intonations, and returns the length of the whole in seconds.
    double Predict(std::vector<Token>& tokens, const Delivery& delivery);

    /// Hands the samples from `startTime` (seconds) on to the sink, a sentence at a time.
    void Speak(std::vector<Token> tokens, const Delivery& delivery, double startTime, const SampleSink& sink);

    /// Says a few moras to itself, which only a sound voice survives.
    void Rehearse();

private:
    std::vector<Phone> writeLabels(const Sentence& sentence) const;
    void mixEmotions(const Delivery& delivery);
    double measureMeanPitch();

    /// Also writes the times and intonations into the sentence's moras.
    Score compose(const Sentence& sentence, const Delivery& delivery, double startTime);
    void composeLengths(Score& score, std::span<const Phone> phones, const Delivery& delivery, double startTime) const;
    void composePitch(Score& score, std::span<const Phone> phones, const Delivery& delivery) const;
    std::span<VoiceState> statesOf(Score& score, std::size_t phoneIndex) const;

    std::size_t m_fileCount;
    Voice m_voice;
    double m_meanPitch = 0; ///< Semitones above 1 Hz.
};

}

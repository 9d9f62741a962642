/*
 * Wraps one HTS engine, which holds the model, the mixing weights and the last utterance. Propose
 * generates states for the labels and reads them out, for the caller to adjust. Render generates
 * them again, writes the adjusted ones over them, and lets the engine go on to parameters and then
 * samples, changing the pitch in between. The sound is then scaled, limited and resampled. Weights
 * set beforehand govern both calls, and each call discards the utterance of the one before.
 */
#include "Kantelo/Voice/Voice.h"

#include "Kantelo/Voice/Resample.h"
#include "Ostrel/Speech/Link/Protocol.h"

#include <HTS_engine.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace Kantelo {

namespace {

constexpr std::size_t PitchStream = 1;
// The engine keeps pitch as the natural logarithm of the frequency, in which an octave is ln 2. So
// 440 Hz is about 105.4 semitones above 1 Hz.
constexpr double SemitonesPerLogUnit = 12 / std::numbers::ln2;

/// From the engine's 16-bit scale, so that ordinary speech peaks a little below the ceiling.
constexpr double SampleScale = 1.2 / 32768;
// Leaves some room below full scale, as resampling can raise a peak a little.
constexpr float Ceiling = 0.9f;
/// The least time in which the limiter may halve or double its gain. Any faster would be heard as distortion.
constexpr double LimiterSeconds = 0.02;

// The pointers lead into the strings' own buffers, so the strings must stay alive and unchanged
// while the engine reads them.
std::vector<char*> ToPointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    pointers.reserve(texts.size());
    for (std::string& text : texts)
        pointers.push_back(text.data());
    return pointers;
}

void Check(bool succeeded, const char* failure)
{
    if (!succeeded)
        throw std::runtime_error(failure);
}

/// Turns the sound down smoothly around what would pass the ceiling. Very short sentences can, by far.
void Limit(std::span<float> samples, int rate)
{
    // The factor by which the gain may change from one sample to the next: at 48000 Hz it takes
    // 960 samples to double.
    const auto step = static_cast<float>(std::exp2(1 / (LimiterSeconds * rate)));
    std::vector<float> gains(samples.size());
    // The first pass finds the gain each sample needs and lets it recover slowly after a peak: a
    // sample of 1.8 needs 0.9 / 1.8 = 0.5. Quiet samples need 1, so nothing is made louder.
    float gain = 1;
    for (std::size_t index = 0; index < samples.size(); ++index)
        gains[index] = gain = std::min(gain * step, Ceiling / std::max(Ceiling, std::abs(samples[index])));
    // Going backwards, the same limit on the rise makes the gain sink gradually ahead of a peak,
    // instead of dropping at it.
    for (std::size_t index = samples.size(); index-- > 0;) {
        gain = std::min(gain * step, gains[index]);
        samples[index] *= gain;
    }
}

}

void Voice::EngineDeleter::operator()(HTS_Engine* engine) const
{
    // Clearing frees the model, but not the last utterance.
    HTS_Engine_refresh(engine);
    HTS_Engine_clear(engine);
    delete engine;
}

// The engine is owned before anything can fail, so if a check below throws, its deleter still
// runs.
Voice::Voice(std::vector<std::string> files)
    : m_engine(std::make_unique<HTS_Engine>().release())
{
    HTS_Engine_initialize(m_engine.get());
    Check(HTS_Engine_load(m_engine.get(), ToPointers(files).data(), files.size()), "cannot load the voice");
    // The pitch stream is used by its index from here on without another test.
    Check(HTS_Engine_get_nstream(m_engine.get()) > PitchStream, "the voice has no pitch");
}

Voice::Language Voice::GetLanguage() const
{
    const std::string_view format = HTS_Engine_get_fullcontext_label_format(m_engine.get());
    return format == "HTS_TTS_JPN" ? Language::Japanese : format == "HTS_TTS_ENG" ? Language::English : Language::Other;
}

std::size_t Voice::StatesPerPhone() const
{
    return HTS_Engine_get_nstate(m_engine.get());
}

double Voice::FrameSeconds() const
{
    // The engine counts a frame in samples: 240 of them at 48000 Hz are 5 ms.
    return static_cast<double>(HTS_Engine_get_fperiod(m_engine.get()))
        / static_cast<double>(HTS_Engine_get_sampling_frequency(m_engine.get()));
}

// Durations, parameters and global variance each have their own weights in the engine. All get the
// same, so that a file's share in the timing matches its share in the sound. There must not be
// more weights than loaded files.
void Voice::SetWeights(std::span<const double> weights)
{
    HTS_Engine* engine = m_engine.get();
    for (std::size_t file = 0; file < weights.size(); ++file) {
        HTS_Engine_set_duration_interpolation_weight(engine, file, weights[file]);
        for (std::size_t stream = 0; stream < HTS_Engine_get_nstream(engine); ++stream) {
            HTS_Engine_set_parameter_interpolation_weight(engine, file, stream, weights[file]);
            HTS_Engine_set_gv_interpolation_weight(engine, file, stream, weights[file]);
        }
    }
}

std::vector<VoiceState> Voice::Propose(std::vector<std::string> labels)
{
    generateStates(std::move(labels));
    HTS_Engine* engine = m_engine.get();
    std::vector<VoiceState> states(HTS_Engine_get_total_state(engine));
    for (std::size_t index = 0; index < states.size(); ++index) {
        // Voicing is decided by the engine's own threshold. Entry 0 of the mean is the log pitch
        // itself.
        states[index] = {HTS_Engine_get_state_duration(engine, index),
            engine->sss.sstream[PitchStream].msd[index] > HTS_Engine_get_msd_threshold(engine, PitchStream),
            HTS_Engine_get_state_mean(engine, PitchStream, index, 0) * SemitonesPerLogUnit};
    }
    return states;
}

std::vector<float> Voice::Render(const Score& score)
{
    HTS_Engine* engine = m_engine.get();
    // The engine may still hold another sentence. The same labels give the same number of states,
    // which the score's states rely on to fit.
    generateStates(score.labels);
    imposeStates(score.states);
    Check(HTS_Engine_generate_parameter_sequence(engine), "cannot generate the voice's parameters");
    // The pitch of single frames exists only now, and the samples are made from it next.
    imposePitch(score);
    Check(HTS_Engine_generate_sample_sequence(engine), "cannot generate the voice's samples");

    std::vector<float> samples(HTS_Engine_get_nsamples(engine));
    for (std::size_t index = 0; index < samples.size(); ++index) {
        const double sample = HTS_Engine_get_generated_speech(engine, index);
        // A NaN would slip through the limiter, where comparisons with it fail, and go on into the
        // resampler.
        Check(std::isfinite(sample), "the voice is damaged");
        samples[index] = static_cast<float>(sample * SampleScale);
    }
    const auto rate = static_cast<int>(HTS_Engine_get_sampling_frequency(engine));
    Limit(samples, rate);
    return Resample(std::move(samples), rate, Ostrel::Kantelo::SampleRate);
}

void Voice::generateStates(std::vector<std::string> labels)
{
    // Drops the last utterance, while the model and the weights stay.
    HTS_Engine_refresh(m_engine.get());
    Check(HTS_Engine_generate_state_sequence_from_strings(m_engine.get(), ToPointers(labels).data(), labels.size()),
        "cannot generate the voice's states");
}

// The engine's own phoneme alignment gives every state at least a frame, which is too slow for fast speech.
void Voice::imposeStates(std::span<const VoiceState> states)
{
    // The total must equal the sum of the durations, as the engine lays out its frames by it.
    // Voicing is only ever taken away here: a value of 0 does not pass the threshold.
    HTS_SStreamSet& set = m_engine->sss;
    set.total_frame = 0;
    for (std::size_t index = 0; index < states.size(); ++index) {
        set.duration[index] = states[index].frames;
        set.total_frame += states[index].frames;
        if (!states[index].voiced)
            set.sstream[PitchStream].msd[index] = 0;
    }
}

// Done on frames: a change to a state's mean would be smoothed away and leak into the moras around it.
void Voice::imposePitch(const Score& score)
{
    const HTS_PStream& stream = m_engine->pss.pstream[PitchStream];
    // The engine stores pitch for voiced frames only, so the rows need their own count: if frames
    // 1 and 2 are the first voiced ones, they use rows 0 and 1.
    std::size_t voicedFrames = 0;
    for (std::size_t frame = 0; frame < score.FrameCount(); ++frame) {
        if (!stream.msd_flag[frame])
            continue;
        double& logPitch = stream.par[voicedFrames++][0];
        logPitch = logPitch * score.contourShare + score.pitch[frame] / SemitonesPerLogUnit;
    }
}

}

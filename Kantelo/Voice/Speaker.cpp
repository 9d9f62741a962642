/*
 * Turns tokens into sound, one sentence at a time. For each sentence it writes the labels, asks
 * the voice for the states it would choose, and then settles first the lengths and then the pitch,
 * which is listed frame by frame for those lengths. Times and intonations travel back through the
 * phones' pointers into the moras. Predict stops there, while Speak goes on to render and hand
 * over the samples. Both set the voice's emotion weights first, because the voice keeps the
 * weights of whichever call came last.
 */
#include "Kantelo/Voice/Speaker.h"

#include "Kantelo/Reading/AccentRules.h"
#include "Kantelo/Reading/Kana.h"
#include "Kantelo/Voice/EnglishLabels.h"
#include "Kantelo/Voice/JapaneseLabels.h"
#include "Ostrel/Speech/Link/Protocol.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Kantelo {

namespace {

using Ostrel::Kantelo::SampleRate;

constexpr double SemitonesPerPitchStep = 4;
constexpr double SemitonesPerIntonationStep = 2;
// In intonation steps, so 6 semitones either way.
constexpr double MaxIntonation = 3;
// For the silence that opens a sentence. The speed shortens it, but the pause setting does not.
constexpr double LeadInSeconds = 0.05;
constexpr double GlideSeconds = 0.02; ///< Either side of a change of pitch.
// A two-hundredth of a second, 5 ms, at whatever sample rate.
constexpr std::size_t FadeSamples = SampleRate / 200;

/// Enough of an English voice's melody to keep it alive, too little to be heard as an accent.
constexpr double EnglishContourShare = 0.15;

// Relies on the order of Pause: Sentence and anything ranked above it get the longest silence.
double PauseSeconds(Pause pause)
{
    return pause >= Pause::Sentence ? 0.5 : pause == Pause::Comma ? 0.25 : 0.08;
}

double LengthOf(const Phone& phone, double proposed, const Delivery& delivery)
{
    // For a silence, both the proposed length and the phone's own `seconds` are replaced. A comma
    // with pause 2 and speed 4 lasts 0.25 * 2 / 4 = 0.125 s, if its length factor is 1.
    double seconds = phone.seconds.value_or(proposed);
    if (phone.IsSilence())
        seconds = phone.group ? PauseSeconds(phone.group->pause) * delivery.pause : LeadInSeconds;
    return seconds * (phone.phoneme ? phone.phoneme->lengthFactor : 1) / delivery.speed;
}

std::size_t CountFrames(std::span<const VoiceState> states)
{
    return std::accumulate(states.begin(), states.end(), std::size_t{0},
        [](std::size_t sum, const VoiceState& state) { return sum + state.frames; });
}

/// Scales the states in proportion, so that together they last `frames`.
void Stretch(std::span<VoiceState> states, std::size_t frames)
{
    // Rounds the running total instead of each state, so the sum is exactly `frames`. States of 1,
    // 2 and 1 frames stretched to 6 end at 2, 5 and 6, and so get 2, 3 and 1. A state may shrink
    // to 0 frames, but the total beforehand must not be 0, as it is the divisor.
    const std::size_t total = CountFrames(states);
    std::size_t passed = 0;
    std::size_t given = 0;
    for (VoiceState& state : states) {
        passed += state.frames;
        state.frames = (passed * frames + total / 2) / total - given;
        given += state.frames;
    }
}

// Weighted by length: 3 frames at 80 and 1 at 84 give 81. Unvoiced states count for nothing, since
// their pitch has no meaning, and with no voiced frame there is no mean.
std::optional<double> MeanVoicedPitch(std::span<const VoiceState> states)
{
    double sum = 0;
    double frames = 0;
    for (const VoiceState& state : states) {
        const double weight = state.voiced ? static_cast<double>(state.frames) : 0;
        sum += weight * state.pitch;
        frames += weight;
    }
    return frames > 0 ? std::optional(sum / frames) : std::nullopt;
}

/// The moving average over `reach` values either side.
std::vector<double> Smooth(const std::vector<double>& values, std::ptrdiff_t reach)
{
    std::vector<double> result;
    for (auto value = values.begin(); value != values.end(); ++value) {
        // The window shrinks at the ends instead of reading past them. With a reach of 2, the
        // first value is averaged with the two after it, and the sum is divided by 3, not 5.
        const auto first = value - std::min(reach, value - values.begin());
        const auto last = value + std::min(reach + 1, values.end() - value);
        result.push_back(std::accumulate(first, last, 0.0) / static_cast<double>(last - first));
    }
    return result;
}

/// A sentence begins and ends in the voice's room noise, which would click when cut.
void FadeEnds(std::vector<float>& samples)
{
    // The outermost sample on each side becomes 0. The bound keeps both indexes inside a sound
    // shorter than the fade, where the two ramps overlap.
    for (std::size_t index = 0; index < std::min(FadeSamples, samples.size()); ++index) {
        const float level = static_cast<float>(index) / FadeSamples;
        samples[index] *= level;
        samples[samples.size() - 1 - index] *= level;
    }
}

// Moves the labels out, so the phones' own labels must not be read afterwards. Their other fields
// stay usable.
std::vector<std::string> TakeLabels(std::vector<Phone>& phones)
{
    std::vector<std::string> labels;
    labels.reserve(phones.size());
    for (Phone& phone : phones)
        labels.push_back(std::move(phone.label));
    return labels;
}

/// A pause with no speech before it is not spoken, and takes no time where it stands.
void PlaceSkippedPauses(std::vector<Token>& tokens)
{
    // A start is only ever moved later, to the end of the vowel before it, so a pause left at 0
    // lands where the speech has got to.
    double time = 0;
    for (Token& token : tokens) {
        for (Mora& mora : token.moras) {
            mora.vowel.start = std::max(mora.vowel.start, time);
            time = mora.vowel.start + mora.vowel.length;
        }
    }
}

/// A sentence of ordinary phrases, which needs no dictionary.
std::vector<Token> SampleText()
{
    constexpr std::pair<std::string_view, int> Phrases[]
        = {{"ワレワレノ", 5}, {"アタラシイ", 4}, {"モデルヲ", 1}, {"ミナサマニ", 2}, {"ゴランニ", 4}, {"イレマス", 3}};
    std::vector<Token> tokens;
    for (const auto& [reading, nucleus] : Phrases) {
        tokens.push_back({.moras = SplitMoras(reading)});
        int position = 0;
        for (Mora& mora : tokens.back().moras) {
            // Each phrase is a single word here, so its first mora opens both.
            mora.startsPhrase = mora.startsWord = ++position == 1;
            mora.high = IsHigh(position, nucleus);
        }
    }
    return tokens;
}

}

// The members are initialised in the order of their declaration, and that order matters: the files
// are counted before they are moved into the voice, and measuring the pitch needs both the count
// and the loaded voice.
Speaker::Speaker(std::vector<std::string> files)
    : m_fileCount(files.size())
    , m_voice(std::move(files))
    , m_meanPitch(measureMeanPitch())
{
}

double Speaker::Predict(std::vector<Token>& tokens, const Delivery& delivery)
{
    mixEmotions(delivery);
    // Each sentence is composed from where the last one ended, so the moras' times count from the
    // start of the whole text.
    double time = 0;
    for (const Sentence& sentence : BuildSentences(tokens))
        time += static_cast<double>(compose(sentence, delivery, time).FrameCount()) * m_voice.FrameSeconds();
    PlaceSkippedPauses(tokens);
    return time;
}

void Speaker::Speak(std::vector<Token> tokens, const Delivery& delivery, double startTime, const SampleSink& sink)
{
    mixEmotions(delivery);
    double time = 0;
    for (const Sentence& sentence : BuildSentences(tokens)) {
        const Score score = compose(sentence, delivery, time);
        // Sentences that end by `startTime` are still composed, because their length places the
        // later ones, but they are not rendered. With a start at 2.5 s, a sentence from 2 to 4 s
        // is rendered whole and loses its first 0.5 s.
        const double skippedSeconds = std::max(0.0, startTime - time);
        time += static_cast<double>(score.FrameCount()) * m_voice.FrameSeconds();
        if (time <= startTime)
            continue;

        std::vector<float> samples = m_voice.Render(score);
        FadeEnds(samples);
        const auto skipped = static_cast<std::size_t>(std::lround(skippedSeconds * SampleRate));
        sink(std::span(samples).subspan(std::min(skipped, samples.size())));
    }
}

void Speaker::Rehearse()
{
    // Only the first phrase is kept. With three files the two emotions get 1/3 each, and
    // mixEmotions leaves 1/3 for the base.
    std::vector<Token> tokens = SampleText();
    tokens.resize(1);
    // Every file takes part, and briskly: this runs at each start.
    const Delivery delivery{
        .speed = 4, .emotions = std::vector(m_fileCount - 1, 1.0 / static_cast<double>(m_fileCount))};
    // The samples are thrown away: what counts is that rendering them neither throws nor crashes.
    Speak(std::move(tokens), delivery, 0, [](auto) {});
}

std::vector<Phone> Speaker::writeLabels(const Sentence& sentence) const
{
    // A voice of any other language is given Japanese labels too.
    return GetLanguage() == Voice::Language::English ? WriteEnglishLabels(sentence) : WriteJapaneseLabels(sentence);
}

void Speaker::mixEmotions(const Delivery& delivery)
{
    // The base file gets what the emotions leave: 0.2 leaves it 0.8. Emotions that add up to more
    // than 1 are scaled down, so 0.5 and 1 become 1/3 and 2/3, and the base gets 0. Files without
    // an entry get 0, which also clears the weight of an earlier call.
    const double emotional = std::accumulate(delivery.emotions.begin(), delivery.emotions.end(), 0.0);
    std::vector<double> weights = {std::max(0.0, 1 - emotional)};
    for (const double weight : delivery.emotions)
        weights.push_back(weight / std::max(1.0, emotional));
    weights.resize(m_fileCount);
    m_voice.SetWeights(weights);
}

double Speaker::measureMeanPitch()
{
    std::vector<Token> tokens = SampleText();
    const std::vector<Sentence> sentences = BuildSentences(tokens);
    std::vector<Phone> phones = writeLabels(sentences.front());
    // With no emotions the base file has all the weight, so the reference pitch is that of the
    // base alone.
    mixEmotions({});
    const std::optional<double> pitch = MeanVoicedPitch(m_voice.Propose(TakeLabels(phones)));
    if (!pitch)
        throw std::runtime_error("the voice has no pitch");
    return *pitch;
}

Score Speaker::compose(const Sentence& sentence, const Delivery& delivery, double startTime)
{
    std::vector<Phone> phones = writeLabels(sentence);
    Score score{.labels = TakeLabels(phones)};
    score.states = m_voice.Propose(score.labels);
    composeLengths(score, phones, delivery, startTime);
    // Until this has filled the pitch list, the score's FrameCount is 0.
    composePitch(score, phones, delivery);
    return score;
}

// The states lie in one row, phone after phone: with 5 states each, phone 2 owns states 10 to 14.
std::span<VoiceState> Speaker::statesOf(Score& score, std::size_t phoneIndex) const
{
    return std::span(score.states).subspan(phoneIndex * m_voice.StatesPerPhone(), m_voice.StatesPerPhone());
}

void Speaker::composeLengths(
    Score& score, std::span<const Phone> phones, const Delivery& delivery, double startTime) const
{
    const double frameSeconds = m_voice.FrameSeconds();
    const auto secondsOf = [&](std::size_t frames) { return static_cast<double>(frames) * frameSeconds; };
    double exactEnd = 0;
    std::size_t end = 0;
    for (std::size_t index = 0; index < phones.size(); ++index) {
        const Phone& phone = phones[index];
        const auto states = statesOf(score, index);

        // Rounding the ends, not the lengths, keeps the errors from adding up.
        exactEnd += LengthOf(phone, secondsOf(CountFrames(states)), delivery);
        // With frames of 5 ms, exact ends at 12 and 24 ms round to frames 2 and 5, so the phones
        // get 2 and 3 frames. Each phone keeps at least one frame; where that pushes the end too
        // far, the phones after it give the time back.
        const std::size_t begin = end;
        end = std::max(begin + 1, static_cast<std::size_t>(std::lround(exactEnd / frameSeconds)));
        Stretch(states, end - begin);

        if (phone.phoneme) {
            // Length 0 marks the first phone of a phoneme. If more phones share the phoneme, they
            // add to its length and leave its start alone.
            if (phone.phoneme->length == 0)
                phone.phoneme->start = startTime + secondsOf(begin);
            phone.phoneme->length += secondsOf(end - begin);
        }
    }
}

void Speaker::composePitch(Score& score, std::span<const Phone> phones, const Delivery& delivery) const
{
    score.contourShare = GetLanguage() == Voice::Language::English ? EnglishContourShare : 1;
    // For English, a mean of 80 gives a base of 68. Where the voice alone would sing 84, the
    // result is 0.15 * 84 + 68 = 80.6, so 4 semitones of melody shrink to 0.6. For other languages
    // the base is just the delivery's pitch.
    const double basePitch = (1 - score.contourShare) * m_meanPitch + delivery.pitch * SemitonesPerPitchStep;

    // Both outlive their phone: a silence keeps the shift of the sound before it, and a vowel with
    // no voiced state reports the contour of the last one that had any.
    double shift = 0;
    double contour = 0;
    for (std::size_t index = 0; index < phones.size(); ++index) {
        const Phone& phone = phones[index];
        const auto states = statesOf(score, index);
        if (!phone.IsSilence())
            shift = phone.pitch + phone.mora->intonationOffset * SemitonesPerIntonationStep;
        score.pitch.insert(score.pitch.end(), CountFrames(states), basePitch + shift);

        // Devoicing comes before the mean is taken, and stays in the score for rendering.
        if (phone.IsVowel()) {
            for (VoiceState& state : states)
                state.voiced &= !phone.mora->devoiced;
            if (const std::optional<double> pitch = MeanVoicedPitch(states))
                contour = score.contourShare * (*pitch - m_meanPitch);
            // A contour of 3 and a shift of 2 semitones make 2.5 steps. The delivery's pitch is
            // left out, as it moves the whole voice.
            phone.mora->intonation
                = std::clamp((contour + shift) / SemitonesPerIntonationStep, -MaxIntonation, MaxIntonation);
        }
    }
    // The shift jumps where one phone meets the next, and averaging turns the jump into a glide.
    // With 5 ms frames the reach is 4 frames.
    score.pitch = Smooth(score.pitch, std::lround(GlideSeconds / m_voice.FrameSeconds()));
}

}

#pragma once

#include "Ostrel/Sound/SoundOut.h"

#include <optional>
#include <string>

namespace Testing {

// One channel at the mixer's rate.
using Samples = std::vector<float>;

Samples MakeTone(double frequency, double seconds, float amplitude = 0.25f);
void WriteWav(const std::string& path, const Samples& samples);

/// How a WAV file keeps its samples: integers of 8 (unsigned), 16, 24 or 32 bits, or floats of 32 bits.
struct WavFormat {
    bool IsFloat = false;
    uint16_t BitsPerSample = 16;
    uint16_t Channels = 1;
    uint32_t SampleRate = 44'100;
    bool IsExtensible = false; ///< Described as WAVE_FORMAT_EXTENSIBLE.
};
/// The bytes of a WAV file that holds a tone on every channel. Samples that take an odd number of bytes are followed
/// by the byte that evens out their chunk, as RIFF has it.
std::string MakeWavTone(const WavFormat& format, double frequency, double seconds, float amplitude = 0.25f);
// The first audio stream of a file.
Samples DecodeSound(const std::string& path);

// How strong a tone is between two times, in seconds.
double MeasureAmplitude(const Samples& samples, double frequency, double from, double to);

struct SoundSpan {
    double Start;
    double End;
};

// The largest change from one sample to the next between two times, in seconds: a click stands out as a step that
// the sound's own largest does not explain.
float MeasureLargestStep(const Samples& samples, double from, double to);

// The time of the first sample from `from` on whose magnitude exceeds the threshold; nothing when none does.
std::optional<double> FindFirstSound(const Samples& samples, double threshold, double from = 0);

// When a tone is stronger than the threshold, to about 5 ms. Its frequency must be a multiple of 200 Hz. Spans apart by
// no more than `bridged` seconds are one: where a recording joins its sound at a hold, a tone may dip for a moment.
std::vector<SoundSpan> FindTone(const Samples& samples, double frequency, double threshold, double bridged = 0);

// An output without a device: it plays only as much as the test listens to.
class ManualSoundOut final : public Ostrel::SoundOut {
public:
    bool IsOpen() const override { return true; }
    void Open() override { }
    void Close() override { }
    void Start() override { }
    void Stop() override { }

    /// `due` as for Mix.
    Samples Listen(size_t sampleCount, std::optional<Ostrel::MediaTime> due = std::nullopt);
};

}

#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

namespace Zorlin {
class Stream;
}

namespace Ostrel {

/// The loudness of a stream in the mixer: a gain, times a ramp level that moves by a step after every sample.
/// All of it may be changed from any thread while the stream plays.
class MixerStream {
public:
    static constexpr uint64_t UnityGain = 1 << 12;
    static constexpr int64_t FullRampLevel = 1 << 24;

    /// 1 leaves the samples unchanged and more amplifies them; a negative gain counts as 0.
    void SetGain(float gain);

    /// Returns to the full level and moves on from there by `ratePerSecond`: -0.5 fades out within two seconds.
    /// The level stays within 0..1.
    void StartRamp(float ratePerSecond);

protected:
    ~MixerStream() = default;

    /// Adds the samples to the start of `output` at the current loudness and advances the ramp.
    void addSamples(std::span<const float> samples, std::span<float> output);
    static std::vector<float> readSamples(Zorlin::Stream& source, size_t byteCount);

private:
    std::atomic<uint64_t> m_gain = UnityGain;
    std::mutex m_rampMutex;
    int64_t m_rampLevel = FullRampLevel;
    int64_t m_rampStep = 0;
};

}

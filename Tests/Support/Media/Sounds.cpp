#include "Tests/Support/Media/Sounds.h"

#include "Ostrel/Sound/AudioFileReader.h"
#include "ZorlinCore/Files/FileStream.h"
#include "ZorlinCore/Files/MemoryStream.h"
#include "ZorlinCore/Files/Path.h"

#include <algorithm>
#include <complex>
#include <numbers>

namespace Testing {

namespace {

constexpr uint32_t Rate = Ostrel::MixerFormat.SampleRate;

double GetPhase(double frequency, size_t index)
{
    return 2 * std::numbers::pi * frequency * static_cast<double>(index) / Rate;
}

size_t ToIndex(double seconds)
{
    return static_cast<size_t>(std::llround(seconds * Rate));
}

}

Samples MakeTone(double frequency, double seconds, float amplitude)
{
    Samples samples(ToIndex(seconds));
    for (size_t index = 0; index < samples.size(); ++index)
        samples[index] = amplitude * static_cast<float>(std::sin(GetPhase(frequency, index)));
    return samples;
}

void WriteWav(const std::string& path, const Samples& samples)
{
    struct FormatChunk {
        uint32_t Size = 16;
        uint16_t FloatTag = 3;
        uint16_t Channels = 1;
        uint32_t SampleRate = Rate;
        uint32_t BytesPerSecond = Rate * sizeof(float);
        uint16_t BlockSize = sizeof(float);
        uint16_t BitsPerSample = 32;
    };
    constexpr uint32_t HeaderBytes = 36;
    const auto dataBytes = static_cast<uint32_t>(samples.size() * sizeof(float));

    Zorlin::FileStream file(path, Zorlin::FileMode::Write);
    const auto writeChunk = [&](const char* name, const auto& content) {
        file.WriteString(name);
        file.Write(&content, sizeof content);
    };
    writeChunk("RIFF", HeaderBytes + dataBytes);
    writeChunk("WAVEfmt ", FormatChunk{});
    writeChunk("data", dataBytes);
    file.Write(samples.data(), dataBytes);
    file.Close();
}

Samples DecodeSound(const std::string& path)
{
    const auto reader = Ostrel::AudioFileReader::Create(path, Ostrel::MixerFormat);
    Zorlin::MemoryStream decoded;
    for (Ostrel::AudioFileReader::ReadResult result; !result.IsEndOfStream;)
        reader->ReadSample(decoded, result);
    const auto* first = reinterpret_cast<const float*>(decoded.GetBuffer());
    return {first, first + decoded.GetLength() / sizeof(float)};
}

double MeasureAmplitude(const Samples& samples, double frequency, double from, double to)
{
    std::complex<double> sum;
    for (size_t index = ToIndex(from); index < std::min(ToIndex(to), samples.size()); ++index) {
        if (samples[index] != 0)
            sum += double{samples[index]} * std::polar(1.0, GetPhase(frequency, index));
    }
    return 2 * std::abs(sum) / ((to - from) * Rate);
}

float MeasureLargestStep(const Samples& samples, double from, double to)
{
    float largest = 0;
    for (size_t index = ToIndex(from) + 1; index < std::min(ToIndex(to), samples.size()); ++index)
        largest = std::max(largest, std::abs(samples[index] - samples[index - 1]));
    return largest;
}

std::optional<double> FindFirstSound(const Samples& samples, double threshold, double from)
{
    for (size_t index = ToIndex(from); index < samples.size(); ++index) {
        if (std::abs(samples[index]) > threshold)
            return static_cast<double>(index) / Rate;
    }
    return std::nullopt;
}

std::vector<SoundSpan> FindTone(const Samples& samples, double frequency, double threshold)
{
    constexpr double Window = 0.005;
    std::vector<SoundSpan> spans;
    bool wasSounding = false;
    for (double time = 0; ToIndex(time + Window) <= samples.size(); time += Window) {
        const bool isSounding = MeasureAmplitude(samples, frequency, time, time + Window) > threshold;
        if (isSounding && !wasSounding)
            spans.push_back({time, time});
        if (isSounding)
            spans.back().End = time + Window;
        wasSounding = isSounding;
    }
    return spans;
}

Samples ManualSoundOut::Listen(size_t sampleCount, std::optional<Ostrel::MediaTime> due)
{
    Samples samples(sampleCount);
    render(samples, due);
    return samples;
}

}

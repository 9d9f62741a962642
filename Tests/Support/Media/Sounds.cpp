/*
 * Synthesizes sine tones, stores them as WAV data, decodes sound files to samples and measures
 * what they hold. Times in seconds become sample indices at the mixer's rate, except in
 * MakeWavTone, which follows the rate of the format it is given. FindTone builds on
 * MeasureAmplitude, applying it to one short window after another.
 */
#include "Tests/Support/Media/Sounds.h"

#include "Ostrel/Sound/AudioFileReader.h"
#include "ZorlinCore/Files/FileStream.h"
#include "ZorlinCore/Files/MemoryStream.h"
#include "ZorlinCore/Files/Path.h"

#include <algorithm>
#include <cmath>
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
    // Rounds, so that a time a hair below a sample's, as repeated additions give, still lands on
    // that sample.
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
    // Written to the file as it lies in memory, so the order and widths of the fields matter: they
    // leave no padding and take 20 bytes. Size counts the 16 that follow it.
    struct FormatChunk {
        uint32_t Size = 16;
        uint16_t FloatTag = 3;
        uint16_t Channels = 1;
        uint32_t SampleRate = Rate;
        uint32_t BytesPerSecond = Rate * sizeof(float);
        uint16_t BlockSize = sizeof(float);
        uint16_t BitsPerSample = 32;
    };
    // What lies between the RIFF size and the samples: 4 bytes for "WAVE", 8 + 16 for the format
    // chunk, and 8 for the name and size of the data chunk.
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

namespace {

template <typename Value>
void append(std::string& bytes, Value value, size_t size = sizeof(Value))
{
    // Copies bytes in memory order, which is the order WAV needs on a little-endian machine. A
    // smaller size then keeps the low bytes, as for a 24-bit sample held in an int32_t.
    bytes.append(reinterpret_cast<const char*>(&value), size);
}

void appendSample(std::string& bytes, const WavFormat& format, double sample)
{
    if (format.IsFloat)
        return append(bytes, static_cast<float>(sample));
    // 8-bit samples are unsigned around 128: -1 becomes 1, 0 becomes 128 and 1 becomes 255.
    if (format.BitsPerSample == 8)
        return append(bytes, static_cast<uint8_t>(128 + std::lround(127 * sample)));
    // Scales by the largest positive value, so that 1 does not overflow: with 16 bits, 1 becomes
    // 32767 and -1 becomes -32767.
    const double largest = std::ldexp(1.0, format.BitsPerSample - 1) - 1;
    append(bytes, static_cast<int32_t>(std::llround(largest * sample)), format.BitsPerSample / 8);
}

std::string makeFormatChunk(const WavFormat& format)
{
    constexpr uint16_t PcmTag = 1, FloatTag = 3, ExtensibleTag = 0xFFFE;
    const uint16_t tag = format.IsFloat ? FloatTag : PcmTag;
    const uint16_t blockSize = format.BitsPerSample / 8 * format.Channels;
    std::string chunk;
    append(chunk, format.IsExtensible ? ExtensibleTag : tag);
    append(chunk, format.Channels);
    append(chunk, format.SampleRate);
    append(chunk, format.SampleRate * blockSize);
    append(chunk, blockSize);
    append(chunk, format.BitsPerSample);
    if (format.IsExtensible) {
        // Counts what follows the size field: 2 bytes of valid bits, 4 of channel mask and 16 of
        // sub-format.
        constexpr uint16_t ExtensionSize = 22;
        constexpr uint32_t FrontLeft = 1, FrontRight = 2;
        // The GUID of the sub-format: the tag, then the same ten bytes for every tag.
        constexpr char GuidTail[] = "\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71";
        append(chunk, ExtensionSize);
        append(chunk, format.BitsPerSample);
        append(chunk, format.Channels == 1 ? FrontLeft : FrontLeft | FrontRight);
        append(chunk, tag);
        // The length is given because the bytes include zeros; the 1 taken off is the literal's
        // own closing zero.
        chunk.append(GuidTail, sizeof GuidTail - 1);
    }
    return chunk;
}

}

std::string MakeWavTone(const WavFormat& format, double frequency, double seconds, float amplitude)
{
    std::string data;
    const auto count = static_cast<size_t>(std::llround(seconds * format.SampleRate));
    for (size_t index = 0; index < count; ++index) {
        const double phase = 2 * std::numbers::pi * frequency * static_cast<double>(index) / format.SampleRate;
        for (int channel = 0; channel < format.Channels; ++channel)
            appendSample(data, format, amplitude * std::sin(phase));
    }
    const std::string formatChunk = makeFormatChunk(format);
    std::string chunks = "WAVEfmt ";
    append(chunks, static_cast<uint32_t>(formatChunk.size()));
    chunks += formatChunk + "data";
    append(chunks, static_cast<uint32_t>(data.size()));
    chunks += data;
    // RIFF chunks start at even offsets. The pad byte counts in the RIFF size but not in the data
    // size: 3 bytes of data are announced as 3 and take up 4.
    if (data.size() % 2 != 0)
        chunks += '\0';
    std::string file = "RIFF";
    append(file, static_cast<uint32_t>(chunks.size()));
    return file + chunks;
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
    // Correlates the samples with a rotating unit vector, so the tone's phase does not matter. A
    // tone of amplitude A sums to about A * N / 2 over N samples, and the factor 2 / N gives A
    // back: 0.5 over 480 samples sums to about 120, and 2 * 120 / 480 is 0.5. The divisor is the
    // whole span asked for, so a part beyond the end of the samples counts as silence.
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
    // Starts one sample late, so that both samples of a step lie within the span.
    for (size_t index = ToIndex(from) + 1; index < std::min(ToIndex(to), samples.size()); ++index)
        largest = std::max(largest, std::abs(samples[index] - samples[index - 1]));
    return largest;
}

std::optional<double> FindFirstSound(const Samples& samples, double threshold, double from)
{
    for (size_t index = ToIndex(from); index < samples.size(); ++index) {
        // The level has to exceed the threshold, not just reach it. The time returned counts from
        // the start of the samples, not from `from`.
        if (std::abs(samples[index]) > threshold)
            return static_cast<double>(index) / Rate;
    }
    return std::nullopt;
}

std::vector<SoundSpan> FindTone(const Samples& samples, double frequency, double threshold, double bridged)
{
    // Spans start and end on multiples of this window. Being so short, it hardly tells apart tones
    // less than about 200 Hz from each other.
    constexpr double Window = 0.005;
    std::vector<SoundSpan> spans;
    bool wasSounding = false;
    // Takes whole windows only; a shorter rest at the end is not examined.
    for (double time = 0; ToIndex(time + Window) <= samples.size(); time += Window) {
        const bool isSounding = MeasureAmplitude(samples, frequency, time, time + Window) > threshold;
        // A pause of up to `bridged` seconds does not end a span. If one ends at 0.1 and the tone
        // returns at 0.12, a `bridged` of 0.05 extends it, while 0.01 starts another.
        if (isSounding && !wasSounding && (spans.empty() || time - spans.back().End > bridged))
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

#include "QuillonLib/Editor/Export/WaveMixing.h"

#include "Ostrel/Sound/AudioFileReader.h"
#include "Ostrel/Speech/WaveStream.h"
#include "QuillonLib/Sounds/AudioItem.h"
#include "QuillonLib/Sounds/DecodeIntoStream.h"
#include "QuillonLib/Sounds/MusicPlayer.h"
#include "QuillonLib/Sounds/Volume.h"
#include "ZorlinCore/Files/FileStream.h"
#include "ZorlinCore/Files/MemoryStream.h"

#include <algorithm>
#include <limits>

namespace Quillon {

using namespace Zorlin;
using PcmSample = std::int16_t;

namespace {

constexpr Ostrel::PcmFormat FileFormat{
    .BitsPerSample = 16, .SampleRate = Ostrel::MixerFormat.SampleRate, .Channels = 1};

template <typename Sample>
std::vector<Sample> ReadSamples(Stream& stream)
{
    std::vector<Sample> samples(stream.GetLength() / sizeof(Sample));
    stream.Seek(0, SeekOrigin::Begin);
    stream.Read(samples.data(), samples.size() * sizeof(Sample));
    return samples;
}

template <typename Sample>
void WriteScaled(const Path& file, std::span<const Sample> samples, float factor)
{
    using Limits = std::numeric_limits<PcmSample>;
    std::vector<PcmSample> scaled(samples.size());
    std::ranges::transform(samples, scaled.begin(), [factor](Sample sample) {
        return static_cast<PcmSample>(std::clamp<float>(sample * factor, Limits::min(), Limits::max()));
    });
    FileStream stream(file, FileMode::Write);
    Ostrel::Kantelo::WriteWaveStream(stream, {}, scaled.data(), scaled.size() * sizeof(PcmSample));
    stream.Close();
}

}

std::size_t ToSampleIndex(double seconds)
{
    constexpr std::size_t largest = std::numeric_limits<std::size_t>::max();
    const double samples = seconds * FileFormat.SampleRate;
    if (!(samples > 0))
        return 0;
    // The largest rounds up to the first double beyond it.
    return samples >= static_cast<double>(largest) ? largest : static_cast<std::size_t>(samples);
}

bool FitsInWave(double seconds)
{
    return ToSampleIndex(seconds) <= Ostrel::Kantelo::LongestWaveData / sizeof(PcmSample);
}

std::vector<float> DecodeSamples(const AudioItem& item)
{
    return ReadSamples<float>(*item.DecodeToMemoryStream());
}

void MixIntoBuffer(std::span<const float> samples, std::size_t start, float volume, std::span<float> buffer)
{
    const float gain = VolumeToGain(volume);
    for (std::size_t i = 0; i < samples.size() && start + i < buffer.size(); ++i)
        buffer[start + i] += gain * samples[i];
}

void WriteWave(const Path& file, std::span<const float> samples)
{
    WriteScaled(file, samples, std::numeric_limits<PcmSample>::max());
}

Path WriteBgmWave(const Path& source, const Path& folder, int index, float volume)
{
    const auto reader = Ostrel::AudioFileReader::Create(source, FileFormat);
    constexpr double LongestMusicSeconds = std::chrono::duration<double>(MusicPlayer::LongestMusic).count();
    const double announced = reader->GetDuration();
    if (announced > LongestMusicSeconds)
        throw SoundTooLongException("BGM", source.GetFileName(), MusicPlayer::LongestMusic);
    // As the preview and the recording play it: up to a second past what the headers say, and what that holds loops.
    const std::uint64_t longestBytes = BoundOf(FileFormat, (announced > 0 ? announced : LongestMusicSeconds) + 1);
    MemoryStream decoded;
    for (Ostrel::AudioFileReader::ReadResult result; !result.IsEndOfStream && decoded.GetLength() < longestBytes;)
        reader->ReadSample(decoded, result);
    // A write ends a growable stream: this one at the bound.
    decoded.Seek(static_cast<std::int64_t>(std::min(decoded.GetLength(), longestBytes)), SeekOrigin::Begin);
    decoded.Write(nullptr, 0);

    Path file = folder / String::Format("bgm_{}.wav", index);
    WriteScaled<PcmSample>(file, ReadSamples<PcmSample>(decoded), VolumeToGain(volume));
    return file;
}

}

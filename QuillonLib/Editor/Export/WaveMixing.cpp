/*
 * Turns mixed narration and decoded music into 16-bit mono WAV files. Effects are decoded piece by
 * piece into a float buffer through MixIntoBuffer, and the sum is limited only when WriteWave
 * converts it. Music skips that buffer: WriteBgmWave streams it from the decoder to disk. Both
 * ways end in Scale, the one place where samples are limited.
 */
#include "QuillonLib/Editor/Export/WaveMixing.h"

#include "Ostrel/Sound/AudioFileReader.h"
#include "Ostrel/Speech/WaveStream.h"
#include "QuillonLib/Sounds/AudioItem.h"
#include "QuillonLib/Sounds/DecodeIntoStream.h"
#include "QuillonLib/Sounds/MusicPlayer.h"
#include "QuillonLib/Sounds/Volume.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Files/FileStream.h"
#include "ZorlinCore/Files/MemoryStream.h"

#include <algorithm>
#include <limits>

namespace Quillon {

using namespace Zorlin;
using PcmSample = std::int16_t;

namespace {

// With one channel, a sample index is simply seconds times the rate, and a sample takes two bytes.
constexpr Ostrel::PcmFormat FileFormat{
    .BitsPerSample = 16, .SampleRate = Ostrel::MixerFormat.SampleRate, .Channels = 1};

// The factor also carries the change of range: 32767 for floats of full scale 1, a plain gain for
// samples that are PCM already. Clamping comes before the cast, since converting a float outside
// the target's range is undefined. 1.5 * 32767 gives 49150.5 and is stored as 32767.
template <typename Sample>
std::vector<PcmSample> Scale(std::span<const Sample> samples, float factor)
{
    using Limits = std::numeric_limits<PcmSample>;
    std::vector<PcmSample> scaled(samples.size());
    std::ranges::transform(samples, scaled.begin(), [factor](Sample sample) {
        return static_cast<PcmSample>(std::clamp<float>(sample * factor, Limits::min(), Limits::max()));
    });
    return scaled;
}

template <typename Sample>
void WriteScaled(const Path& file, std::span<const Sample> samples, float factor)
{
    const std::vector<PcmSample> scaled = Scale(samples, factor);
    FileStream stream(file, FileMode::Write);
    Ostrel::Kantelo::WriteWaveStream(stream, {}, scaled.data(), scaled.size() * sizeof(PcmSample));
    stream.Close();
}

}

std::size_t ToSampleIndex(double seconds)
{
    constexpr std::size_t largest = std::numeric_limits<std::size_t>::max();
    const double samples = seconds * FileFormat.SampleRate;
    // Negated so that NaN, which fails every comparison, also gives 0.
    if (!(samples > 0))
        return 0;
    // The largest rounds up to the first double beyond it.
    return samples >= static_cast<double>(largest) ? largest : static_cast<std::size_t>(samples);
}

// The limit is in bytes, hence the division. A huge time saturates in ToSampleIndex instead of
// wrapping, so it is refused here.
bool FitsInWave(double seconds)
{
    return ToSampleIndex(seconds) <= Ostrel::Kantelo::LongestWaveData / sizeof(PcmSample);
}

// Sums are not limited here, so overlapping sounds may pass 1 without loss until the file is
// written. A start beyond the buffer adds nothing.
void MixIntoBuffer(std::span<const float> samples, std::size_t start, float volume, std::span<float> buffer)
{
    const float gain = VolumeToGain(volume);
    for (std::size_t i = 0; i < samples.size() && start + i < buffer.size(); ++i)
        buffer[start + i] += gain * samples[i];
}

void MixEffectIntoBuffer(const AudioItem& effect, std::size_t start, float volume, std::span<float> buffer)
{
    // The min keeps the unsigned subtraction from wrapping: start 10 in a buffer of 8 leaves room
    // 0.
    const std::size_t room = buffer.size() - std::min(start, buffer.size());
    std::size_t at = start;
    effect.Decode(room, [&](std::span<const float> samples) {
        MixIntoBuffer(samples, at, volume, buffer);
        at += samples.size();
    });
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
    // A length of 0 or less counts as unknown and passes; the byte limit below then rests on the
    // longest music allowed.
    if (announced > LongestMusicSeconds)
        throw SoundTooLongException("BGM", source.GetFileName(), MusicPlayer::LongestMusic);
    // As the preview and the recording play it: up to a second past what the headers say, and what that holds loops.
    const std::uint64_t longestBytes = BoundOf(FileFormat, (announced > 0 ? announced : LongestMusicSeconds) + 1);
    const float gain = VolumeToGain(volume);
    // A piece of an hour takes 346 MB: each buffer goes into the file as it is decoded, after room for the header.
    Path file = folder / String::Format("bgm_{}.wav", index);
    FileStream stream(file, FileMode::Write);
    // A placeholder with length 0, since the real length is known only after decoding.
    Ostrel::Kantelo::WriteWaveHeader(stream, {}, 0);
    MemoryStream decoded;
    std::uint64_t written = 0;
    for (Ostrel::AudioFileReader::ReadResult result; !result.IsEndOfStream && written < longestBytes;) {
        // Each read overwrites the last one, so only the first byteCount bytes are current.
        decoded.Seek(0, SeekOrigin::Begin);
        const std::uint64_t byteCount
            = std::min<std::uint64_t>(reader->ReadSample(decoded, result), longestBytes - written);
        const std::vector<PcmSample> scaled = Scale(
            std::span(reinterpret_cast<const PcmSample*>(decoded.GetBuffer()), byteCount / sizeof(PcmSample)), gain);
        const std::uint64_t scaledBytes = scaled.size() * sizeof(PcmSample);
        if (stream.Write(scaled.data(), scaledBytes) != scaledBytes)
            ZORLIN_THROW(IOException(String::Format("failed to write {}", file)));
        written += scaledBytes;
    }
    // Back to the start, to replace the placeholder with the count of bytes really written.
    stream.Seek(0, SeekOrigin::Begin);
    Ostrel::Kantelo::WriteWaveHeader(stream, {}, written);
    stream.Close();
    return file;
}

}

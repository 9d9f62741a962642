#pragma once

// The sound files of a narrated copy: 16-bit mono WAV at the mixer's rate. A volume is the user's, not a gain.

#include "ZorlinCore/Files/Path.h"

#include <span>
#include <vector>

namespace Quillon {

class AudioItem;

/// Rounded down; a negative time counts as 0, and one beyond any index as the largest.
std::size_t ToSampleIndex(double seconds);

/// Whether a file holds this many seconds of sound.
bool FitsInWave(double seconds);

/// Adds the samples to the buffer from `start` on. Those beyond its end are dropped.
void MixIntoBuffer(std::span<const float> samples, std::size_t start, float volume, std::span<float> buffer);

/// Adds the effect to the buffer as it is decoded, as MixIntoBuffer does; on a worker thread. Throws as
/// AudioItem::Decode does, and then has added nothing.
void MixEffectIntoBuffer(const AudioItem& effect, std::size_t start, float volume, std::span<float> buffer);

/// Samples beyond the full scale of 1 are limited to it.
void WriteWave(const Zorlin::Path& file, std::span<const float> samples);

/// Writes the music as "bgm_{index}.wav" in the folder, and answers that path.
Zorlin::Path WriteBgmWave(const Zorlin::Path& source, const Zorlin::Path& folder, int index, float volume);

}

#pragma once

namespace Quillon {

/// The gain for a volume that the user has set. Up to 0 is silence, from there to 1 runs evenly from -30 dB to 0 dB,
/// and above 1 the volume is the gain itself.
float VolumeToGain(float volume);

}

/*
 * Maps a volume to an amplitude factor, which jumps from silence to about 0.03 just above 0.
 */
#include "QuillonLib/Sounds/Volume.h"

#include <cmath>

namespace Quillon {

float VolumeToGain(float volume)
{
    constexpr double QuietestDecibels = -30;
    if (volume <= 0)
        return 0;
    if (volume >= 1)
        return volume;
    // A volume of 0.5 stands for -15 dB, so the gain is 10^(-0.75), about 0.18.
    return static_cast<float>(std::pow(10.0, (1.0 - volume) * QuietestDecibels / 20));
}

}

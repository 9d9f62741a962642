#pragma once

namespace Quillon {

class AudioItem;

/// Silences the application's sound output, whoever has started its sounds.
void StopAllSounds();

/// Silences it and then plays the item. A gain of 1 leaves the sound as it is.
void PreviewSound(const AudioItem& item, float gain);

}

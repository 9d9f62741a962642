#pragma once

#include "Ostrel/Sound/PcmFormat.h"
#include "ZorlinCore/Files/Path.h"

#include <chrono>
#include <memory>
#include <mutex>

namespace Ostrel {
class SoundOut;
}

namespace Quillon {

class SoundTroubles;

/// Plays at most one looping piece of background music. Any thread may use it.
class MusicPlayer {
public:
    /// Without an output it plays nothing.
    explicit MusicPlayer(std::shared_ptr<Ostrel::SoundOut> soundOut);
    ~MusicPlayer();

    /// The longest piece that is played. Real background music fits, a piece of an hour too, and a file of a few
    /// kilobytes can announce or decode to many hours; the export mixes it whole.
    static constexpr std::chrono::minutes LongestMusic{60};

    /// What the music holds decoded: a piece up to 30 seconds long whole, a longer one so much ahead of what the output
    /// has taken, in samples of the mixer, 5.8 MB. It is topped up when half of it is left.
    static constexpr size_t MusicWindow = 30 * Ostrel::MixerFormat.SampleRate;

    /// Stops the present music and returns at once. The new one is heard while the global thread pool still decodes
    /// it. A file that cannot be decoded, or whose headers say that it is longer than LongestMusic, is logged and not
    /// played. Each round of the loop stops a second after the length that the headers say, or after LongestMusic
    /// when they say none, and starts again. A piece too long, or one that did not fit into memory, is named with its
    /// cause in `troubles`, when given, and the music stops.
    void Start(const Zorlin::Path& file, float gain, std::shared_ptr<SoundTroubles> troubles = nullptr);
    /// Also stops music that has not begun to sound yet.
    void Stop();
    /// Fades from the full level by `ratePerSecond`; -1 reaches silence in a second. Does nothing without music.
    void SetGradient(float ratePerSecond);

private:
    class Piece;

    void replace(std::shared_ptr<Piece> piece);

    const std::shared_ptr<Ostrel::SoundOut> m_soundOut;
    std::mutex m_mutex;
    std::shared_ptr<Piece> m_piece;
};

}

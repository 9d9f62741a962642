#pragma once

#include "ZorlinCore/Files/Path.h"

#include <memory>
#include <mutex>

namespace Ostrel {
class SoundOut;
}

namespace Quillon {

/// Plays at most one looping piece of background music. Any thread may use it.
class MusicPlayer {
public:
    /// Without an output it plays nothing.
    explicit MusicPlayer(std::shared_ptr<Ostrel::SoundOut> soundOut);
    ~MusicPlayer();

    /// Stops the present music and returns at once. The new one is heard while the global thread pool still decodes
    /// it. A file that cannot be decoded is logged.
    void Start(const Zorlin::Path& file, float gain);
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

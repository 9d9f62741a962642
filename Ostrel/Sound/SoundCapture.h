#pragma once

#include "Ostrel/Sound/PcmFormat.h"

#include <memory>
#include <optional>
#include <vector>

namespace Ostrel {

/// Records all that the default output device plays, from this program and from others.
class SoundCapture {
public:
    struct Buffer {
        /// Whole blocks in the mix format.
        std::vector<std::byte> Bytes;
        /// When the first sample was played, on the media clock (MediaNow).
        MediaTime Time;
    };

    /// Selects the default output device; throws when there is no sound server or no output.
    static std::shared_ptr<SoundCapture> Create();

    /// The linear factor below which the output makes what is recorded inaudible: -40 dB, some 22 % of a mixer's
    /// slider, whose volumes are cubic (10 % is -60 dB). A video as quiet as that is lost under any room's noise.
    static constexpr double InaudibleVolume = 0.01;

    /// What the default output does to the sound that it plays, and so to what is recorded of it.
    struct OutputLevel {
        bool IsMuted = false; ///< The output, or the monitor that is recorded, is muted.
        /// The linear factor of the loudest channel of the output and its monitor together, where 1 is the devices'
        /// normal volume; it may be more.
        double Volume = 1;

        /// What a muted output, or one at no volume, plays is recorded as silence.
        bool IsSilent() const { return IsMuted || Volume <= 0; }
        /// Silent, or so quiet that nobody would hear the video.
        bool IsInaudible() const { return IsSilent() || Volume < InaudibleVolume; }
    };
    /// Throws HrException when no sound server answers, and runtime_error when there is no output.
    static OutputLevel GetOutputLevel();
    /// Unmutes the default output and its monitor and, where they would still be inaudible, gives the normal volume
    /// to each that is turned down, as a user would in the mixer. Throws as GetOutputLevel does.
    static void RestoreOutputLevel();

    /// A stretch of the media clock in which the recorded output was inaudible; it has no end while it still is.
    struct InaudibleStretch {
        MediaTime Begin;
        std::optional<MediaTime> End;
    };

    virtual ~SoundCapture() = default;

    /// Attaches to the device. Throws HrException.
    virtual void Open() = 0;
    virtual PcmFormat GetMixFormat() const = 0;
    /// Starts to collect buffers; the capture must be open.
    virtual void Start() = 0;
    /// Detaches from the device and keeps the collected buffers. Harmless on a capture that is not open.
    virtual void Stop() = 0;

    /// Hands over the buffers collected since the last call, oldest first, to any thread.
    /// Throws HrException when the device or the server has gone.
    virtual std::vector<Buffer> TakeBuffers() = 0;

    /// Where the output that is recorded was muted or turned down below InaudibleVolume, from Open until Stop, oldest
    /// first; one that already was at Open begins there. Any thread may ask, also after Stop.
    virtual std::vector<InaudibleStretch> GetInaudibleStretches() = 0;
};

}

#pragma once

#include "Ostrel/Sound/PcmFormat.h"

#include <memory>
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

    /// What the default output does to the sound that it plays, and so to what is recorded of it.
    struct OutputLevel {
        bool IsMuted = false; ///< The output, or the monitor that is recorded, is muted.
        double Volume = 1; ///< Of the loudest channel, where 1 is the device's normal volume; it may be more.

        /// What a muted output, or one at no volume, plays is recorded as silence.
        bool IsSilent() const { return IsMuted || Volume <= 0; }
    };
    /// Throws HrException when no sound server answers, and runtime_error when there is no output.
    static OutputLevel GetOutputLevel();
    /// Unmutes the default output and its monitor, and gives the normal volume to one that has none, as a user would
    /// in the mixer. Throws as GetOutputLevel does.
    static void RestoreOutputLevel();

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
};

}

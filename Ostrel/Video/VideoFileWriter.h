#pragma once

#include "Ostrel/Sound/PcmFormat.h"

#include <memory>
#include <span>

namespace Zorlin {
class Bitmap32;
class Path;
}

namespace Ostrel {

/// Writes an MP4 file with H.264 video and AAC audio. For one thread at a time, in the order Open, add the streams,
/// BeginWriting, write, Finalize. Failures throw HrException; since encoding runs in the background, that may be in a
/// later call than the one that brought the data. A file that was not finalized cannot be played.
class VideoFileWriter {
public:
    struct VideoParams {
        /// In pixels; both must be even.
        int Width = 0;
        int Height = 0;
        int FrameRateNumerator = 30;
        int FrameRateDenominator = 1;
        /// In bits per second.
        int Bitrate = 6'000'000;
    };

    struct AudioParams {
        /// The sound that a player gets out of the file.
        PcmFormat Format{.BitsPerSample = 16, .SampleRate = 44'100, .Channels = 1};
        /// In bits per second.
        int Bitrate = 192'000;
    };

    static std::shared_ptr<VideoFileWriter> Create();

    virtual ~VideoFileWriter() = default;

    /// Creates or replaces the file, and reads the user's EncoderSwitches.
    virtual void Open(const Zorlin::Path& file) = 0;
    /// Both return the index of the new stream.
    virtual int AddVideoStream(const VideoParams& params) = 0;
    virtual int AddAudioStream(const PcmFormat& input, const AudioParams& params) = 0;
    virtual void BeginWriting() = 0;

    /// Writes a top-down picture of the stream's size into the frame nearest to `time`, unless that frame has been
    /// written already. The first picture is shown from the start of the file.
    virtual void WriteVideoFrame(int stream, const Zorlin::Bitmap32& bitmap, MediaTime time) = 0;
    /// Writes whole blocks of the input format. A gap before `time` becomes silence, an overlap is dropped, and a
    /// slow drift between the times and the amount of sound is evened out inaudibly.
    virtual void WriteAudioSamples(int stream, std::span<const std::byte> bytes, MediaTime time) = 0;

    /// Writes what is still being encoded, puts the index at the front and closes the file.
    virtual void Finalize() = 0;
};

}

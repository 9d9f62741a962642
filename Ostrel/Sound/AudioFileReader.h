#pragma once

#include "Ostrel/Sound/PcmFormat.h"

#include <memory>

namespace Zorlin {
class Path;
class Stream;
}

namespace Ostrel {

/// Decodes the first audio stream of a wav, mp3, m4a, 3gp or mp4 file from start to end. For one thread at a time.
class AudioFileReader {
public:
    struct ReadResult {
        /// Where the buffer starts in the file, in seconds.
        double Time = 0;
        /// The end comes in a call of its own, with no data.
        bool IsEndOfStream = false;
    };

    /// Opens the file for decoding into `format`. Throws HrException.
    static std::shared_ptr<AudioFileReader> Create(const Zorlin::Path& file, const PcmFormat& format = {});

    virtual ~AudioFileReader() = default;

    /// In seconds.
    virtual double GetDuration() const = 0;

    /// Writes the next decoded buffer at the position of `destination` and returns its byte count, which can be 0
    /// before the end too. Throws HrException with the step "ReadSample".
    virtual size_t ReadSample(Zorlin::Stream& destination, ReadResult& result) = 0;
};

}

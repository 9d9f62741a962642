#pragma once

#include "Ostrel/Sound/PcmFormat.h"

#include <optional>

namespace Ostrel {

/// Places the buffers of a continuous stream of sound on the media clock: of a recording, when each was recorded; of
/// an output that works ahead, when each was due to be made.
///
/// A buffer arrives, or is asked for, late by varying amounts, never early, and a device's clock runs a little fast or
/// slow. So the times follow from the amount of sound, counted from an origin that is taken from the most punctual
/// recent arrival.
class SoundTimeline {
public:
    explicit SoundTimeline(const PcmFormat& format);

    /// The time of the first sample of the next buffer, whose last sample was due no later than `arrival`.
    MediaTime Place(size_t byteCount, MediaTime arrival);

private:
    PcmFormat m_format;
    size_t m_byteCount = 0;
    std::optional<MediaTime> m_origin;
    MediaTime m_earliestOriginOfPeriod = MediaTime::max();
    MediaTime m_periodEnd;
    MediaTime m_periodEndArrival{};
};

}

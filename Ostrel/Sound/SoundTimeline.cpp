#include "Ostrel/Sound/SoundTimeline.h"

#include <algorithm>

namespace Ostrel {

namespace {

// So much sound must all arrive late before the origin follows it.
constexpr std::chrono::seconds ObservationPeriod(1);

}

SoundTimeline::SoundTimeline(const PcmFormat& format)
    : m_format(format)
    , m_periodEnd(ObservationPeriod)
{
}

MediaTime SoundTimeline::Place(size_t byteCount, MediaTime arrival)
{
    const MediaTime start = m_format.GetDuration(m_byteCount);
    m_byteCount += byteCount;
    const MediaTime end = m_format.GetDuration(m_byteCount);

    const MediaTime observedOrigin = arrival - end;
    m_origin = std::min(m_origin.value_or(observedOrigin), observedOrigin);
    m_earliestOriginOfPeriod = std::min(m_earliestOriginOfPeriod, observedOrigin);

    // After a stall the backlog arrives in a burst. Measuring the period on both clocks lets the burst end first.
    if (end >= m_periodEnd && arrival >= m_periodEndArrival) {
        m_origin = m_earliestOriginOfPeriod;
        m_earliestOriginOfPeriod = MediaTime::max();
        m_periodEnd = end + ObservationPeriod;
        m_periodEndArrival = arrival + ObservationPeriod;
    }
    return *m_origin + start;
}

}

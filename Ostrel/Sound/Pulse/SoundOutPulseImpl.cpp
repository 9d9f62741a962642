#include "Ostrel/Sound/Pulse/PulseConnection.h"
#include "Ostrel/Sound/SoundOut.h"
#include "Ostrel/Sound/SoundTimeline.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"

namespace Ostrel {

namespace {

using namespace std::chrono_literals;

constexpr const char* OpenStep = "CreateSourceVoice";
constexpr MediaTime MixPeriod = 10ms;

class SoundOutPulseImpl final : public SoundOut {
public:
    explicit SoundOutPulseImpl(MediaTime latency)
        : m_latency(latency)
    {
    }

    ~SoundOutPulseImpl() override { Close(); }

    bool IsOpen() const override
    {
        const std::scoped_lock lock(m_connection);
        return m_stream != nullptr;
    }

    void Open() override
    {
        const std::scoped_lock lock(m_connection);
        if (!m_stream)
            m_stream = openStream();
    }

    void Close() override
    {
        const std::scoped_lock lock(m_connection);
        m_stream.reset();
    }

    void Start() override
    {
        const std::scoped_lock lock(m_connection);
        if (!m_stream)
            ZORLIN_THROW(Zorlin::InvalidOperationException("SoundOut is not open"));
        if (pa_stream_get_state(m_stream.get()) != PA_STREAM_READY) {
            m_connection.Reconnect();
            m_stream = openStream();
        }
        const auto onRequest = [](pa_stream*, size_t byteCount, void* self) {
            static_cast<SoundOutPulseImpl*>(self)->feedDevice(byteCount);
        };
        pa_stream_set_write_callback(m_stream.get(), onRequest, this);
        // Uncorked first, the stream plays the first samples once they have come, so they are due as they are made.
        m_connection.SetPaused(*m_stream, false);
        m_timeline = SoundTimeline(MixerFormat);
        feedDevice(pa_stream_writable_size(m_stream.get()));
    }

    MediaTime GetLatency() const override { return m_latency; }

    void DropPending() override
    {
        const std::scoped_lock lock(m_connection);
        if (!m_stream || pa_stream_get_state(m_stream.get()) != PA_STREAM_READY)
            return;
        m_connection.Flush(*m_stream);
        // The server asks for the whole latency again, and what comes next is due as it is made.
        m_timeline = SoundTimeline(MixerFormat);
    }

    void Stop() override
    {
        const std::scoped_lock lock(m_connection);
        if (!m_stream)
            return;
        pa_stream_set_write_callback(m_stream.get(), nullptr, nullptr);
        m_connection.SetPaused(*m_stream, true);
    }

private:
    PulseConnection::StreamPointer openStream()
    {
        auto stream = m_connection.CreateStream("Playback", MixerFormat, OpenStep);
        pa_buffer_attr sizes = PulseConnection::GetDefaultBufferSizes();
        sizes.tlength = MixerFormat.GetByteCount(m_latency);
        sizes.minreq = MixerFormat.GetByteCount(MixPeriod);
        // Early requests keep the device's own buffer at one period, so the latency is all in ours and stays steady.
        const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_EARLY_REQUESTS | PA_STREAM_START_CORKED);
        pa_stream_connect_playback(stream.get(), nullptr, &sizes, flags, nullptr, nullptr);
        m_connection.WaitUntilReady(*stream, OpenStep);
        return stream;
    }

    void feedDevice(size_t byteCount)
    {
        if (byteCount == 0)
            return;
        // The server asks for as much as has been played since it last had the whole latency, so the last of these
        // samples is due now, or earlier when the request comes late.
        const MediaTime due = m_timeline.Place(byteCount, MediaNow());
        m_samples.resize(byteCount / sizeof(float));
        render(m_samples, due);
        pa_stream_write(
            m_stream.get(), m_samples.data(), m_samples.size() * sizeof(float), nullptr, 0, PA_SEEK_RELATIVE);
    }

    const MediaTime m_latency;
    mutable PulseConnection m_connection;
    PulseConnection::StreamPointer m_stream;
    std::vector<float> m_samples;
    SoundTimeline m_timeline{MixerFormat};
};

}

std::shared_ptr<SoundOut> SoundOut::Create(MediaTime latency)
{
    return std::make_shared<SoundOutPulseImpl>(latency);
}

}

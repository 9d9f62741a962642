/*
 * Records the monitor of the default output and notes when its sound could not be heard. Open
 * connects a paused stream and begins to watch the levels, Start lets the sound flow,
 * collectBuffers copies it on the connection's thread, and TakeBuffers hands it over. The
 * connection's lock guards the state that callbacks and callers share. The static functions at the
 * end read or repair the levels over a short connection of their own.
 */
#include "Ostrel/Sound/Pulse/PulseConnection.h"
#include "Ostrel/Sound/SoundCapture.h"
#include "Ostrel/Sound/SoundTimeline.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Diagnostics/Logger.h"

#include <cstring>
#include <mutex>
#include <utility>

namespace Ostrel {

namespace {

using namespace std::chrono_literals;

constexpr const char* OpenStep = "OpenLoopbackCapture";

// The server converts from whatever the device plays.
constexpr PcmFormat MixFormat{.BitsPerSample = 32, .SampleRate = 48'000, .Channels = 2};
// In the mix format this is 480 blocks of 8 bytes, or 3840 bytes.
constexpr MediaTime BufferLength = 10ms;

// The sound passes through both devices, so their linear factors multiply: 0.5 and 0.5 leave 0.25.
SoundCapture::OutputLevel Combine(
    const PulseConnection::DeviceLevel& output, const PulseConnection::DeviceLevel& monitor)
{
    return {.IsMuted = output.IsMuted || monitor.IsMuted,
        .Volume = pa_sw_volume_to_linear(output.Loudest) * pa_sw_volume_to_linear(monitor.Loudest)};
}

class SoundCapturePulseImpl final : public SoundCapture {
public:
    SoundCapturePulseImpl()
    {
        const std::scoped_lock lock(m_connection);
        if (m_connection.GetDefaultOutput().empty())
            ZORLIN_THROW(std::runtime_error("faile to init audio: no outputs found"));
    }

    // Takes the stream and the watcher away under the lock, while the connection's thread may
    // still be running callbacks on this object.
    ~SoundCapturePulseImpl() override { Stop(); }

    void Open() override
    {
        const std::scoped_lock lock(m_connection);
        // Kept in a local until it is ready, so a failed Open leaves m_stream as it was and closes
        // the new stream while the lock is still held.
        auto stream = m_connection.CreateStream("Recording", MixFormat, OpenStep);
        pa_buffer_attr sizes = PulseConnection::GetDefaultBufferSizes();
        sizes.fragsize = MixFormat.GetByteCount(BufferLength);
        // Without DONT_MOVE the server would switch to another source, such as the microphone, when the output goes.
        const auto flags
            = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_START_CORKED | PA_STREAM_DONT_MOVE);
        pa_stream_connect_record(stream.get(), "@DEFAULT_MONITOR@", &sizes, flags);
        m_connection.WaitUntilReady(*stream, OpenStep);
        m_stream = std::move(stream);
        watchLevels();
    }

    PcmFormat GetMixFormat() const override { return MixFormat; }

    void Start() override
    {
        const std::scoped_lock lock(m_connection);
        if (!m_stream)
            ZORLIN_THROW(Zorlin::InvalidOperationException("SoundCapture is not open"));
        // A fresh timeline places the sound from this start on. The callback is set before the
        // stream is unpaused, so that it is there for the first sound.
        m_timeline = SoundTimeline(MixFormat);
        const auto onSound
            = [](pa_stream*, size_t, void* self) { static_cast<SoundCapturePulseImpl*>(self)->collectBuffers(); };
        pa_stream_set_read_callback(m_stream.get(), onSound, this);
        m_connection.SetPaused(*m_stream, false);
    }

    void Stop() override
    {
        const std::scoped_lock lock(m_connection);
        // What changes after Stop is no part of the recording.
        m_connection.StopWatching();
        // The buffers and the inaudible stretches stay, to be fetched after Stop.
        m_stream.reset();
    }

    std::vector<Buffer> TakeBuffers() override
    {
        const std::scoped_lock lock(m_connection);
        // This is where the loss of the server or the device shows. After Stop there is no stream
        // to check, and the rest of the buffers can still be taken.
        if (m_stream && pa_stream_get_state(m_stream.get()) != PA_STREAM_READY)
            m_connection.ThrowLastError("ReadLoopbackCapture");
        return std::exchange(m_buffers, {});
    }

    std::vector<InaudibleStretch> GetInaudibleStretches() override
    {
        const std::scoped_lock lock(m_connection);
        return m_inaudible;
    }

private:
    // The monitor is the one that the stream records, which stays even when another output becomes the default. A
    // server that cannot be watched still records: the recording then only cannot tell where its sound was lost.
    void watchLevels()
    {
        m_inaudible.clear();
        try {
            // The stream gives the real name of the device it is attached to, where the alias used
            // in Open could by now mean another.
            m_monitor
                = m_connection.GetLevel(PulseConnection::Device::Monitor, pa_stream_get_device_name(m_stream.get()));
            m_output = m_connection.GetLevel(PulseConnection::Device::Output, m_monitor.MonitorOf);
            // Comes before watching, so that an output already muted at Open begins its stretch
            // there.
            noteLevel();
            // Runs under the connection's lock, so it takes no lock of its own.
            m_connection.WatchLevels(m_output.Index, m_monitor.Index, [this](auto device, const auto& level) {
                (device == PulseConnection::Device::Output ? m_output : m_monitor) = level;
                noteLevel();
            });
        } catch (const std::exception& exception) {
            ZORLIN_LOG_EXCEPTION(exception);
        }
    }

    void noteLevel()
    {
        // While another output is the default, what is played goes there and is not recorded.
        const bool isInaudible = Combine(m_output, m_monitor).IsInaudible() || !m_output.IsDefault;
        // A last stretch without an end is still open, so only a change between audible and
        // inaudible adds or ends one. Muted at 2 s, turned down at 3 s and back to normal at 5 s
        // gives one stretch from 2 to 5.
        const bool wasInaudible = !m_inaudible.empty() && !m_inaudible.back().End;
        if (isInaudible && !wasInaudible)
            m_inaudible.push_back({.Begin = MediaNow(), .End = std::nullopt});
        else if (!isInaudible && wasInaudible)
            m_inaudible.back().End = MediaNow();
    }

    void collectBuffers()
    {
        const void* data = nullptr;
        size_t byteCount = 0;
        // Zero bytes mean that nothing is left, and then nothing may be dropped.
        while (pa_stream_peek(m_stream.get(), &data, &byteCount) == 0 && byteCount > 0) {
            // The vector starts zeroed, so a hole becomes silence of the same length and later
            // sound keeps its place.
            Buffer buffer{std::vector<std::byte>(byteCount), m_timeline.Place(byteCount, MediaNow())};
            // A hole in the recording has a length but no data.
            if (data)
                std::memcpy(buffer.Bytes.data(), data, byteCount);
            m_buffers.push_back(std::move(buffer));
            // Moves on to the next fragment; without it the next peek would return the same one.
            // It also ends the validity of `data`, which is why the copy comes first.
            pa_stream_drop(m_stream.get());
        }
    }

    // Declared first and so destroyed last: its thread and context outlive the stream and whatever
    // the callbacks use.
    PulseConnection m_connection;
    PulseConnection::StreamPointer m_stream;
    SoundTimeline m_timeline{MixFormat};
    std::vector<Buffer> m_buffers;
    PulseConnection::DeviceLevel m_output;
    PulseConnection::DeviceLevel m_monitor;
    std::vector<InaudibleStretch> m_inaudible;
};

}

std::shared_ptr<SoundCapture> SoundCapture::Create()
{
    return std::make_shared<SoundCapturePulseImpl>();
}

SoundCapture::OutputLevel SoundCapture::GetOutputLevel()
{
    PulseConnection connection;
    // Declared after the connection, so it is released before the connection's destructor stops
    // the thread.
    const std::scoped_lock lock(connection);
    return Combine(connection.GetDefaultLevel(PulseConnection::Device::Output),
        connection.GetDefaultLevel(PulseConnection::Device::Monitor));
}

void SoundCapture::RestoreOutputLevel()
{
    PulseConnection connection;
    const std::scoped_lock lock(connection);
    const auto output = connection.GetDefaultLevel(PulseConnection::Device::Output);
    const auto monitor = connection.GetDefaultLevel(PulseConnection::Device::Monitor);
    // A volume that is only turned down, and still heard, is the user's choice.
    const SoundCapture::OutputLevel level = Combine(output, monitor);
    // Judged on both together: two devices at 40 % of the slider have a factor of 0.064 each but
    // about 0.004 combined, so both are raised.
    const bool raisesVolume = level.Volume < InaudibleVolume;
    connection.RestoreLevel(PulseConnection::Device::Output, output, raisesVolume);
    connection.RestoreLevel(PulseConnection::Device::Monitor, monitor, raisesVolume);
}

}

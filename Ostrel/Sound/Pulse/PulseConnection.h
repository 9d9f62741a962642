#pragma once

#include "Ostrel/Sound/PcmFormat.h"

#include <pulse/pulseaudio.h>

#include <memory>
#include <string>

namespace Ostrel {

/// A connection to the sound server, with the thread that runs its callbacks.
///
/// It is a lock as well (for std::scoped_lock). Callbacks run under that lock, and every other use of the connection
/// and of its streams must hold it.
class PulseConnection {
public:
    struct StreamCloser {
        void operator()(pa_stream* stream) const;
    };
    using StreamPointer = std::unique_ptr<pa_stream, StreamCloser>;

    /// Throws HrException when no server answers.
    PulseConnection();
    ~PulseConnection();

    void lock() { pa_threaded_mainloop_lock(m_loop.get()); }
    void unlock() { pa_threaded_mainloop_unlock(m_loop.get()); }

    /// Connects anew, as after the server has been started again. Throws HrException when none answers.
    void Reconnect();

    /// The name of the default output device; empty when there is none.
    std::string GetDefaultOutput();

    /// What a device does to the sound that passes through it.
    struct DeviceLevel {
        std::string Name;
        bool IsMuted = false;
        pa_volume_t Loudest = PA_VOLUME_NORM; ///< The volume of its loudest channel.
        std::uint8_t Channels = 0;
    };
    /// The default output, or the monitor from which what it plays is recorded.
    enum class Device { Output, Monitor };
    /// Throws HrException when the server does not answer, and runtime_error when there is no such device.
    DeviceLevel GetDefaultLevel(Device device);
    /// Unmutes the device, and gives it its normal volume where it has none.
    void RestoreLevel(Device device, const DeviceLevel& level);

    /// A stream of float samples, not yet connected to a device. Failures are reported under `step`.
    StreamPointer CreateStream(const char* name, const PcmFormat& format, const char* step);
    void WaitUntilReady(pa_stream& stream, const char* step);
    void SetPaused(pa_stream& stream, bool isPaused);
    /// Drops what the server holds of a playback stream and has not played.
    void Flush(pa_stream& stream);

    /// Buffer sizes that leave everything to the server.
    static pa_buffer_attr GetDefaultBufferSizes();

    [[noreturn]] void ThrowLastError(const char* step) const;

private:
    void startConnecting();
    void waitUntilConnected();
    /// Waits for the operation to end, and then lets go of it. Throws under `step` when it could not be started.
    void finish(pa_operation* operation, const char* step);

    std::unique_ptr<pa_threaded_mainloop, decltype(&pa_threaded_mainloop_free)> m_loop;
    std::unique_ptr<pa_context, decltype(&pa_context_unref)> m_context;
};

}

#pragma once

#include "Ostrel/Sound/PcmFormat.h"

#include <pulse/pulseaudio.h>

#include <functional>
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
        std::uint32_t Index = PA_INVALID_INDEX;
        /// Of a monitor: the name of the output whose sound it records.
        std::string MonitorOf;
        /// Of a watched output: it is the default, to which what is played goes.
        bool IsDefault = true;
    };
    /// An output, or the monitor from which what it plays is recorded.
    enum class Device { Output, Monitor };
    /// Of the default device. Throws HrException when the server does not answer, and runtime_error when there is no
    /// such device.
    DeviceLevel GetDefaultLevel(Device device);
    /// Of the device of that name; throws as GetDefaultLevel does.
    DeviceLevel GetLevel(Device device, const std::string& name);
    /// Unmutes the device and, where `raisesVolume`, gives it its normal volume if it is turned down.
    void RestoreLevel(Device device, const DeviceLevel& level, bool raisesVolume);

    /// Called on the connection's thread, under its lock, with the new level of a watched device.
    using LevelWatcher = std::function<void(Device, const DeviceLevel&)>;
    /// Has the server tell of every change to the output and the monitor of those indexes, and of the output when
    /// another becomes the default or it does again, as long as the connection lasts. Throws HrException.
    void WatchLevels(std::uint32_t output, std::uint32_t monitor, LevelWatcher watcher);
    /// The watcher is not called again.
    void StopWatching();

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
    void onDeviceEvent(pa_subscription_event_type_t event, std::uint32_t index);
    void onDefaultOutput(const char* name);
    void tellOutputLevel(const pa_sink_info& info);

    std::unique_ptr<pa_threaded_mainloop, decltype(&pa_threaded_mainloop_free)> m_loop;
    std::unique_ptr<pa_context, decltype(&pa_context_unref)> m_context;
    LevelWatcher m_watcher;
    std::uint32_t m_watchedOutput = PA_INVALID_INDEX;
    std::uint32_t m_watchedMonitor = PA_INVALID_INDEX;
    std::string m_defaultOutput;
};

}

/*
 * Turns PulseAudio's asynchronous calls into blocking ones, and passes on level changes of two
 * watched devices. A request is started under the loop's lock, and the caller then sleeps in
 * pa_threaded_mainloop_wait, which releases the lock so that the loop's thread can run the
 * callbacks; WakeWaiters ends the sleep. Device events run on that thread and so ask for the new
 * level without waiting, and the answer goes to m_watcher. Callers hold the lock throughout,
 * except while constructing and destroying the connection.
 */
#include "Ostrel/Sound/Pulse/PulseConnection.h"

#include "Ostrel/Sound/SoundServerException.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"

#include <mutex>
#include <new>
#include <optional>
#include <type_traits>

namespace Ostrel {

namespace {

constexpr const char* ClientName = "Sprevik";
constexpr const char* ConnectStep = "ConnectSoundServer";
constexpr const char* VolumeStep = "GetMasterVolume";
// The server's own names for whatever is the default at the moment.
constexpr const char* DefaultOutputName = "@DEFAULT_SINK@";
constexpr const char* DefaultMonitorName = "@DEFAULT_MONITOR@";

// Serves as the state callback of contexts, streams and operations, which differ only in the type
// of the first argument. It wakes every waiter, so each one checks its own condition again in a
// loop.
template <typename Object>
void WakeWaiters(Object*, void* loop)
{
    pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), false);
}

// The strings in `info` last only as long as the callback, so the level keeps copies of them.
PulseConnection::DeviceLevel MakeLevel(const pa_sink_info& info)
{
    return {info.name, info.mute != 0, pa_cvolume_max(&info.volume), info.volume.channels, info.index, {}};
}

PulseConnection::DeviceLevel MakeLevel(const pa_source_info& info)
{
    // The name is null for a source that is no monitor, and a std::string must not be made from
    // null.
    return {info.name, info.mute != 0, pa_cvolume_max(&info.volume), info.volume.channels, info.index,
        info.monitor_of_sink_name ? info.monitor_of_sink_name : ""};
}

// For the answer about an output (a sink) or a monitor (a source).
template <typename Info>
void KeepLevel(pa_context*, const Info* info, int, void* level)
{
    // The server's answer ends with a call whose info is null; it must not touch the level that an
    // earlier call stored.
    if (info)
        *static_cast<std::optional<PulseConnection::DeviceLevel>*>(level) = MakeLevel(*info);
}

// For the answer about a watched device, which nobody waits for.
template <typename Info>
void TellLevel(pa_context*, const Info* info, int, void* watcher)
{
    constexpr auto device
        = std::is_same_v<Info, pa_sink_info> ? PulseConnection::Device::Output : PulseConnection::Device::Monitor;
    // This points to the connection's m_watcher itself, so an answer that comes after StopWatching
    // finds it empty and is dropped.
    auto& call = *static_cast<PulseConnection::LevelWatcher*>(watcher);
    if (info && call)
        call(device, MakeLevel(*info));
}

}

// The callbacks go first, because the library may hold the stream for a while after the
// disconnect, when the object they point to may be gone. As with other uses of a stream, the lock
// must be held.
void PulseConnection::StreamCloser::operator()(pa_stream* stream) const
{
    pa_stream_set_state_callback(stream, nullptr, nullptr);
    pa_stream_set_read_callback(stream, nullptr, nullptr);
    pa_stream_set_write_callback(stream, nullptr, nullptr);
    pa_stream_disconnect(stream);
    pa_stream_unref(stream);
}

PulseConnection::PulseConnection()
    : m_loop(pa_threaded_mainloop_new(), pa_threaded_mainloop_free)
    , m_context(nullptr, pa_context_unref)
{
    if (!m_loop)
        throw std::bad_alloc();
    // No lock is needed yet, since the loop's thread does not run. It must run before
    // waitUntilConnected, or nothing would ever wake the wait.
    startConnecting();
    if (pa_threaded_mainloop_start(m_loop.get()) < 0)
        ThrowLastError(ConnectStep);
    try {
        const std::scoped_lock lock(*this);
        waitUntilConnected();
    } catch (...) {
        // The destructor does not run when a constructor throws, so the thread is stopped here.
        // The lock was released on leaving the try block; stopping joins the thread and must not
        // be done while holding it.
        pa_threaded_mainloop_stop(m_loop.get());
        throw;
    }
}

PulseConnection::~PulseConnection()
{
    // Must be called without the lock. Once the thread has stopped no callback can run, so the
    // context can be disconnected without locking.
    pa_threaded_mainloop_stop(m_loop.get());
    pa_context_disconnect(m_context.get());
}

// A context that has failed cannot be connected again, so a new one takes its place. Streams and
// subscriptions belong to the old context and do not carry over; they have to be made again.
void PulseConnection::Reconnect()
{
    pa_context_disconnect(m_context.get());
    startConnecting();
    waitUntilConnected();
}

void PulseConnection::startConnecting()
{
    pa_context* context = pa_context_new(pa_threaded_mainloop_get_api(m_loop.get()), ClientName);
    if (!context)
        throw std::bad_alloc();
    // Stored before connecting, so that ThrowLastError reads the error of this context and not of
    // the one before.
    m_context.reset(context);
    pa_context_set_state_callback(context, WakeWaiters, m_loop.get());
    if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        ThrowLastError(ConnectStep);
}

void PulseConnection::waitUntilConnected()
{
    // Connecting passes through several states, each of which wakes the loop. A failed or
    // terminated context is no longer "good" and ends the wait with an exception.
    while (pa_context_get_state(m_context.get()) != PA_CONTEXT_READY) {
        if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(m_context.get())))
            ThrowLastError(ConnectStep);
        pa_threaded_mainloop_wait(m_loop.get());
    }
}

std::string PulseConnection::GetDefaultOutput()
{
    const auto keepName = [](pa_context*, const pa_server_info* info, void* name) {
        if (info && info->default_sink_name)
            *static_cast<std::string*>(name) = info->default_sink_name;
    };
    // The callback writes to this local, which is sound because finish does not return while the
    // operation is still running.
    std::string name;
    finish(pa_context_get_server_info(m_context.get(), keepName, &name), "GetDefaultAudioEndpoint");
    return name;
}

PulseConnection::DeviceLevel PulseConnection::GetDefaultLevel(Device device)
{
    return GetLevel(device, device == Device::Output ? DefaultOutputName : DefaultMonitorName);
}

PulseConnection::DeviceLevel PulseConnection::GetLevel(Device device, const std::string& name)
{
    std::optional<DeviceLevel> level;
    if (device == Device::Output)
        finish(pa_context_get_sink_info_by_name(m_context.get(), name.c_str(), KeepLevel<pa_sink_info>, &level),
            VolumeStep);
    else
        finish(pa_context_get_source_info_by_name(m_context.get(), name.c_str(), KeepLevel<pa_source_info>, &level),
            VolumeStep);
    // For an unknown name the operation ends as well, but without any info, so the level is still
    // empty.
    if (!level)
        ZORLIN_THROW(std::runtime_error(device == Device::Output ? "no default output" : "no monitor of the output"));
    return *level;
}

void PulseConnection::RestoreLevel(Device device, const DeviceLevel& level, bool raisesVolume)
{
    const bool isOutput = device == Device::Output;
    const char* name = level.Name.c_str();
    finish(isOutput ? pa_context_set_sink_mute_by_name(m_context.get(), name, 0, nullptr, nullptr)
                    : pa_context_set_source_mute_by_name(m_context.get(), name, 0, nullptr, nullptr),
        VolumeStep);
    // `level` is what the caller read earlier, not the present state. With PA_VOLUME_NORM at
    // 65536, a loudest channel at 32768 is raised, while one at 70000 stays as it is.
    if (!raisesVolume || level.Loudest >= PA_VOLUME_NORM)
        return;
    // Every channel gets the same volume, so a balance between them is lost.
    pa_cvolume normal;
    pa_cvolume_set(&normal, level.Channels, PA_VOLUME_NORM);
    finish(isOutput ? pa_context_set_sink_volume_by_name(m_context.get(), name, &normal, nullptr, nullptr)
                    : pa_context_set_source_volume_by_name(m_context.get(), name, &normal, nullptr, nullptr),
        VolumeStep);
}

void PulseConnection::WatchLevels(std::uint32_t output, std::uint32_t monitor, LevelWatcher watcher)
{
    // Read before subscribing, because tellOutputLevel and onDefaultOutput compare with it. The
    // watcher and the indexes are likewise in place before the first event can come.
    m_defaultOutput = GetDefaultOutput();
    m_watcher = std::move(watcher);
    m_watchedOutput = output;
    m_watchedMonitor = monitor;
    const auto onEvent = [](pa_context*, pa_subscription_event_type_t event, std::uint32_t index, void* self) {
        static_cast<PulseConnection*>(self)->onDeviceEvent(event, index);
    };
    pa_context_set_subscribe_callback(m_context.get(), onEvent, this);
    // A change of the default output arrives as an event of the server, not of a sink.
    const auto mask = static_cast<pa_subscription_mask_t>(
        PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SOURCE | PA_SUBSCRIPTION_MASK_SERVER);
    finish(pa_context_subscribe(m_context.get(), mask, nullptr, nullptr), "WatchMasterVolume");
}

// The subscription itself stays. Events of the devices no longer match an index, onDefaultOutput
// returns early, and answers still under way find no watcher.
void PulseConnection::StopWatching()
{
    m_watcher = nullptr;
    m_watchedOutput = PA_INVALID_INDEX;
    m_watchedMonitor = PA_INVALID_INDEX;
}

// On the connection's thread, which may not wait for an answer: the watcher has it when it comes.
void PulseConnection::onDeviceEvent(pa_subscription_event_type_t event, std::uint32_t index)
{
    // The type and the facility share one number: a changed sink comes as 0x10 and a changed
    // server as 0x17. New and removed devices are ignored.
    if ((event & PA_SUBSCRIPTION_EVENT_TYPE_MASK) != PA_SUBSCRIPTION_EVENT_CHANGE)
        return;
    const auto facility = event & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
    const auto onOutput = [](pa_context*, const pa_sink_info* info, int, void* self) {
        if (info)
            static_cast<PulseConnection*>(self)->tellOutputLevel(*info);
    };
    const auto onServer = [](pa_context*, const pa_server_info* info, void* self) {
        if (info)
            static_cast<PulseConnection*>(self)->onDefaultOutput(info->default_sink_name);
    };
    // An event tells which object changed but not how, so its state is asked for.
    pa_operation* operation = nullptr;
    if (facility == PA_SUBSCRIPTION_EVENT_SERVER)
        operation = pa_context_get_server_info(m_context.get(), onServer, this);
    else if (facility == PA_SUBSCRIPTION_EVENT_SINK && index == m_watchedOutput)
        operation = pa_context_get_sink_info_by_index(m_context.get(), index, onOutput, this);
    else if (facility == PA_SUBSCRIPTION_EVENT_SOURCE && index == m_watchedMonitor)
        operation = pa_context_get_source_info_by_index(m_context.get(), index, TellLevel<pa_source_info>, &m_watcher);
    // This gives up only our reference; the request goes on and its callback still comes.
    if (operation)
        pa_operation_unref(operation);
}

// The sound that is played follows the default output, and the recording stays on the monitor that it opened.
void PulseConnection::onDefaultOutput(const char* name)
{
    const std::string defaultOutput = name ? name : "";
    // Server events also come for other changes, so an unchanged name is dropped. When the default
    // goes from the watched A to B, A is asked for and reported with IsDefault false, and with
    // true when A is the default again.
    if (defaultOutput == m_defaultOutput || m_watchedOutput == PA_INVALID_INDEX)
        return;
    m_defaultOutput = defaultOutput;
    const auto onOutput = [](pa_context*, const pa_sink_info* info, int, void* self) {
        if (info)
            static_cast<PulseConnection*>(self)->tellOutputLevel(*info);
    };
    if (pa_operation* operation = pa_context_get_sink_info_by_index(m_context.get(), m_watchedOutput, onOutput, this))
        pa_operation_unref(operation);
}

void PulseConnection::tellOutputLevel(const pa_sink_info& info)
{
    if (!m_watcher)
        return;
    DeviceLevel level = MakeLevel(info);
    // Compared when the answer comes, so that it counts the latest default known by then.
    level.IsDefault = level.Name == m_defaultOutput;
    m_watcher(Device::Output, level);
}

// Must not be called on the loop's thread, which would wait for itself. The lock held since the
// request was made keeps the operation from ending before its callback is set. If the connection
// fails, the operation is cancelled, which ends the wait too.
void PulseConnection::finish(pa_operation* operation, const char* step)
{
    if (!operation)
        ThrowLastError(step);
    pa_operation_set_state_callback(operation, WakeWaiters, m_loop.get());
    while (pa_operation_get_state(operation) == PA_OPERATION_RUNNING)
        pa_threaded_mainloop_wait(m_loop.get());
    pa_operation_unref(operation);
}

PulseConnection::StreamPointer PulseConnection::CreateStream(
    const char* name, const PcmFormat& format, const char* step)
{
    const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, format.SampleRate, static_cast<uint8_t>(format.Channels)};
    StreamPointer stream(pa_stream_new(m_context.get(), name, &spec, nullptr));
    if (!stream)
        ThrowLastError(step);
    // Without this WaitUntilReady would not be woken when the state changes.
    pa_stream_set_state_callback(stream.get(), WakeWaiters, m_loop.get());
    return stream;
}

void PulseConnection::WaitUntilReady(pa_stream& stream, const char* step)
{
    while (pa_stream_get_state(&stream) == PA_STREAM_CREATING)
        pa_threaded_mainloop_wait(m_loop.get());
    // A stream whose connect call failed at once was never in the creating state and ends up here
    // too, so callers can leave that call's result to this check.
    if (pa_stream_get_state(&stream) != PA_STREAM_READY)
        ThrowLastError(step);
}

void PulseConnection::SetPaused(pa_stream& stream, bool isPaused)
{
    // Does not wait for the server, so the new state takes effect a little later.
    if (pa_operation* operation = pa_stream_cork(&stream, isPaused, nullptr, nullptr))
        pa_operation_unref(operation);
}

void PulseConnection::Flush(pa_stream& stream)
{
    if (pa_operation* operation = pa_stream_flush(&stream, nullptr, nullptr))
        pa_operation_unref(operation);
}

pa_buffer_attr PulseConnection::GetDefaultBufferSizes()
{
    // PulseAudio reads the largest value as "choose for me"; callers then overwrite just the
    // fields they care about.
    constexpr uint32_t ServerDefault = UINT32_MAX;
    return {ServerDefault, ServerDefault, ServerDefault, ServerDefault, ServerDefault};
}

void PulseConnection::ThrowLastError(const char* step) const
{
    // The context keeps the code of its last failure, so this has to be called before another
    // request can replace it.
    const int code = pa_context_errno(m_context.get());
    const char* reason = code == PA_ERR_CONNECTIONTERMINATED ? "The sound server has ended" : pa_strerror(code);
    ZORLIN_THROW(SoundServerException(code, step, reason));
}

}

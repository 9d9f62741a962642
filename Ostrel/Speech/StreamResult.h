#pragma once

#include "ZorlinCore/List.h"
#include "ZorlinCore/Text/String.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <thread>

namespace Ostrel {
class SoundOut;
}

namespace Ostrel::Kantelo {

class Connection;

/// A voice whose samples (mono floats at 48 kHz) are still arriving. Any thread may use it.
/// Letting go of the last reference cancels the synthesis.
class StreamResult : public std::enable_shared_from_this<StreamResult> {
public:
    enum class State { Running, Finished, Failed };

    /// Receives the samples from a stream socket, multiplying them by `volume`. More than `maxSamples` fail the
    /// synthesis, so that a speech program that streams without end cannot fill the memory.
    /// `onHungUp` is told on the receiving thread when the program closes the stream without its end.
    StreamResult(Connection connection, float volume, std::size_t maxSamples, std::function<void()> onHungUp = {});
    /// A voice that is complete already.
    explicit StreamResult(Zorlin::List<float> samples);
    ~StreamResult();

    /// The samples so far. A voice that was started beyond its end finishes without any.
    std::size_t GetSampleCount() const { return m_sampleCount; }
    Zorlin::List<float> GetSamples() const;

    State GetState() const { return m_state; }
    /// Why the synthesis failed; empty unless it has.
    Zorlin::String GetError() const;

    /// Waits for the last sample. Throws KanteloRequestException when the synthesis fails or stalls.
    void WaitUntilFinished() const;
    /// The same for at most `limit`: false when the voice is still arriving then.
    bool WaitUntilFinished(std::chrono::milliseconds limit) const;

    /// Returns at once. A task on the global thread pool copies the samples into a new play stream as they arrive.
    void PlayStreamVoice(std::shared_ptr<SoundOut> out, float gain);

private:
    void receive(float volume, std::size_t maxSamples, const std::function<void()>& onHungUp);
    void append(std::span<const float> samples);
    void end(State state, Zorlin::String error);

    /// Waits for samples after the first `skipped`; empty when no more will come.
    std::vector<float> waitForSamples(std::size_t skipped) const;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    Zorlin::List<float> m_samples;
    Zorlin::String m_error;
    std::atomic<std::size_t> m_sampleCount = 0;
    std::atomic<State> m_state = State::Running;
    /// Set when this side hangs up, which tells nothing of the program.
    std::atomic<bool> m_isDropped = false;
    std::unique_ptr<Connection> m_connection;
    std::jthread m_receiver;
};

}

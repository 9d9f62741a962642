/*
 * Collects a voice from a connection on a thread of its own, while other threads read, await or
 * play what has come. The receiving thread decodes, limits and scales each block, appends it under
 * the mutex and wakes the waiters. It finishes by setting the state to Finished or Failed, after
 * which no samples follow. Destruction interrupts the connection, so that this thread leaves its
 * wait and can be joined.
 */
#include "Ostrel/Speech/StreamResult.h"

#include "Ostrel/Sound/PcmFormat.h"
#include "Ostrel/Sound/PlayStream.h"
#include "Ostrel/Sound/SoundOut.h"
#include "Ostrel/Speech/KanteloExceptions.h"
#include "Ostrel/Speech/Link/Connection.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Threads/ThreadPool.h"

#include <cerrno>

namespace Ostrel::Kantelo {

namespace {

// Counted anew for each message, so a voice may take longer in all as long as its blocks keep
// coming.
constexpr std::chrono::seconds BlockTimeout(30);

/// A message may bring a second more than there is room for, which then fails the voice with a reason that says why.
std::uint32_t getMaxMessageBytes(std::size_t roomInSamples)
{
    // Base64 takes four characters for three bytes, and the JSON around it little more.
    constexpr std::size_t Overhead = 1024;
    // With no room left this still allows 48,000 * 4 * 4 / 3 + 1024 = 257,024 bytes, so the
    // closing message of a full voice gets through.
    const std::size_t bytes = (roomInSamples + SampleRate) * sizeof(float) * 4 / 3 + Overhead;
    return static_cast<std::uint32_t>(std::min<std::size_t>(bytes, MaxPayloadBytes));
}

}

// m_receiver is the last member, so its thread starts when the others are ready, and is joined
// before they are destroyed.
StreamResult::StreamResult(Connection connection, float volume, std::size_t maxSamples, std::function<void()> onHungUp)
    : m_connection(std::make_unique<Connection>(std::move(connection)))
    // Not a pool task: those that wait for these samples could occupy every worker.
    , m_receiver([this, volume, maxSamples, onHungUp = std::move(onHungUp)] { receive(volume, maxSamples, onHungUp); })
{
}

// Has neither connection nor thread. The count comes from m_samples because `samples` has been
// moved from by then.
StreamResult::StreamResult(Zorlin::List<float> samples)
    : m_samples(std::move(samples))
    , m_sampleCount(m_samples.size())
    , m_state(State::Finished)
{
}

StreamResult::~StreamResult()
{
    // Set before the interruption, so that the thread it wakes does not report a hang-up of the
    // program to onHungUp.
    m_isDropped = true;
    if (m_connection)
        m_connection->Interrupt();
}

Zorlin::List<float> StreamResult::GetSamples() const
{
    const std::lock_guard lock(m_mutex);
    return m_samples;
}

Zorlin::String StreamResult::GetError() const
{
    const std::lock_guard lock(m_mutex);
    return m_error;
}

void StreamResult::WaitUntilFinished() const
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_state != State::Running; });
    if (m_state == State::Failed)
        ZORLIN_THROW(KanteloRequestException(m_error));
}

bool StreamResult::WaitUntilFinished(std::chrono::milliseconds limit) const
{
    std::unique_lock lock(m_mutex);
    if (!m_changed.wait_for(lock, limit, [this] { return m_state != State::Running; }))
        return false;
    // A failure within the limit throws; false means only that the time ran out.
    if (m_state == State::Failed)
        ZORLIN_THROW(KanteloRequestException(m_error));
    return true;
}

void StreamResult::PlayStreamVoice(std::shared_ptr<SoundOut> out, float gain)
{
    // Made here, so that a caller who clears the output right away silences this voice too.
    const auto stream = out->CreatePlayStream();
    stream->SetGain(gain);
    // The task's own reference keeps the synthesis going when the caller lets go of the voice.
    // shared_from_this needs an object that a shared_ptr owns, and throws std::bad_weak_ptr
    // otherwise.
    Zorlin::ThreadPool::Spawn([self = shared_from_this(), stream] {
        try {
            std::vector<float> block;
            // Each round takes everything that has come since the last: with 48,000 samples played
            // and 60,000 there, the block has 12,000. An empty block means that the voice has
            // ended.
            for (std::size_t played = 0; !(block = self->waitForSamples(played)).empty(); played += block.size()) {
                // The output has let go of the stream, so nobody will hear the rest.
                if (stream.use_count() == 1)
                    return;
                stream->WriteSamples(block);
            }
            // Does not wait any more, but throws if the voice ended by failing, so that the reason
            // is logged.
            self->WaitUntilFinished();
        } catch (const std::exception& exception) {
            Zorlin::Logger::LogException(exception, "PlayStreamVoice", __FILE__, __LINE__);
        }
        // Also reached after a failure, so the stream gets its end after whatever was played.
        stream->WriteEndOfStream();
    });
}

void StreamResult::receive(float volume, std::size_t maxSamples, const std::function<void()>& onHungUp)
{
    try {
        while (true) {
            // Cannot wrap below zero: only this thread adds samples, and a block larger than the
            // room is refused below.
            const std::size_t room = maxSamples - m_sampleCount;
            const Message message = m_connection->Receive(BlockTimeout, getMaxMessageBytes(room));
            // Comes before the command, so a failure ends the voice whatever message carries it.
            if (message.status != Status::Ok)
                return end(State::Failed, message.payload.GetString("error", "synthesis failed"));
            if (message.command == Command::End)
                return end(State::Finished, {});

            std::vector<float> samples = DecodeSamples(message.payload["samples"].AsString());
            if (samples.size() > room) {
                // Hanging up tells the speech program to stop.
                m_isDropped = true;
                m_connection->Interrupt();
                return end(State::Failed, "the speech program sent a longer voice than it announced");
            }
            // Has to precede the clamping, since std::clamp returns a NaN unchanged. The volume
            // comes last: 1.5 at volume 0.5 becomes 0.5, not 0.75.
            Ostrel::SilenceNonFinite(samples);
            for (float& sample : samples)
                sample = std::clamp(sample, -1.0f, 1.0f) * volume;
            append(samples);
        }
    } catch (const Zorlin::IOException& exception) {
        // A timeout carries ETIMEDOUT and is not reported here. The callback runs before end(), so
        // it has returned by the time waiters see the failure.
        if (exception.GetCode() == ECONNRESET && !m_isDropped && onHungUp)
            onHungUp();
        end(State::Failed, exception.what());
    } catch (const std::exception& exception) {
        end(State::Failed, exception.what());
    }
}

void StreamResult::append(std::span<const float> samples)
{
    const std::lock_guard lock(m_mutex);
    m_samples.insert(m_samples.end(), samples.begin(), samples.end());
    // Kept beside the list so that GetSampleCount can do without the mutex.
    m_sampleCount = m_samples.size();
    m_changed.notify_all();
}

void StreamResult::end(State state, Zorlin::String error)
{
    const std::lock_guard lock(m_mutex);
    m_error = std::move(error);
    m_state = state;
    m_changed.notify_all();
}

std::vector<float> StreamResult::waitForSamples(std::size_t skipped) const
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return m_samples.size() > skipped || m_state != State::Running; });
    // `skipped` must not exceed the number of samples, which holds for a caller that counts only
    // what it got from here. Samples that came before a failure are still returned. The copy lets
    // the caller write them out without holding the mutex.
    return {m_samples.begin() + static_cast<std::ptrdiff_t>(skipped), m_samples.end()};
}

}

#include "QuillonLib/Sounds/MusicPlayer.h"

#include "Ostrel/Sound/AudioFileReader.h"
#include "Ostrel/Sound/SoundOut.h"
#include "QuillonLib/Sounds/AudioItem.h"
#include "QuillonLib/Sounds/DecodeIntoStream.h"
#include "QuillonLib/Sounds/SoundTroubles.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinCore/Threads/ThreadPool.h"

#include <optional>

namespace Quillon {

using namespace Zorlin;
using Ostrel::AudioFileReader;

namespace {
constexpr char MusicWord[] = "BGM";
constexpr double LongestMusicSeconds = std::chrono::duration<double>(MusicPlayer::LongestMusic).count();
}

// One start of the music, shared by the player and the tasks that decode it. A piece that fits into MusicWindow is kept
// whole and loops in memory; a longer one is decoded a window ahead of what plays, from its start again where it ends,
// so that music of any length holds the memory of the window.
class MusicPlayer::Piece : public std::enable_shared_from_this<Piece> {
public:
    explicit Piece(std::shared_ptr<Ostrel::SoundOut> soundOut)
        : m_soundOut(std::move(soundOut))
    {
    }

    void Load(const Path& file, float gain, const std::shared_ptr<SoundTroubles>& troubles)
    {
        m_file = file;
        m_troubles = troubles;
        feedGuarded([&] { load(gain); });
    }

    void Stop()
    {
        const std::scoped_lock lock(m_mutex);
        m_isStopped = true;
        m_soundOut->RemoveLoopPlayStream(m_stream);
    }

    void SetGradient(float ratePerSecond)
    {
        const std::scoped_lock lock(m_mutex);
        if (m_stream)
            m_stream->StartRamp(ratePerSecond);
    }

private:
    void load(float gain)
    {
        auto reader = AudioFileReader::Create(m_file, Ostrel::MixerFormat);
        const double announced = reader->GetDuration();
        if (announced > LongestMusicSeconds)
            throw SoundTooLongException(MusicWord, m_file.GetFileName(), LongestMusic);
        // The length that a file declares is not exact, and it may say nothing.
        const double seconds = (announced > 0 ? announced : LongestMusicSeconds) + 1;
        const auto stream = createStreamUnlessStopped(seconds);
        if (!stream)
            return;
        stream->SetGain(gain);
        m_passBytes = BoundOf(Ostrel::MixerFormat, seconds);
        m_decoding.emplace(std::move(reader), m_passBytes);
        const uint64_t wholeBytes = MusicWindow * Ostrel::MixerFormat.GetBlockSize();
        const auto pause
            = m_decoding->Feed(*stream, [&] { return m_isStopped || m_decoding->GetWrittenBytes() >= wholeBytes; });
        if (pause == ResumedDecoding::Pause::Full) {
            stream->StreamOnwards(MusicWindow / 2, [piece = weak_from_this()] {
                if (const auto self = piece.lock())
                    self->requestRefill();
            });
            return;
        }
        // What has been decoded loops, though the file said less than it holds.
        stream->MarkComplete();
        if (pause == ResumedDecoding::Pause::AtBound)
            warnOfLength();
    }

    // Runs on the mixer's thread.
    void requestRefill()
    {
        if (m_isRefilling.exchange(true))
            return;
        try {
            ThreadPool::Spawn([self = shared_from_this()] {
                self->feedGuarded([&] { self->refill(); });
                self->m_isRefilling = false;
            });
        } catch (const std::exception& exception) {
            // Without a pool, as at the end of the program, the music ends where it is.
            ZORLIN_LOG_EXCEPTION(exception);
        }
    }

    void refill()
    {
        const auto stream = m_stream;
        const auto isFull = [&] { return m_isStopped || stream->GetSamplesAhead() >= MusicWindow; };
        while (!isFull()) {
            const uint64_t before = m_decoding->GetWrittenBytes();
            const auto pause = m_decoding->Feed(*stream, isFull);
            if (pause == ResumedDecoding::Pause::Full)
                return;
            if (pause == ResumedDecoding::Pause::AtBound)
                warnOfLength();
            // A file that holds nothing any more would have this start it again without end.
            if (m_decoding->GetWrittenBytes() == before)
                throw Zorlin::InvalidOperationException(String::Format("The music {} ends at once", m_file.ToString()));
            m_decoding.emplace(AudioFileReader::Create(m_file, Ostrel::MixerFormat), m_passBytes);
        }
    }

    // Runs `feed`; where it fails, the music stops, and then a piece too long or without the memory to decode it is
    // named in the troubles, and the rest plays on without it. What else fails is logged by the pool.
    template <typename Feed>
    void feedGuarded(Feed feed)
    {
        TellTroubleOf(m_troubles, MusicWord, m_file, [&] {
            try {
                feed();
            } catch (...) {
                Stop();
                throw;
            }
        });
    }

    void warnOfLength()
    {
        if (!std::exchange(m_hasWarned, true))
            ZORLIN_WARNING(String::Format("The music {} plays longer than its headers say", m_file.ToString()));
    }

    std::shared_ptr<Ostrel::LoopPlayStream> createStreamUnlessStopped(double seconds)
    {
        const std::scoped_lock lock(m_mutex);
        if (!m_isStopped)
            m_stream = m_soundOut->CreateLoopPlayStream(seconds);
        return m_stream;
    }

    const std::shared_ptr<Ostrel::SoundOut> m_soundOut;
    std::mutex m_mutex;
    std::shared_ptr<Ostrel::LoopPlayStream> m_stream;
    std::atomic<bool> m_isStopped = false;
    // The decoding and what it needs belong to one task at a time: the load, then each refill in turn.
    std::atomic<bool> m_isRefilling = false;
    Path m_file;
    std::shared_ptr<SoundTroubles> m_troubles;
    uint64_t m_passBytes = 0;
    std::optional<ResumedDecoding> m_decoding;
    bool m_hasWarned = false;
};

MusicPlayer::MusicPlayer(std::shared_ptr<Ostrel::SoundOut> soundOut)
    : m_soundOut(std::move(soundOut))
{
}

MusicPlayer::~MusicPlayer()
{
    Stop();
}

void MusicPlayer::Start(const Path& file, float gain, std::shared_ptr<SoundTroubles> troubles)
{
    if (!m_soundOut)
        return;
    const auto piece = std::make_shared<Piece>(m_soundOut);
    replace(piece);
    ThreadPool::Spawn([piece, file, gain, troubles] { piece->Load(file, gain, troubles); });
}

void MusicPlayer::Stop()
{
    replace(nullptr);
}

void MusicPlayer::SetGradient(float ratePerSecond)
{
    const std::scoped_lock lock(m_mutex);
    if (m_piece)
        m_piece->SetGradient(ratePerSecond);
}

void MusicPlayer::replace(std::shared_ptr<Piece> piece)
{
    const std::scoped_lock lock(m_mutex);
    if (m_piece)
        m_piece->Stop();
    m_piece = std::move(piece);
}

}

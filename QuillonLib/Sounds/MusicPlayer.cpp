#include "QuillonLib/Sounds/MusicPlayer.h"

#include "Ostrel/Sound/AudioFileReader.h"
#include "Ostrel/Sound/SoundOut.h"
#include "QuillonLib/Sounds/AudioItem.h"
#include "QuillonLib/Sounds/DecodeIntoStream.h"
#include "QuillonLib/Sounds/SoundTroubles.h"
#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinCore/Threads/ThreadPool.h"

namespace Quillon {

using namespace Zorlin;
using Ostrel::AudioFileReader;

namespace {
constexpr char MusicWord[] = "BGM";
constexpr double LongestMusicSeconds = std::chrono::duration<double>(MusicPlayer::LongestMusic).count();
}

// One start of the music, shared by the player and the task that loads it.
class MusicPlayer::Piece {
public:
    explicit Piece(std::shared_ptr<Ostrel::SoundOut> soundOut)
        : m_soundOut(std::move(soundOut))
    {
    }

    void Load(const Path& file, float gain, const std::shared_ptr<SoundTroubles>& troubles)
    {
        TellTroubleOf(troubles, MusicWord, file, [&] { load(file, gain); });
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
    void load(const Path& file, float gain)
    {
        const auto reader = AudioFileReader::Create(file, Ostrel::MixerFormat);
        const double announced = reader->GetDuration();
        if (announced > LongestMusicSeconds)
            throw SoundTooLongException(MusicWord, file.GetFileName(), LongestMusic);
        // The length that a file declares is not exact, and it may say nothing.
        const double seconds = (announced > 0 ? announced : LongestMusicSeconds) + 1;
        const auto stream = createStreamUnlessStopped(seconds);
        if (!stream)
            return;
        stream->SetGain(gain);
        const bool isWhole = DecodeIntoStream(
            *reader, *stream, [this] { return m_isStopped.load(); }, BoundOf(Ostrel::MixerFormat, seconds));
        // What has been decoded loops, though the file said less than it holds.
        stream->MarkComplete();
        if (!isWhole)
            ZORLIN_WARNING(String::Format("The music {} plays longer than its headers say", file.ToString()));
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

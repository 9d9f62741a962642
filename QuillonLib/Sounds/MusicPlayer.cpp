#include "QuillonLib/Sounds/MusicPlayer.h"

#include "Ostrel/Sound/AudioFileReader.h"
#include "Ostrel/Sound/SoundOut.h"
#include "QuillonLib/Sounds/DecodeIntoStream.h"
#include "ZorlinCore/Threads/ThreadPool.h"

namespace Quillon {

using namespace Zorlin;
using Ostrel::AudioFileReader;

// One start of the music, shared by the player and the task that loads it.
class MusicPlayer::Piece {
public:
    explicit Piece(std::shared_ptr<Ostrel::SoundOut> soundOut)
        : m_soundOut(std::move(soundOut))
    {
    }

    void Load(const Path& file, float gain)
    {
        const auto reader = AudioFileReader::Create(file, Ostrel::MixerFormat);
        const auto stream = createStreamUnlessStopped(reader->GetDuration());
        if (!stream)
            return;
        stream->SetGain(gain);
        DecodeIntoStream(*reader, *stream, [this] { return m_isStopped.load(); });
        stream->MarkComplete();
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

void MusicPlayer::Start(const Path& file, float gain)
{
    if (!m_soundOut)
        return;
    const auto piece = std::make_shared<Piece>(m_soundOut);
    replace(piece);
    ThreadPool::Spawn([piece, file, gain] { piece->Load(file, gain); });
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

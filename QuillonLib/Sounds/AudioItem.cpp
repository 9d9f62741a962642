#include "QuillonLib/Sounds/AudioItem.h"

#include "Ostrel/Sound/AudioFileReader.h"
#include "Ostrel/Sound/SoundOut.h"
#include "QuillonLib/Base/Preconditions.h"
#include "QuillonLib/Model/ModelEnvironment.h"
#include "QuillonLib/Sounds/DecodeIntoStream.h"
#include "QuillonLib/Sounds/SoundTroubles.h"
#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Files/MemoryStream.h"
#include "ZorlinCore/Threads/GuiThread.h"
#include "ZorlinCore/Threads/ThreadPool.h"

namespace Quillon {

using namespace Zorlin;
using Ostrel::AudioFileReader;

SoundTooLongException::SoundTooLongException(StringRef kind, StringRef name, std::chrono::minutes longest)
    : runtime_error(String::Format("{}「{}」は長すぎる（{}分を超える）ため、使えません。", kind, name, longest.count()))
{
}

String DescribeSoundWithoutMemory(StringRef kind, StringRef name)
{
    return String::Format("{}「{}」はメモリーが足りないため、使えません。", kind, name);
}

namespace {

constexpr char EffectWord[] = "効果音";
constexpr double LongestEffectSeconds = std::chrono::duration<double>(AudioItem::LongestEffect).count();
const std::uint64_t LongestEffectBytes = BoundOf(AudioItem::DecodeFormat, LongestEffectSeconds);

// Throws SoundTooLongException for a file whose headers say that it plays too long.
std::shared_ptr<AudioFileReader> OpenEffect(const Path& file)
{
    auto reader = AudioFileReader::Create(file, AudioItem::DecodeFormat);
    if (reader->GetDuration() > LongestEffectSeconds)
        throw SoundTooLongException(EffectWord, file.GetFileName(), AudioItem::LongestEffect);
    return reader;
}

// What the mixer's streams take, kept in memory.
class SampleSink {
public:
    void WriteStream(Stream& source, size_t byteCount)
    {
        m_chunk.resize(byteCount);
        m_chunk.resize(source.Read(m_chunk.data(), byteCount));
        m_samples->Write(m_chunk.data(), m_chunk.size());
    }

    std::shared_ptr<MemoryStream> Take()
    {
        m_samples->Seek(0, SeekOrigin::Begin);
        return std::move(m_samples);
    }

private:
    std::shared_ptr<MemoryStream> m_samples = std::make_shared<MemoryStream>();
    std::vector<std::uint8_t> m_chunk;
};

std::shared_ptr<MemoryStream> DecodeWholeFile(const Path& file)
{
    const auto reader = OpenEffect(file);
    SampleSink samples;
    if (!DecodeIntoStream(
            *reader, samples, [] { return false; }, LongestEffectBytes))
        throw SoundTooLongException(EffectWord, file.GetFileName(), AudioItem::LongestEffect);
    return samples.Take();
}

}

AudioItem::AudioItem(StringRef path, String name)
    : m_name(std::move(name))
    , m_path(path)
{
}

double AudioItem::GetPlayedDuration() const
{
    const double seconds = m_duration;
    return seconds > LongestEffectSeconds ? 0 : seconds;
}

Path AudioItem::GetExpandedPath() const
{
    return ModelEnvironment::Get().ExpandPath(m_path);
}

void AudioItem::LoadAudioInfo(Callback callback)
{
    const auto self = shared_from_this();
    const std::scoped_lock lock(m_infoMutex);
    if (m_infoState == LoadState::Loaded) {
        GuiThread::Post([self, callback = std::move(callback)] { callback(self); });
        return;
    }
    m_pendingInfoCallbacks.push_back(std::move(callback));
    if (m_infoState == LoadState::Loading)
        return;
    if (const Path file = GetExpandedPath(); FileSystem::IsFile(file)) {
        ThreadPool::Spawn([self, file] { self->readInfo(file); });
        m_infoState = LoadState::Loading;
    }
}

void AudioItem::readInfo(const Path& file)
{
    try {
        m_duration = AudioFileReader::Create(file, DecodeFormat)->GetDuration();
        GuiThread::Post([self = shared_from_this()] { self->completeInfo(); });
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
    } catch (...) {
        ZORLIN_LOG_UNKNOWN_EXCEPTION();
    }
}

void AudioItem::completeInfo()
{
    // The callbacks run without the lock, since most of them look at the item.
    std::unique_lock lock(m_infoMutex);
    m_infoState = LoadState::Loaded;
    const auto callbacks = std::exchange(m_pendingInfoCallbacks, {});
    lock.unlock();
    for (const Callback& callback : callbacks)
        callback(shared_from_this());
}

AudioItem::LoadState AudioItem::GetInfoState() const
{
    const std::scoped_lock lock(m_infoMutex);
    return m_infoState;
}

bool AudioItem::HasPendingInfoRequest() const
{
    const std::scoped_lock lock(m_infoMutex);
    return !m_pendingInfoCallbacks.empty();
}

void AudioItem::Play(
    std::shared_ptr<Ostrel::SoundOut> soundOut, float volume, std::shared_ptr<SoundTroubles> troubles) const
{
    if (!soundOut) {
        ZORLIN_WARNING("soundOut is null");
        return;
    }
    const Path file = GetExpandedPath();
    if (!FileSystem::IsFile(file))
        return;
    const auto stream = soundOut->CreatePlayStream();
    stream->SetGain(volume);
    // The pool logs a failure; what was queued until then still plays.
    ThreadPool::Spawn([self = shared_from_this(), file, stream, troubles] {
        // Going through a list of music would otherwise decode every piece in full, long after it was silenced.
        const auto hasOutputLetGo = [&stream] { return stream.use_count() == 1; };
        TellTroubleOf(troubles, EffectWord, file, [&] {
            if (!DecodeIntoStream(*OpenEffect(file), *stream, hasOutputLetGo, LongestEffectBytes)) {
                // Its headers said less. Decoding outruns playing, so most of what was queued has not been heard yet,
                // and none of it is, since it is named as not used.
                stream->Clear();
                throw SoundTooLongException(EffectWord, file.GetFileName(), LongestEffect);
            }
        });
        stream->WriteEndOfStream();
    });
}

std::shared_ptr<Stream> AudioItem::DecodeToMemoryStream() const
{
    RequireWorkerThread();
    return DecodeWholeFile(GetExpandedPath());
}

bool AudioItem::HitTestPlayMark(const Vector2& position)
{
    m_isPlayMarkHovered = position.x < PlayMarkWidth;
    return m_isPlayMarkHovered;
}

}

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

#include <optional>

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

// Takes decoded samples and keeps none, to count them.
struct SampleCounter {
    void WriteStream(Stream&, size_t) { }
};

// Hands each decoded buffer on as samples, and counts them.
struct SampleHandover {
    void WriteStream(Stream& source, size_t byteCount)
    {
        Samples.resize(byteCount / sizeof(float));
        Samples.resize(source.Read(Samples.data(), Samples.size() * sizeof(float)) / sizeof(float));
        Take(Samples);
        Taken += Samples.size();
    }

    const std::function<void(std::span<const float>)>& Take;
    std::vector<float> Samples;
    std::size_t Taken = 0;
};

// Feeds one playing effect from its file, on the global thread pool, a window ahead of what the output has taken: so
// many effects playing together hold a few seconds each, whatever their lengths.
class EffectFeed : public std::enable_shared_from_this<EffectFeed> {
public:
    EffectFeed(Path file, std::shared_ptr<Ostrel::PlayStream> stream, std::shared_ptr<SoundTroubles> troubles)
        : m_file(std::move(file))
        , m_stream(std::move(stream))
        , m_troubles(std::move(troubles))
    {
    }

    // Runs as the first task of the effect, which holds the stream: the output lets go of a stream that nobody else
    // holds once it has run dry, as it is before anything is written.
    void Start(const std::shared_ptr<Ostrel::PlayStream>& stream)
    {
        feedGuarded(*stream, [&] {
            std::unique_lock lock(m_mutex);
            m_decoding.emplace(OpenEffect(m_file), LongestEffectBytes);
            if (!fill(*stream))
                return;
            // The rest is decoded as it is played, while a second decoding finds out whether its headers said less
            // than it holds. Decoding outruns playing, so little of such a sound has been heard when it is found.
            stream->CallWhenLow(AudioItem::EffectWindow / 2, [self = shared_from_this()] { self->requestRefill(); });
            lock.unlock();
            checkLength();
        });
    }

private:
    // Runs on the mixer's thread, which holds the stream meanwhile. The refill holds it too, so that the output does
    // not let go of it should it run dry first.
    void requestRefill()
    {
        if (m_isRefilling.exchange(true))
            return;
        try {
            ThreadPool::Spawn([self = shared_from_this(), stream = m_stream.lock()] { self->refill(*stream); });
        } catch (const std::exception& exception) {
            // Without a pool, as at the end of the program, the effect ends where it is.
            ZORLIN_LOG_EXCEPTION(exception);
        }
    }

    void refill(Ostrel::PlayStream& stream)
    {
        feedGuarded(stream, [&] {
            const std::scoped_lock lock(m_mutex);
            if (!m_isOver)
                fill(stream);
        });
        m_isRefilling = false;
    }

    // Answers whether more is to come; at the end of the file or of the bound, the stream's end is queued.
    bool fill(Ostrel::PlayStream& stream)
    {
        const auto pause
            = m_decoding->Feed(stream, [&] { return stream.GetSamplesAhead() >= AudioItem::EffectWindow; });
        if (pause == ResumedDecoding::Pause::Full)
            return true;
        end(stream);
        return false;
    }

    void checkLength()
    {
        // Where the output has let go of the stream, and only the tasks of the effect hold it, nobody hears the answer:
        // going through a list of sounds would otherwise decode each in full, long after it was silenced.
        const auto isUnheard = [&] { return isOver() || m_stream.use_count() <= 1; };
        SampleCounter counter;
        if (DecodeIntoStream(*OpenEffect(m_file), counter, isUnheard, LongestEffectBytes))
            return;
        // Its headers said less, and it is named as not used, so none of it is heard any more.
        throw SoundTooLongException(EffectWord, m_file.GetFileName(), AudioItem::LongestEffect);
    }

    // Runs `feed`; where it fails, none of the sound is heard any more, and the output lets go of the stream. Then a
    // sound that did not fit into memory, or that is too long, is named in the troubles, and the rest plays on without
    // it; what else fails is logged by the pool.
    template <typename Feed>
    void feedGuarded(Ostrel::PlayStream& stream, Feed feed)
    {
        TellTroubleOf(m_troubles, EffectWord, m_file, [&] {
            try {
                feed();
            } catch (...) {
                silence(stream);
                throw;
            }
        });
    }

    void silence(Ostrel::PlayStream& stream)
    {
        const std::scoped_lock lock(m_mutex);
        stream.Clear();
        if (!m_isOver)
            end(stream);
    }

    void end(Ostrel::PlayStream& stream)
    {
        m_isOver = true;
        stream.WriteEndOfStream();
    }

    bool isOver()
    {
        const std::scoped_lock lock(m_mutex);
        return m_isOver;
    }

    const Path m_file;
    // The output holds the stream, and the stream holds this feed until the output lets go of it.
    const std::weak_ptr<Ostrel::PlayStream> m_stream;
    const std::shared_ptr<SoundTroubles> m_troubles;
    std::atomic<bool> m_isRefilling = false;
    // Over the decoding and the end of the stream, which the refills and the check of the length share.
    std::mutex m_mutex;
    std::optional<ResumedDecoding> m_decoding;
    bool m_isOver = false;
};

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
    const auto feed = std::make_shared<EffectFeed>(file, stream, std::move(troubles));
    ThreadPool::Spawn([self = shared_from_this(), feed, stream] { feed->Start(stream); });
}

void AudioItem::Decode(std::size_t mostSamples, const std::function<void(std::span<const float>)>& take) const
{
    RequireWorkerThread();
    const Path file = GetExpandedPath();
    SampleCounter counter;
    if (!DecodeIntoStream(
            *OpenEffect(file), counter, [] { return false; }, LongestEffectBytes))
        throw SoundTooLongException(EffectWord, file.GetFileName(), AudioItem::LongestEffect);
    SampleHandover handover{take};
    DecodeIntoStream(
        *OpenEffect(file), handover, [&] { return handover.Taken >= mostSamples; }, LongestEffectBytes);
}

bool AudioItem::HitTestPlayMark(const Vector2& position)
{
    m_isPlayMarkHovered = position.x < PlayMarkWidth;
    return m_isPlayMarkHovered;
}

}

#include "QuillonLib/Sounds/AudioItem.h"

#include "Ostrel/Sound/AudioFileReader.h"
#include "Ostrel/Sound/SoundOut.h"
#include "QuillonLib/Model/ModelEnvironment.h"
#include "QuillonLib/Sounds/DecodeIntoStream.h"
#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Files/MemoryStream.h"
#include "ZorlinCore/Threads/GuiThread.h"
#include "ZorlinCore/Threads/ThreadPool.h"

namespace Quillon {

using namespace Zorlin;
using Ostrel::AudioFileReader;

namespace {

std::shared_ptr<MemoryStream> DecodeWholeFile(const Path& file)
{
    const auto reader = AudioFileReader::Create(file, AudioItem::DecodeFormat);
    auto samples = std::make_shared<MemoryStream>();
    for (AudioFileReader::ReadResult result; !result.IsEndOfStream;)
        reader->ReadSample(*samples, result);
    samples->Seek(0, SeekOrigin::Begin);
    return samples;
}

}

AudioItem::AudioItem(StringRef path, String name)
    : m_name(std::move(name))
    , m_path(path)
{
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

void AudioItem::LoadAudioData(Callback onLoaded, ErrorCallback onError)
{
    m_dataState = LoadState::Loading;
    ThreadPool::Spawn(
        [self = shared_from_this(), file = GetExpandedPath(), onLoaded = std::move(onLoaded),
            onError = std::move(onError)]() mutable { self->readData(file, std::move(onLoaded), std::move(onError)); });
}

void AudioItem::readData(const Path& file, Callback onLoaded, ErrorCallback onError)
{
    std::shared_ptr<MemoryStream> data;
    String error;
    try {
        data = DecodeWholeFile(file);
    } catch (const std::exception& exception) {
        error = exception.what();
    } catch (...) {
        ZORLIN_LOG_UNKNOWN_EXCEPTION();
        error = "Failed to open audio file";
    }
    // Both callbacks move on, so that what they hold is released on the GUI thread.
    GuiThread::Post(
        [self = shared_from_this(), data, error, onLoaded = std::move(onLoaded), onError = std::move(onError)] {
            if (data) {
                self->m_data = data;
                self->m_dataState = LoadState::Loaded;
                onLoaded(self);
            } else {
                self->m_dataState = LoadState::NotLoaded;
                onError(error);
            }
        });
}

void AudioItem::Play(std::shared_ptr<Ostrel::SoundOut> soundOut, float volume) const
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
    ThreadPool::Spawn([self = shared_from_this(), file, stream] {
        // Going through a list of music would otherwise decode every piece in full, long after it was silenced.
        const auto hasOutputLetGo = [&stream] { return stream.use_count() == 1; };
        DecodeIntoStream(*AudioFileReader::Create(file, DecodeFormat), *stream, hasOutputLetGo);
        stream->WriteEndOfStream();
    });
}

std::shared_ptr<Stream> AudioItem::DecodeToMemoryStream() const
{
    return DecodeWholeFile(GetExpandedPath());
}

bool AudioItem::HitTestPlayMark(const Vector2& position)
{
    m_isPlayMarkHovered = position.x < PlayMarkWidth;
    return m_isPlayMarkHovered;
}

}

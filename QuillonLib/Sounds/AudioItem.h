#pragma once

#include "Ostrel/Sound/PcmFormat.h"
#include "ZorlinCore/Files/Path.h"
#include "ZorlinCore/Graphics/Vector2.h"
#include "ZorlinCore/List.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace Ostrel {
class SoundOut;
}

namespace Zorlin {
class MemoryStream;
class Stream;
}

namespace Quillon {

/// An entry of a sound library: a file, or in its derived classes a group of entries. Always held by a shared_ptr.
///
/// Decoding runs on the global thread pool and callbacks come on the GUI thread. Whatever reaches the file needs the
/// ModelEnvironment, for the aliases in the path.
class AudioItem : public std::enable_shared_from_this<AudioItem> {
public:
    enum class LoadState { NotLoaded, Loading, Loaded };
    using Callback = std::function<void(std::shared_ptr<AudioItem>)>;
    using ErrorCallback = std::function<void(Zorlin::String)>;

    static constexpr Ostrel::PcmFormat DecodeFormat = Ostrel::MixerFormat;
    static constexpr double UnknownDuration = -1;
    /// The part of the item's row, from its left edge, that plays it.
    static constexpr float PlayMarkWidth = 24;

    AudioItem(Zorlin::StringRef path, Zorlin::String name);
    virtual ~AudioItem() = default;

    /// The stored path, which may begin with a library's alias. Projects and favourites refer to the item by it.
    const Zorlin::String& GetPath() const { return m_path; }
    Zorlin::Path GetExpandedPath() const;
    const Zorlin::String& GetName() const { return m_name; }

    virtual bool IsContainer() const { return false; }
    virtual bool IsPlayable() const { return true; }

    /// Finds out the duration, then calls back; never within this call. For a missing file the callback waits until a
    /// later request finds the file. For one that cannot be decoded it never comes.
    void LoadAudioInfo(Callback callback);
    LoadState GetInfoState() const;
    bool HasPendingInfoRequest() const;
    /// In seconds; UnknownDuration until it is loaded.
    double GetDuration() const { return m_duration; }

    /// Decodes the whole file into GetData() and calls exactly one of the callbacks. GUI thread only, as are the data.
    void LoadAudioData(Callback onLoaded, ErrorCallback onError);
    LoadState GetDataState() const { return m_dataState; }
    const std::shared_ptr<Zorlin::MemoryStream>& GetData() const { return m_data; }

    /// Starts to play the file once, from any thread. `volume` is a gain: 1 leaves the sound as it is.
    /// A missing file plays nothing.
    void Play(std::shared_ptr<Ostrel::SoundOut> soundOut, float volume) const;

    /// Decodes the whole file on the calling thread. The stream stands at its start. Throws Ostrel::HrException.
    std::shared_ptr<Zorlin::Stream> DecodeToMemoryStream() const;

    /// Remembers and tells whether the pointer, given within the item's row, is over the play mark.
    bool HitTestPlayMark(const Zorlin::Vector2& position);
    void ClearPlayMarkHover() { m_isPlayMarkHovered = false; }
    bool IsPlayMarkHovered() const { return m_isPlayMarkHovered; }

    /// The entries of a category or folder, which the pickers fill in.
    Zorlin::List<std::shared_ptr<AudioItem>> Children;

private:
    void readInfo(const Zorlin::Path& file);
    void completeInfo();
    void readData(const Zorlin::Path& file, Callback onLoaded, ErrorCallback onError);

    const Zorlin::String m_name;
    const Zorlin::String m_path;

    mutable std::mutex m_infoMutex;
    LoadState m_infoState = LoadState::NotLoaded;
    std::vector<Callback> m_pendingInfoCallbacks;
    std::atomic<double> m_duration = UnknownDuration;

    LoadState m_dataState = LoadState::NotLoaded;
    std::shared_ptr<Zorlin::MemoryStream> m_data;

    bool m_isPlayMarkHovered = false;
};

}

#pragma once

#include "Ostrel/Sound/PcmFormat.h"
#include "ZorlinCore/Files/Path.h"
#include "ZorlinCore/Graphics/Vector2.h"
#include "ZorlinCore/List.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <stdexcept>

namespace Ostrel {
class SoundOut;
}

namespace Zorlin {
class Stream;
}

namespace Quillon {

class SoundTroubles;

/// A sound that plays longer than it may be decoded for, as its headers say or as its decoding finds. `kind` says
/// what the sound is to the user (効果音, BGM).
class SoundTooLongException : public std::runtime_error {
public:
    SoundTooLongException(Zorlin::StringRef kind, Zorlin::StringRef name, std::chrono::minutes longest);
};

/// Says that the decoded sound did not fit into memory.
Zorlin::String DescribeSoundWithoutMemory(Zorlin::StringRef kind, Zorlin::StringRef name);

/// An entry of a sound library: a file, or in its derived classes a group of entries. Always held by a shared_ptr.
///
/// Decoding runs on the global thread pool and callbacks come on the GUI thread. Whatever reaches the file needs the
/// ModelEnvironment, for the aliases in the path.
class AudioItem : public std::enable_shared_from_this<AudioItem> {
public:
    enum class LoadState { NotLoaded, Loading, Loaded };
    using Callback = std::function<void(std::shared_ptr<AudioItem>)>;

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
    /// In seconds, what Play plays of the file as its headers say: none for one longer than LongestEffect, which is
    /// not played, so that a wait for its end does not wait for hours. UnknownDuration until it is loaded.
    double GetPlayedDuration() const;

    /// The longest sound effect that is played or mixed. Decoded it takes 192,000 bytes a second, so 10 minutes hold
    /// about 115 MB; a file of a few kilobytes can announce or decode to hours.
    static constexpr std::chrono::minutes LongestEffect{10};

    /// What a playing effect holds decoded ahead of what the output has taken, in samples of DecodeFormat: 8 seconds,
    /// 1.5 MB. It is topped up when half of it is left, so that a machine may hold up the pool for 4 seconds.
    static constexpr size_t EffectWindow = 8 * DecodeFormat.SampleRate;

    /// Starts to play the file once, from any thread. `volume` is a gain: 1 leaves the sound as it is.
    /// A missing file plays nothing, and one whose headers say that it is longer than LongestEffect is not played.
    /// It is decoded as it plays, EffectWindow ahead, while a second decoding finds its true length: one longer than
    /// LongestEffect, whatever its headers said, stops where that is found, soon after it starts. Such a sound, and
    /// one that did not fit into memory, is named with its cause in `troubles`, when given, and logged; the rest
    /// plays on without it.
    void Play(std::shared_ptr<Ostrel::SoundOut> soundOut, float volume,
        std::shared_ptr<SoundTroubles> troubles = nullptr) const;

    /// Decodes the file on the calling thread, which is not the GUI thread, and hands its first `mostSamples` samples
    /// of DecodeFormat, or more, to `take` a buffer at a time from their start, so that a long sound is never held
    /// whole. Throws Ostrel::HrException, and SoundTooLongException where the headers or the decoded samples pass
    /// LongestEffect: that is found by a first decoding that keeps nothing, so such a sound hands over none.
    void Decode(std::size_t mostSamples, const std::function<void(std::span<const float>)>& take) const;

    /// Remembers and tells whether the pointer, given within the item's row, is over the play mark.
    bool HitTestPlayMark(const Zorlin::Vector2& position);
    void ClearPlayMarkHover() { m_isPlayMarkHovered = false; }
    bool IsPlayMarkHovered() const { return m_isPlayMarkHovered; }

    /// The entries of a category or folder, which the pickers fill in.
    Zorlin::List<std::shared_ptr<AudioItem>> Children;

private:
    void readInfo(const Zorlin::Path& file);
    void completeInfo();

    const Zorlin::String m_name;
    const Zorlin::String m_path;

    mutable std::mutex m_infoMutex;
    LoadState m_infoState = LoadState::NotLoaded;
    std::vector<Callback> m_pendingInfoCallbacks;
    std::atomic<double> m_duration = UnknownDuration;

    bool m_isPlayMarkHovered = false;
};

}

#include "QuillonLib/Capture/ShowSounds.h"

#include "Ostrel/Presentation/PowerPointManager.h"
#include "Ostrel/Presentation/PowerPointPresentation.h"
#include "Ostrel/Presentation/SlideSound.h"
#include "Ostrel/Sound/AudioFileReader.h"
#include "Ostrel/Speech/WaveStream.h"
#include "QuillonLib/Base/Preconditions.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinCore/Files/FileStream.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Files/TemporaryDirectory.h"
#include "ZorlinCore/Property/Value.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <optional>

namespace Quillon {

using namespace Zorlin;

namespace {

// What every sound of the show becomes. Two bytes a sample, so the samples never take an odd number of bytes.
constexpr Ostrel::PcmFormat ShowFormat{.BitsPerSample = 16, .SampleRate = 44'100, .Channels = 2};

constexpr Ostrel::Kantelo::WaveFormat ShowWaveFormat{.Channels = ShowFormat.Channels,
    .SampleRate = ShowFormat.SampleRate,
    .ByteRate = ShowFormat.SampleRate * static_cast<uint32_t>(ShowFormat.GetBlockSize()),
    .BlockAlign = static_cast<uint16_t>(ShowFormat.GetBlockSize()),
    .BitsPerSample = static_cast<uint16_t>(ShowFormat.BitsPerSample)};

// What the show plays in place of a sound that the video leaves out, which LibreOffice would play as it is: a moment
// of silence, so that the slide's sound and what it ends stay as they were.
void writeSilence(const Path& wave)
{
    const std::string zeros(ShowFormat.GetByteCount(std::chrono::milliseconds(10)), '\0');
    FileStream stream(wave, FileMode::Write);
    Ostrel::Kantelo::WriteWaveStream(stream, ShowWaveFormat, zeros.data(), zeros.size());
    stream.Close();
}

// The most samples that the show is given of one sound, in bytes.
constexpr std::uint64_t LongestSoundBytes
    = ShowFormat.GetByteCount(std::chrono::duration_cast<Ostrel::MediaTime>(ShowSounds::LongestSound));
constexpr double LongestSeconds = std::chrono::duration<double>(ShowSounds::LongestSound).count();
// The most samples that the show is given of all its sounds together.
constexpr std::uint64_t LongestSoundsInAllBytes
    = ShowFormat.GetByteCount(std::chrono::duration_cast<Ostrel::MediaTime>(ShowSounds::LongestSoundsInAll));
constexpr double LongestSoundsInAllSeconds = std::chrono::duration<double>(ShowSounds::LongestSoundsInAll).count();
static_assert(LongestSoundBytes <= Ostrel::Kantelo::LongestWaveData);

// The decoder reads a file: the sound's bytes, for as long as it lives.
class SoundFile {
public:
    explicit SoundFile(const String& bytes)
    {
        FileStream stream(GetPath(), FileMode::Write);
        stream.Write(bytes.data(), bytes.size());
        stream.Close();
    }

    Path GetPath() const { return m_folder / "sound"; }

private:
    const TemporaryDirectory m_folder{"sprevik-sound"};
};

String DescribeCause(ShowSounds::Fate fate)
{
    switch (fate) {
    case ShowSounds::Fate::TooLong:
        return String::Format("長すぎる（{}分を超える）", ShowSounds::LongestSound.count());
    case ShowSounds::Fate::TooLarge:
        return String::Format("ファイルが大きすぎる（{}MiBを超える）", ShowSounds::LargestSoundFile >> 20);
    case ShowSounds::Fate::Damaged:
        return "ファイルが壊れている";
    case ShowSounds::Fate::NoMemory:
        return "メモリーが足りない";
    case ShowSounds::Fate::TooLongInAll:
        return String::Format(
            "ほかの効果音と合わせて長すぎる（合わせて{}分を超える）", ShowSounds::LongestSoundsInAll.count());
    default:
        return "再生できない形式の";
    }
}

constexpr Ostrel::MediaTime toMediaTime(double seconds)
{
    return std::chrono::duration_cast<Ostrel::MediaTime>(std::chrono::duration<double>(seconds));
}

// Asks the caller's checkpoint, and tells what it threw from what the decoder threw. LibreOffice asks it from another
// thread too.
class Asking {
public:
    explicit Asking(const ShowSounds::Checkpoint& checkpoint)
        : m_checkpoint(checkpoint)
    {
    }

    void operator()()
    {
        if (!m_checkpoint)
            return;
        try {
            m_checkpoint();
        } catch (...) {
            m_hasThrown = true;
            throw;
        }
    }

    // Whether the checkpoint has thrown, so that what is thrown now passes through.
    bool Threw() const { return m_hasThrown; }

private:
    const ShowSounds::Checkpoint& m_checkpoint;
    std::atomic<bool> m_hasThrown = false;
};

// A sound of the deck, read: its bytes, or why they cannot be.
struct ReadSound {
    String Bytes;
    std::optional<ShowSounds::Fate> Fault;
};

// Reads one sound at a time, so that what the deck's sounds take in memory together is what the largest takes.
ReadSound readSound(const Ostrel::PowerPointPresentation& presentation, const Ostrel::SlideSound& sound)
{
    if (sound.Size > ShowSounds::LargestSoundFile)
        return {.Fault = ShowSounds::Fate::TooLarge};
    try {
        return {.Bytes = presentation.ReadSoundOfItsOwn(sound.Name)};
    } catch (const std::bad_alloc& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        return {.Fault = ShowSounds::Fate::NoMemory};
    } catch (const InvalidFormatException& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        return {.Fault = ShowSounds::Fate::Damaged};
    }
}

// Each slide often has a part of its own for the same sound: each of the deck's different sounds is met once. Only a
// digest of each is kept; a sound whose digest is met again is read again to compare the bytes.
template <typename Value>
class DistinctSounds {
public:
    explicit DistinctSounds(const Ostrel::PowerPointPresentation& presentation)
        : m_presentation(presentation)
    {
    }

    // What was kept for the same bytes met before, or nullptr. A sound that cannot be read again to compare counts
    // as another: it is only decoded once more.
    Value* Find(const String& bytes)
    {
        for (Entry& entry : m_entries[keyOf(bytes)]) {
            try {
                if (m_presentation.ReadSoundOfItsOwn(entry.Name) == bytes)
                    return &entry.Kept;
            } catch (const std::bad_alloc& exception) {
                ZORLIN_LOG_EXCEPTION(exception);
            }
        }
        return nullptr;
    }

    Value& Add(const Ostrel::SlideSound& sound, const String& bytes, Value value)
    {
        return m_entries[keyOf(bytes)].emplace_back(Entry{sound.Name, std::move(value)}).Kept;
    }

private:
    struct Entry {
        String Name;
        Value Kept;
    };
    using Key = std::pair<std::size_t, std::size_t>;

    Key keyOf(const String& bytes) { return {bytes.size(), std::hash<std::string_view>{}(bytes)}; }

    const Ostrel::PowerPointPresentation& m_presentation;
    std::map<Key, std::vector<Entry>> m_entries;
};

// The deck's sounds in the order in which the show first plays them, so that those that the bound of all of them
// leaves out are the last.
List<Ostrel::SlideSound> findSoundsInShowOrder(const Ostrel::PowerPointPresentation& presentation)
{
    List<Ostrel::SlideSound> sounds = presentation.GetSoundsOfItsOwn();
    std::ranges::stable_sort(sounds, {},
        [](const Ostrel::SlideSound& sound) { return sound.SlideNumbers.IsEmpty() ? 0 : sound.SlideNumbers.front(); });
    return sounds;
}

// Whether the cause of a sound's absence is of that sound alone, so that the message names it: the other causes are
// of the file or of the sound's headers, which the slide's number finds.
bool namesTheSound(ShowSounds::Fate fate)
{
    return fate == ShowSounds::Fate::NoMemory || fate == ShowSounds::Fate::TooLongInAll;
}

void appendSlides(List<int>& slides, const List<int>& more)
{
    slides.insert(slides.end(), more.begin(), more.end());
}

String joinNumbers(const List<int>& numbers, StringRef separator)
{
    List<String> texts;
    for (const int number : numbers)
        texts.Add(String::Format("{}", number));
    return String::Join(texts, separator);
}

// Decodes a sound for the show into `wave`, and counts what it decodes, of at most `room` bytes.
ShowSounds::Fate convert(const String& bytes, const Path& wave, std::uint64_t room, const ShowSounds::Checkpoint& ask,
    std::uint64_t& byteCount)
{
    // Decoding a sound of ten minutes takes seconds.
    RequireWorkerThread();
    byteCount = 0;
    const auto tooLong = [](std::uint64_t count) {
        return count > LongestSoundBytes ? ShowSounds::Fate::TooLong : ShowSounds::Fate::TooLongInAll;
    };
    const SoundFile file(bytes);
    Asking checkpoint(ask);
    try {
        const auto reader = Ostrel::AudioFileReader::Create(file.GetPath(), ShowFormat);
        // The headers can say so before anything is decoded.
        if (const double seconds = reader->GetDuration(); seconds > LongestSeconds)
            return ShowSounds::Fate::TooLong;
        else if (seconds > 0 && ShowFormat.GetByteCount(toMediaTime(seconds)) > room)
            return ShowSounds::Fate::TooLongInAll;
        // The decoder writes each buffer straight into the file, after room for the header.
        FileStream samples(wave, FileMode::Write);
        Ostrel::Kantelo::WriteWaveHeader(samples, ShowWaveFormat, 0);
        for (Ostrel::AudioFileReader::ReadResult result; !result.IsEndOfStream;) {
            checkpoint();
            byteCount += reader->ReadSample(samples, result);
            // And they can be wrong: what is decoded decides.
            if (byteCount > std::min(LongestSoundBytes, room))
                return tooLong(byteCount);
        }
        if (byteCount == 0)
            return ShowSounds::Fate::UnknownFormat;
        samples.Seek(0, SeekOrigin::Begin);
        Ostrel::Kantelo::WriteWaveHeader(samples, ShowWaveFormat, byteCount);
        samples.Close();
        return ShowSounds::Fate::Played;
    } catch (const std::bad_alloc& exception) {
        if (checkpoint.Threw())
            throw;
        ZORLIN_LOG_EXCEPTION(exception);
        return ShowSounds::Fate::NoMemory;
    } catch (const IOException&) {
        // A full disk is no fault of the sound's.
        throw;
    } catch (const std::exception& exception) {
        if (checkpoint.Threw())
            throw;
        ZORLIN_LOG_EXCEPTION(exception);
        return ShowSounds::Fate::UnknownFormat;
    }
}

// What the sound's headers say that it plays, in seconds, or why it is not played.
std::pair<ShowSounds::Fate, double> probeLength(const String& bytes)
{
    const SoundFile file(bytes);
    try {
        const double seconds = Ostrel::AudioFileReader::Create(file.GetPath(), ShowFormat)->GetDuration();
        if (!(seconds > 0))
            return {ShowSounds::Fate::UnknownFormat, 0};
        return {seconds > LongestSeconds ? ShowSounds::Fate::TooLong : ShowSounds::Fate::Played, seconds};
    } catch (const std::bad_alloc& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        return {ShowSounds::Fate::NoMemory, 0};
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        return {ShowSounds::Fate::UnknownFormat, 0};
    }
}

// What the user is told before a recording: what becomes of each different sound, in the order in which the show is
// given them, as their headers say.
class Foresight {
public:
    ShowSounds::Fate Foresee(const String& bytes)
    {
        const auto [fate, seconds] = probeLength(bytes);
        if (fate != ShowSounds::Fate::Played)
            return fate;
        if (m_seconds + seconds > LongestSoundsInAllSeconds)
            return ShowSounds::Fate::TooLongInAll;
        m_seconds += seconds;
        return fate;
    }

private:
    double m_seconds = 0;
};

}

ShowSounds::Fate ShowSounds::Probe(const Ostrel::PowerPointPresentation& presentation, const Ostrel::SlideSound& sound)
{
    const ReadSound read = readSound(presentation, sound);
    return read.Fault ? *read.Fault : Probe(read.Bytes);
}

ShowSounds::Fate ShowSounds::Probe(const String& bytes)
{
    return probeLength(bytes).first;
}

ShowSounds::Fate ShowSounds::ConvertForShow(const String& bytes, const Path& wave, const Checkpoint& checkpoint)
{
    std::uint64_t byteCount = 0;
    return convert(bytes, wave, LongestSoundBytes, checkpoint, byteCount);
}

String ShowSounds::DescribeSilentSlidesOf(const Path& presentationFile, const Checkpoint& checkpoint)
{
    Asking ask(checkpoint);
    try {
        // LibreOffice converts a ".ppt" first, which the checkpoint ends.
        const auto presentation
            = Ostrel::PowerPointManager::Create()->Open(presentationFile, false, false, [&] { ask(); });
        ShowSounds sounds;
        // As the show is given them: the sounds in the order of the deck, each different one once.
        DistinctSounds<Fate> distinct(*presentation);
        Foresight foresight;
        for (const Ostrel::SlideSound& sound : findSoundsInShowOrder(*presentation)) {
            ask();
            const ReadSound read = readSound(*presentation, sound);
            Fate fate = read.Fault.value_or(Fate::Played);
            if (!read.Fault) {
                const Fate* known = distinct.Find(read.Bytes);
                fate = known ? *known : distinct.Add(sound, read.Bytes, foresight.Foresee(read.Bytes));
            }
            if (fate != Fate::Played)
                sounds.leaveOut(sounds.m_silentSlides, fate, sound);
        }
        sounds.LeaveOutHiddenSlides(*presentation);
        sortEach(sounds.m_silentSlides);
        return sounds.DescribeSilentSlides();
    } catch (const std::exception& exception) {
        if (ask.Threw())
            throw;
        ZORLIN_LOG_EXCEPTION(exception);
        return "スライドの効果音を調べられなかったため、動画に入るかどうかは分かりません。";
    }
}

bool ShowSounds::CanPlayAnyOf(const Ostrel::PowerPointPresentation& presentation)
{
    return std::ranges::any_of(presentation.GetSoundsOfItsOwn(),
        [&](const Ostrel::SlideSound& sound) { return Probe(presentation, sound) == Fate::Played; });
}

ShowSounds::ShowSounds(Ostrel::PowerPointPresentation& presentation, const Checkpoint& checkpoint)
{
    const auto fileOf = [this](StringRef name) {
        if (!m_waves)
            m_waves.emplace("sprevik-show-sounds");
        return *m_waves / name;
    };
    Asking ask(checkpoint);
    // What the sounds that the show is given play together, as decoded, in bytes.
    std::uint64_t decodedInAll = 0;
    // Each different sound is decoded once, and its file stands for all that have its bytes.
    struct Decoded {
        Fate Outcome;
        Path Wave;
        // What the user was told before the recording.
        ShowSounds::Fate Foreseen;
    };
    DistinctSounds<Decoded> decoded(presentation);
    Foresight foresight;
    std::size_t decodedCount = 0;
    // One file of silence stands for every sound that is left out.
    std::optional<Path> silence;
    for (const Ostrel::SlideSound& sound : findSoundsInShowOrder(presentation)) {
        ask();
        Fate fate = Fate::UnknownFormat;
        const ReadSound read = readSound(presentation, sound);
        // The file's faults are told before the recording; memory that runs out now is no fault of the file, and
        // the look before may have read it without trouble.
        bool isForeseen = read.Fault != Fate::NoMemory;
        if (read.Fault) {
            fate = *read.Fault;
        } else {
            const Decoded* known = decoded.Find(read.Bytes);
            if (!known) {
                const Path wave = fileOf(String::Format("{}.wav", ++decodedCount));
                std::uint64_t byteCount = 0;
                const Fate converted
                    = convert(read.Bytes, wave, LongestSoundsInAllBytes - decodedInAll, checkpoint, byteCount);
                // What was decoded of a sound too long can take a hundred megabytes of the disk.
                if (converted != Fate::Played && FileSystem::IsFile(wave))
                    FileSystem::RemoveFile(wave);
                if (converted == Fate::Played)
                    decodedInAll += byteCount;
                known = &decoded.Add(sound, read.Bytes, {converted, wave, foresight.Foresee(read.Bytes)});
            }
            fate = known->Outcome;
            isForeseen = known->Foreseen != Fate::Played;
            if (fate == Fate::Played) {
                presentation.ReplaceSoundOfItsOwn(sound.Name, known->Wave);
                m_playsAny = true;
                // Headers that said more than the sounds hold leave room for a sound told as left out.
                if (known->Foreseen != Fate::Played)
                    appendSlides(m_playedAfterAll[Path(sound.Name).GetFileName()], sound.SlideNumbers);
                continue;
            }
        }
        Logger::Write(LogLevel::Warning,
            String::Format(
                "The show leaves out the sound {} of slides {}", sound.Name, joinNumbers(sound.SlideNumbers, ", ")));
        if (!silence) {
            silence = fileOf("silence.wav");
            writeSilence(*silence);
        }
        presentation.ReplaceSoundOfItsOwn(sound.Name, *silence);
        leaveOut(m_silentSlides, fate, sound);
        if (!isForeseen)
            leaveOut(m_unforeseen, fate, sound);
    }
    sortEach(m_silentSlides);
    sortEach(m_unforeseen);
    sortEach(m_playedAfterAll);
}

void ShowSounds::leaveOut(SilentSlides& slides, Fate fate, const Ostrel::SlideSound& sound)
{
    appendSlides(slides[{fate, namesTheSound(fate) ? Path(sound.Name).GetFileName() : String()}], sound.SlideNumbers);
}

void ShowSounds::LeaveOutHiddenSlides(const Ostrel::PowerPointPresentation& presentation)
{
    const Property::Value deck = presentation.ToValue();
    for (const Property::Value& slide : deck["Slides"].AsArray()) {
        if (!slide.GetBool("Hidden", false))
            continue;
        const auto number = static_cast<int>(slide.GetInt("SlideNumber", 0));
        for (SilentSlides* silent : {&m_silentSlides, &m_unforeseen}) {
            for (auto& [fate, slides] : *silent)
                slides.Remove(number);
        }
        for (auto& [name, slides] : m_playedAfterAll)
            slides.Remove(number);
    }
}

List<int> ShowSounds::GetSilentSlides() const
{
    List<int> all;
    for (const auto& [fate, slides] : m_silentSlides)
        appendSlides(all, slides);
    std::ranges::sort(all);
    const auto [first, last] = std::ranges::unique(all);
    all.erase(first, last);
    return all;
}

String ShowSounds::DescribeSilentSlides() const
{
    return describe(m_silentSlides);
}

String ShowSounds::DescribeUnforeseen() const
{
    String text = describe(m_unforeseen);
    std::vector<const std::pair<const String, List<int>>*> played;
    for (const auto& entry : m_playedAfterAll) {
        if (!entry.second.IsEmpty())
            played.push_back(&entry);
    }
    std::ranges::stable_sort(played, {}, [](const auto* entry) { return entry->second.front(); });
    for (const auto* entry : played) {
        text += String::Format("スライド{}の効果音「{}」は、録画の前のお知らせとは違い、動画に入っています。",
            joinNumbers(entry->second, "、"), entry->first);
    }
    return text;
}

String ShowSounds::describe(const SilentSlides& slides)
{
    // Those of a cause that names each sound follow the order of their slides.
    std::vector<const SilentSlides::value_type*> entries;
    for (const auto& entry : slides) {
        if (!entry.second.IsEmpty())
            entries.push_back(&entry);
    }
    std::ranges::stable_sort(entries, {},
        [](const SilentSlides::value_type* entry) { return std::pair(entry->first.first, entry->second.front()); });
    String text;
    for (const auto* entry : entries) {
        const auto& [fate, name] = entry->first;
        const List<int>& numbers = entry->second;
        const String sound = name.IsEmpty() ? String() : String::Format("「{}」", name);
        text += String::Format("スライド{}の効果音{}は{}ため、動画には入りません。", joinNumbers(numbers, "、"), sound,
            DescribeCause(fate));
    }
    return text;
}

template <typename Key>
void ShowSounds::sortEach(std::map<Key, Zorlin::List<int>>& slides)
{
    for (auto& [cause, numbers] : slides) {
        std::ranges::sort(numbers);
        const auto [first, last] = std::ranges::unique(numbers);
        numbers.erase(first, last);
    }
}

}

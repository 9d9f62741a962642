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
    default:
        return "再生できない形式の";
    }
}

// What becomes of a sound that is not to be decoded at all: one that the deck's reader did not read, for the cause for
// which it did not.
std::optional<ShowSounds::Fate> findFileFault(const Ostrel::SlideSound& sound)
{
    if (sound.Size > ShowSounds::LargestSoundFile)
        return ShowSounds::Fate::TooLarge;
    if (sound.IsDamaged)
        return ShowSounds::Fate::Damaged;
    return std::nullopt;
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

}

ShowSounds::Fate ShowSounds::Probe(const Ostrel::SlideSound& sound)
{
    if (const auto fault = findFileFault(sound))
        return *fault;
    return Probe(sound.Bytes);
}

ShowSounds::Fate ShowSounds::Probe(const String& bytes)
{
    const SoundFile file(bytes);
    try {
        const double seconds = Ostrel::AudioFileReader::Create(file.GetPath(), ShowFormat)->GetDuration();
        if (!(seconds > 0))
            return Fate::UnknownFormat;
        return seconds > LongestSeconds ? Fate::TooLong : Fate::Played;
    } catch (const std::bad_alloc& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        return Fate::NoMemory;
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        return Fate::UnknownFormat;
    }
}

ShowSounds::Fate ShowSounds::ConvertForShow(const String& bytes, const Path& wave)
{
    // Decoding a sound of ten minutes takes seconds.
    RequireWorkerThread();
    const SoundFile file(bytes);
    try {
        const auto reader = Ostrel::AudioFileReader::Create(file.GetPath(), ShowFormat);
        // The headers can say so before anything is decoded.
        if (reader->GetDuration() > LongestSeconds)
            return Fate::TooLong;
        // The decoder writes each buffer straight into the file, after room for the header.
        FileStream samples(wave, FileMode::Write);
        Ostrel::Kantelo::WriteWaveHeader(samples, ShowWaveFormat, 0);
        std::uint64_t byteCount = 0;
        for (Ostrel::AudioFileReader::ReadResult result; !result.IsEndOfStream;) {
            byteCount += reader->ReadSample(samples, result);
            // And they can be wrong: what is decoded decides.
            if (byteCount > LongestSoundBytes)
                return Fate::TooLong;
        }
        if (byteCount == 0)
            return Fate::UnknownFormat;
        samples.Seek(0, SeekOrigin::Begin);
        Ostrel::Kantelo::WriteWaveHeader(samples, ShowWaveFormat, byteCount);
        samples.Close();
        return Fate::Played;
    } catch (const std::bad_alloc& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        return Fate::NoMemory;
    } catch (const IOException&) {
        // A full disk is no fault of the sound's.
        throw;
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        return Fate::UnknownFormat;
    }
}

String ShowSounds::DescribeSilentSlidesOf(const Path& presentationFile)
{
    try {
        const auto presentation = Ostrel::PowerPointManager::Create()->Open(presentationFile, false, false);
        ShowSounds sounds;
        for (const Ostrel::SlideSound& sound : presentation->GetSoundsOfItsOwn()) {
            if (const Fate fate = Probe(sound); fate != Fate::Played)
                appendSlides(sounds.m_silentSlides[fate], sound.SlideNumbers);
        }
        sounds.LeaveOutHiddenSlides(*presentation);
        sortEach(sounds.m_silentSlides);
        return sounds.DescribeSilentSlides();
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        return {};
    }
}

bool ShowSounds::CanPlayAnyOf(const Ostrel::PowerPointPresentation& presentation)
{
    return std::ranges::any_of(
        presentation.GetSoundsOfItsOwn(), [](const Ostrel::SlideSound& sound) { return Probe(sound) == Fate::Played; });
}

ShowSounds::ShowSounds(Ostrel::PowerPointPresentation& presentation)
{
    const List<Ostrel::SlideSound> sounds = presentation.GetSoundsOfItsOwn();
    const auto fileOf = [this](StringRef name) {
        if (!m_waves)
            m_waves.emplace("sprevik-show-sounds");
        return *m_waves / name;
    };
    // Each slide often has a part of its own for the same sound: it is decoded once, and its file stands for all.
    std::map<std::string_view, std::pair<Fate, Path>> decoded;
    // One file of silence stands for every sound that is left out.
    std::optional<Path> silence;
    for (const Ostrel::SlideSound& sound : sounds) {
        Fate fate = Fate::UnknownFormat;
        if (const auto fault = findFileFault(sound)) {
            fate = *fault;
        } else {
            const auto [known, isNew] = decoded.try_emplace(sound.Bytes);
            auto& [decodedFate, wave] = known->second;
            if (isNew) {
                wave = fileOf(String::Format("{}.wav", decoded.size()));
                decodedFate = ConvertForShow(sound.Bytes, wave);
                // What was decoded of a sound too long can take a hundred megabytes of the disk.
                if (decodedFate != Fate::Played && FileSystem::IsFile(wave))
                    FileSystem::RemoveFile(wave);
            }
            fate = decodedFate;
            if (fate == Fate::Played) {
                presentation.ReplaceSoundOfItsOwn(sound.Name, wave);
                m_playsAny = true;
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
        appendSlides(m_silentSlides[fate], sound.SlideNumbers);
        if (Probe(sound) == Fate::Played)
            appendSlides(m_unforeseen[fate], sound.SlideNumbers);
    }
    sortEach(m_silentSlides);
    sortEach(m_unforeseen);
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

String ShowSounds::DescribeUnforeseenSilentSlides() const
{
    return describe(m_unforeseen);
}

String ShowSounds::describe(const SilentSlides& slides)
{
    String text;
    for (const auto& [fate, numbers] : slides) {
        if (!numbers.IsEmpty())
            text += String::Format(
                "スライド{}の効果音は{}ため、動画には入りません。", joinNumbers(numbers, "、"), DescribeCause(fate));
    }
    return text;
}

void ShowSounds::sortEach(SilentSlides& slides)
{
    for (auto& [fate, numbers] : slides) {
        std::ranges::sort(numbers);
        const auto [first, last] = std::ranges::unique(numbers);
        numbers.erase(first, last);
    }
}

}

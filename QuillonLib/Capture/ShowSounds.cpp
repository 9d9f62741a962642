#include "QuillonLib/Capture/ShowSounds.h"

#include "Ostrel/Presentation/PowerPointManager.h"
#include "Ostrel/Presentation/PowerPointPresentation.h"
#include "Ostrel/Presentation/SlideSound.h"
#include "Ostrel/Sound/AudioFileReader.h"
#include "Ostrel/Speech/WaveStream.h"
#include "QuillonLib/Base/Preconditions.h"
#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinCore/Files/FileStream.h"
#include "ZorlinCore/Files/MemoryStream.h"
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

String encodeWave(const MemoryStream& samples)
{
    const Ostrel::Kantelo::WaveFormat format{.Channels = ShowFormat.Channels,
        .SampleRate = ShowFormat.SampleRate,
        .ByteRate = ShowFormat.SampleRate * static_cast<uint32_t>(ShowFormat.GetBlockSize()),
        .BlockAlign = static_cast<uint16_t>(ShowFormat.GetBlockSize()),
        .BitsPerSample = static_cast<uint16_t>(ShowFormat.BitsPerSample)};
    MemoryStream wave;
    Ostrel::Kantelo::WriteWaveStream(wave, format, samples.GetBuffer(), samples.GetLength());
    return {reinterpret_cast<const char*>(wave.GetBuffer()), static_cast<size_t>(wave.GetLength())};
}

// What the show plays in place of a sound that the video leaves out, which LibreOffice would play as it is: a moment
// of silence, so that the slide's sound and what it ends stay as they were.
String makeSilence()
{
    MemoryStream samples;
    const std::string zeros(ShowFormat.GetByteCount(std::chrono::milliseconds(10)), '\0');
    samples.Write(zeros.data(), zeros.size());
    return encodeWave(samples);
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
    case ShowSounds::Fate::NoMemory:
        return "メモリーが足りない";
    default:
        return "再生できない形式の";
    }
}

// What becomes of a sound that is not to be decoded at all.
std::optional<ShowSounds::Fate> findFileFault(const Ostrel::SlideSound& sound)
{
    if (sound.Size > ShowSounds::LargestSoundFile)
        return ShowSounds::Fate::TooLarge;
    if (sound.Bytes.empty())
        return ShowSounds::Fate::UnknownFormat;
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
    const SoundFile file(sound.Bytes);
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

ShowSounds::Conversion ShowSounds::ConvertForShow(const Ostrel::SlideSound& sound)
{
    // Decoding a sound of ten minutes takes seconds.
    RequireWorkerThread();
    if (const auto fault = findFileFault(sound))
        return {.Result = *fault};
    const SoundFile file(sound.Bytes);
    try {
        const auto reader = Ostrel::AudioFileReader::Create(file.GetPath(), ShowFormat);
        // The headers can say so before anything is decoded.
        if (reader->GetDuration() > LongestSeconds)
            return {.Result = Fate::TooLong};
        MemoryStream samples;
        for (Ostrel::AudioFileReader::ReadResult result; !result.IsEndOfStream;) {
            reader->ReadSample(samples, result);
            // And they can be wrong: what is decoded decides.
            if (samples.GetLength() > LongestSoundBytes)
                return {.Result = Fate::TooLong};
        }
        if (samples.GetLength() == 0)
            return {.Result = Fate::UnknownFormat};
        return {.Result = Fate::Played, .Wave = encodeWave(samples)};
    } catch (const std::bad_alloc& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        return {.Result = Fate::NoMemory};
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        return {.Result = Fate::UnknownFormat};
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
    for (Ostrel::SlideSound& sound : presentation.GetSoundsOfItsOwn()) {
        Conversion conversion = ConvertForShow(sound);
        if (conversion.Result == Fate::Played) {
            presentation.ReplaceSoundOfItsOwn(sound.Name, std::move(conversion.Wave));
            m_playsAny = true;
            continue;
        }
        Logger::Write(LogLevel::Warning,
            String::Format(
                "The show leaves out the sound {} of slides {}", sound.Name, joinNumbers(sound.SlideNumbers, ", ")));
        presentation.ReplaceSoundOfItsOwn(sound.Name, makeSilence());
        appendSlides(m_silentSlides[conversion.Result], sound.SlideNumbers);
        if (Probe(sound) == Fate::Played)
            appendSlides(m_unforeseen[conversion.Result], sound.SlideNumbers);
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

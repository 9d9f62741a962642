#include "QuillonLib/Capture/ShowSounds.h"

#include "Ostrel/Presentation/PowerPointManager.h"
#include "Ostrel/Presentation/PowerPointPresentation.h"
#include "Ostrel/Sound/AudioFileReader.h"
#include "Ostrel/Speech/WaveStream.h"
#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinCore/Files/FileStream.h"
#include "ZorlinCore/Files/MemoryStream.h"
#include "ZorlinCore/Files/TemporaryDirectory.h"
#include "ZorlinCore/Property/Value.h"

#include <algorithm>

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

String joinNumbers(const List<int>& numbers, StringRef separator)
{
    List<String> texts;
    for (const int number : numbers)
        texts.Add(String::Format("{}", number));
    return String::Join(texts, separator);
}

}

std::optional<String> ShowSounds::ConvertForShow(const String& bytes)
{
    const TemporaryDirectory folder("sprevik-sound");
    const Path file = folder / "sound";
    FileStream stream(file, FileMode::Write);
    stream.Write(bytes.data(), bytes.size());
    stream.Close();

    MemoryStream samples;
    try {
        const auto reader = Ostrel::AudioFileReader::Create(file, ShowFormat);
        for (Ostrel::AudioFileReader::ReadResult result; !result.IsEndOfStream;)
            reader->ReadSample(samples, result);
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        return std::nullopt;
    }
    if (samples.GetLength() == 0 || samples.GetLength() > Ostrel::Kantelo::LongestWaveData)
        return std::nullopt;
    return encodeWave(samples);
}

String ShowSounds::DescribeSilentSlidesOf(const Path& presentationFile)
{
    try {
        const auto presentation = Ostrel::PowerPointManager::Create()->Open(presentationFile, false, false);
        ShowSounds sounds(*presentation);
        // The recording plays no hidden slide.
        const Property::Value deck = presentation->ToValue();
        for (const Property::Value& slide : deck["Slides"].AsArray()) {
            if (slide.GetBool("Hidden", false))
                sounds.m_silentSlides.Remove(static_cast<int>(slide.GetInt("SlideNumber", 0)));
        }
        return sounds.DescribeSilentSlides();
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        return {};
    }
}

bool ShowSounds::CanPlayAnyOf(const Ostrel::PowerPointPresentation& presentation)
{
    return std::ranges::any_of(presentation.GetSoundsOfItsOwn(),
        [](const Ostrel::SlideSound& sound) { return ConvertForShow(sound.Bytes).has_value(); });
}

ShowSounds::ShowSounds(Ostrel::PowerPointPresentation& presentation)
{
    for (Ostrel::SlideSound& sound : presentation.GetSoundsOfItsOwn()) {
        if (auto playable = ConvertForShow(sound.Bytes)) {
            presentation.ReplaceSoundOfItsOwn(sound.Name, std::move(*playable));
            m_playsAny = true;
        } else {
            Logger::Write(LogLevel::Warning,
                String::Format("The show cannot play the sound {} of slides {}", sound.Name,
                    joinNumbers(sound.SlideNumbers, ", ")));
            m_silentSlides.insert(m_silentSlides.end(), sound.SlideNumbers.begin(), sound.SlideNumbers.end());
        }
    }
    std::ranges::sort(m_silentSlides);
    const auto [first, last] = std::ranges::unique(m_silentSlides);
    m_silentSlides.erase(first, last);
}

String ShowSounds::DescribeSilentSlides() const
{
    if (m_silentSlides.IsEmpty())
        return {};
    return String::Format(
        "スライド{}の効果音は再生できない形式のため、動画には入りません。", joinNumbers(m_silentSlides, "、"));
}

}

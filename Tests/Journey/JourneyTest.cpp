/*
 * Runs the whole journey once and then judges it by the files it leaves: the project, the video
 * and the narrated copy. Sounds are located in the video's sound track by correlation at a reduced
 * rate, and slides by comparing frames with exported slide images tile by tile. The times found in
 * these two ways are then checked against each other and against the delays set during the
 * journey.
 */
#include "Tests/Drivers/Journey/Journey.h"
#include "Ostrel/Presentation/PowerPointManager.h"
#include "Ostrel/Video/VideoFileReader.h"
#include "QuillonLib/Base/Preferences.h"
#include "QuillonLib/Model/ModelEnvironment.h"
#include "QuillonLib/Model/QlnDocument.h"
#include "QuillonLib/Model/QlnProject.h"
#include "Tests/Support/Basics/TemporaryFolder.h"
#include "Tests/Support/Basics/TestFiles.h"
#include "Tests/Support/Media/MediaTools.h"
#include "Tests/Support/Media/Pictures.h"
#include "Tests/Support/Media/Sounds.h"
#include "Tests/Support/Presentation/DeckBuilder.h"
#include "ZorlinCore/Files/FileStream.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Graphics/BitmapLoader.h"
#include "ZorlinCore/Graphics/BitmapLock.h"

#include <gmock/gmock.h>
#include <numeric>

namespace Testing {
namespace {

using namespace Quillon;
using namespace Zorlin;
using namespace testing;
using Property::Value;

constexpr SizeI VideoSize{1280, 720};
constexpr int SampleSlideCount = 5;

// Sounds are compared at a lower rate, which keeps the search short.
constexpr int Decimation = 8;
// 6000 samples a second, so PartLength is 3000 samples, or half a second.
constexpr double CoarseRate = 48000.0 / Decimation;
constexpr auto PartLength = static_cast<std::size_t>(CoarseRate / 2);

// Each coarse sample is the sum of eight, which also dampens the high tones that the lower rate
// cannot hold. The sums are not divided, as findSound does not depend on loudness.
Samples readCoarseSound(const std::string& file)
{
    const Samples samples = DecodeSound(file);
    Samples coarse(samples.size() / Decimation);
    // Stops at the last whole group: of 17 samples, 16 make two coarse ones and the last is
    // dropped, where it would otherwise be written past the end.
    for (std::size_t index = 0; index < coarse.size() * Decimation; ++index)
        coarse[index / Decimation] += samples[index];
    return coarse;
}

// `second` must be at least as long as `first`, whose length sets the number of products.
double dot(std::span<const float> first, std::span<const float> second)
{
    return std::transform_reduce(first.begin(), first.end(), second.begin(), 0.0f);
}

double getSeconds(const Samples& sound)
{
    return static_cast<double>(sound.size()) / CoarseRate;
}

// The time at which its loudest half second begins.
double findLoudestPart(const Samples& sound)
{
    std::pair<double, std::size_t> loudest;
    // Steps of 750 samples, an eighth of a second. A sound shorter than half a second never enters
    // the loop and gives 0.
    for (std::size_t start = 0; start + PartLength <= sound.size(); start += PartLength / 4) {
        const auto part = std::span(sound).subspan(start, PartLength);
        // Pairs compare by energy first and by start second, so of equally loud parts the latest
        // wins.
        loudest = std::max(loudest, {dot(part, part), start});
    }
    return static_cast<double>(loudest.second) / CoarseRate;
}

// The time at which `sound` starts within `mix`, judging by the half second that begins `offset` seconds into it.
// Nothing when it is not there.
std::optional<double> findSound(const Samples& mix, const Samples& sound, double offset)
{
    // Also the starting value of `best`, so a mix without a closer match leaves `time` empty.
    constexpr double MinimumCorrelation = 0.6;
    // The caller has to choose an offset with a full half second of sound after it, since subspan
    // does not check.
    const auto part = std::span(sound).subspan(static_cast<std::size_t>(offset * CoarseRate), PartLength);
    const double partEnergy = dot(part, part);

    double best = MinimumCorrelation;
    std::optional<double> time;
    for (std::size_t start = 0; start + PartLength <= mix.size(); ++start) {
        const auto window = std::span(mix).subspan(start, PartLength);
        // Dividing by both energies makes the result 1 for the same sound at any volume. A silent
        // window gives 0/0, and the comparison with that is false, so it is passed over.
        if (const double correlation = dot(window, part) / std::sqrt(dot(window, window) * partEnergy);
            correlation > best) {
            best = correlation;
            // The part was cut `offset` seconds into the sound, so the sound itself began that
            // much earlier: a part from 2 s that is found at 3 s means a start at 1 s.
            time = static_cast<double>(start) / CoarseRate - offset;
        }
    }
    return time;
}

Ptr<Bitmap32> readPicture(const Path& file)
{
    FileStream stream(file, FileMode::Read);
    auto picture = MakePtr<Bitmap32>();
    BitmapLoader::Create(stream)->Load(stream, *picture);
    return picture;
}

// The mean brightness of each tile. It hides that the show and the slide images do not smooth their edges alike.
std::vector<int> toTiles(const Bitmap32& picture)
{
    constexpr int Side = 20;
    constexpr int Columns = VideoSize.width / Side;
    if (picture.GetSize() != VideoSize)
        throw std::runtime_error("a picture has the wrong size");

    // 64 columns by 36 rows, 2304 tiles. The size check above keeps every index below within them.
    std::vector<int> tiles(Columns * VideoSize.height / Side);
    const BitmapReadLock lock(picture);
    for (int index = 0; const Pixel pixel : lock.Pixels()) {
        // Quotient and remainder are row and column: pixel 1300 is y 1, x 20, which belongs to
        // tile 1.
        const auto [y, x] = std::div(index++, VideoSize.width);
        tiles[y / Side * Columns + x / Side] += pixel.r + pixel.g + pixel.b;
    }
    // Three channels of 400 pixels were added up, so dividing by 1200 brings a tile back to 0 to
    // 255.
    for (int& tile : tiles)
        tile /= 3 * Side * Side;
    return tiles;
}

// For each slide of the sample, by its number, when the video first shows it complete.
std::map<int, double> findSlides(const Path& videoFile, double duration)
{
    const TemporaryFolder images;
    Ostrel::PowerPointManager::Create()
        ->Open(GetSampleDeckPath(), false, true)
        ->ExportSlideImages(images.GetPath(), VideoSize.width, VideoSize.height);
    std::map<int, std::vector<int>> slides;
    for (int number = 1; number <= SampleSlideCount; ++number)
        slides[number] = toTiles(*readPicture(images / String::Format("Slide{}.png", number)));

    // Every tile has to be within 31 steps of the slide's, so a frame in which a part of the slide
    // is still missing does not match.
    const auto looksAlike = [](int first, int second) { return std::abs(first - second) < 32; };
    std::map<int, double> times;
    const auto video = Ostrel::VideoFileReader::Create(videoFile);
    // Looks four times a second, so a time can be up to a quarter second late.
    for (double time = 0; time < duration; time += 0.25) {
        const auto frame = toTiles(*ReadFrame(*video, time));
        for (const auto& [number, slide] : slides) {
            // try_emplace keeps the first time when later frames match again. A slide that never
            // matches gets no entry.
            if (std::ranges::equal(frame, slide, looksAlike))
                times.try_emplace(number, time);
        }
    }
    return times;
}

// Takes the first .wav part whose file name occurs in the relationships of the slide. The number
// is that of the slide's part in the package, and at() throws if there is none.
Samples readNarration(const Path& narratedCopy, int slideNumber)
{
    const DeckParts parts = ReadParts(narratedCopy.ToString());
    const std::string& relationships = parts.at(String::Format("ppt/slides/_rels/slide{}.xml.rels", slideNumber));
    for (const auto& [name, content] : parts) {
        // The temporary folder lives until the end of the return statement, so the file still
        // exists while it is decoded.
        if (name.ends_with(".wav") && relationships.find(Path(name).GetFileName()) != std::string::npos)
            return readCoarseSound(TemporaryFolder().Write("narration.wav", content));
    }
    throw std::runtime_error("the slide has no sound");
}

void checkProject(const Path& file)
{
    Preferences preferences;
    const ModelEnvironment environment(preferences);
    const auto project = DeserializeProject(Value::ParseJson(FileSystem::ReadAllBytes(file)), nullptr);
    EXPECT_GT(project->EditVideoPptSlideTime, 0) << "no preview video was recorded";

    const QlnSlide& slide = *project->Slides.at(0);
    EXPECT_EQ(slide.BgmMode, QlnBgmMode::Start);
    EXPECT_THAT(slide.BgmItem, EndsWith(Journey::Music));

    // The typed line is the second script of the first slide; at() throws if the journey did not
    // add it.
    const QlnScript& line = *slide.Scripts.at(1);
    EXPECT_EQ(line.Text, Journey::TypedLine);
    EXPECT_THAT(line.SE->AudioItem, EndsWith(Journey::Effect));
    const KanteloModel::Syllable firstMora = line.EditTokenList[0].Syllables.at(0);
    EXPECT_TRUE(firstMora.IsUserAccent);
    EXPECT_EQ(firstMora.Accent, KanteloModel::Syllable::HighAccent);
}

TEST(JourneyTest, ANewUserGetsFromTheSampleDeckToAVideoAndANarratedCopy)
{
    const Journey::Files files(GetBuiltPath("../screenshots/journey"));
    // Everything below reads files that this run writes.
    Journey(GetSampleDeckPath(), files).Run();
    checkProject(files.Project);

    const Value picture = ProbeStream(files.Video.ToString(), "video");
    EXPECT_EQ(picture["codec_name"], "h264");
    EXPECT_EQ(ProbeStream(files.Video.ToString(), "audio")["codec_name"], "aac");
    const Samples sound = readCoarseSound(files.Video.ToString());
    std::map<int, double> slideTimes = findSlides(files.Video, getSeconds(sound));
    // The fourth slide is hidden.
    ASSERT_THAT(slideTimes, ElementsAre(Key(1), Key(2), Key(3), Key(5)));
    // The map is ordered by slide number, so sorted times mean that the video shows the slides in
    // that order.
    EXPECT_TRUE(std::ranges::is_sorted(slideTimes, {}, [](const auto& entry) { return entry.second; }));

    // The wait before the typed line and the music's delay are both a second.
    const auto atOneSecond = Optional(DoubleNear(1, 0.6));
    // The search uses the effect's loudest part, which stands out best from whatever plays along
    // with it.
    const Samples effect = readCoarseSound(GetBuiltPath("sound/SE/基本/") + Journey::Effect);
    EXPECT_THAT(findSound(sound, effect, findLoudestPart(effect)), atOneSecond);
    // Nothing but the music plays while the first slide ends.
    const Samples music = readCoarseSound(GetBuiltPath("sound/BGM/基本/") + Journey::Music);
    // With a narration of 8 s, the half second from 7 s into the music is sought. Delayed by a
    // second, it is heard from 8 s on.
    EXPECT_THAT(findSound(sound, music, getSeconds(readNarration(files.NarratedCopy, 1)) - 1), atOneSecond);

    // The copy's narration of the last slide is the voice that the video has there, above the music.
    const Samples narration = readNarration(files.NarratedCopy, 5);
    // The key is there, as the assertion above ends the test otherwise. The tolerance is wider
    // because the slide's time is when it was first seen complete, on a grid of quarter seconds.
    EXPECT_THAT(findSound(sound, narration, findLoudestPart(narration)), Optional(DoubleNear(slideTimes[5], 1.5)));
}

}
}

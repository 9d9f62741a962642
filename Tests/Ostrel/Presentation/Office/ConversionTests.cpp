#include "Ostrel/Presentation/Office/AnimationNodes.h"
#include "Ostrel/Presentation/Office/Instance.h"
#include "Ostrel/Utility/ComException.h"
#include "Tests/Ostrel/Presentation/Office/OfficeTest.h"
#include "Tests/Support/Basics/HugeFiles.h"
#include "Tests/Support/Basics/Wait.h"
#include "Tests/Support/Media/Sounds.h"
#include "ZorlinCore/Threads/Process.h"

#include <arpa/inet.h>
#include <com/sun/star/animations/Audio.hpp>
#include <com/sun/star/animations/XTimeContainer.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <future>
#include <random>
#include <regex>
#include <thread>

using namespace testing;
using namespace Testing;

namespace {

using Conversion = OfficeTest;

std::pair<int, int> readPngSize(const std::string& png)
{
    constexpr std::size_t sizeOffset = 16;
    std::uint32_t size[2] = {};
    if (png.size() > sizeOffset + sizeof size)
        std::memcpy(size, png.data() + sizeOffset, sizeof size);
    return {ntohl(size[0]), ntohl(size[1])};
}

// The name of a stream as a compound file's directory holds it: 32 characters, then the number of bytes in use.
std::string makeEntryName(std::u16string name)
{
    const auto length = static_cast<char16_t>((name.size() + 1) * sizeof(char16_t));
    name.resize(32);
    name += length;
    return {reinterpret_cast<const char*>(name.data()), name.size() * sizeof(char16_t)};
}

TEST_F(Conversion, EverySlideIsDrawnAtExactlyTheSizeAsked)
{
    const auto presentation = open(GetSampleDeckPath());
    for (const std::pair<int, int>& size : {std::pair{853, 480}, {301, 277}}) {
        presentation->ExportSlideImages(folder / "画像 100%", size.first, size.second);
        std::set<std::string> images;
        for (int number = 1; number <= 5; ++number) {
            const std::string png = ReadFile(folder / fmt::format("画像 100%/Slide{}.png", number));
            EXPECT_EQ(readPngSize(png), size);
            images.insert(png);
        }
        EXPECT_EQ(images.size(), 5u);
    }
    presentation->Close();
    EXPECT_THROW(presentation->ExportSlideImages(folder.GetPath(), 16, 9), Zorlin::InvalidOperationException);
}

TEST_F(Conversion, ABlankLineIsAsHighAsItsFont)
{
    const auto slideWith = [](const char* bullet) {
        const std::string blank
            = fmt::format(R"(<a:p><a:pPr lvl="1">{}</a:pPr><a:endParaRPr sz="800"/></a:p>)", bullet);
        return TestSlide{.body = {"a</a:t></a:r></a:p>" + blank + "<a:p><a:r><a:t>b"}};
    };
    open(write({slideWith(R"(<a:buChar char="-"/>)"), slideWith("<a:buNone/>")}))
        ->ExportSlideImages(folder.GetPath(), 640, 360);
    EXPECT_TRUE(ReadFile(folder / "Slide1.png") == ReadFile(folder / "Slide2.png"));
}

TEST_F(Conversion, ANarratedPptHoldsItsSoundAndOpensAgain)
{
    const std::string source = write({{.title = "題"}, {.body = {"a", "b"}, .buildsBody = true, .isHidden = true}});
    WriteWav(folder / "voice.wav", MakeTone(400, 0.5));
    manager->CreateAutoPlayPpt(
        source, folder / "copy.ppt", {{.duration = 2, .audios = {{0, folder / "voice.wav"}}}, {.duration = 3}});

    const std::string ppt = ReadFile(folder / "copy.ppt");
    EXPECT_THAT(ppt.substr(0, 4), "\xD0\xCF\x11\xE0");
    EXPECT_NE(ppt.find(ReadFile(folder / "voice.wav").substr(0, 100)), std::string::npos);
    EXPECT_EQ(ppt.find(std::string("m\0e\0d\0i\0a\0", 10)), std::string::npos) << "a link to a sound";
    const Value slides = readSlides(folder / "copy.ppt");
    EXPECT_EQ(pick(slides, "Hidden"), json("[false, true]"));
    EXPECT_EQ(slides[0]["Shapes"][0]["TextFrame"]["Paragraphs"], json(R"(["題"])"));
    EXPECT_NEAR(slides[0]["Transision"]["AdvanceTime"].ToFloat(), 2, 0.1);

    EXPECT_THROW(open(folder.Write("cut.ppt", ppt.substr(0, 600))), Zorlin::InvalidFormatException);
    const std::string encrypted
        = Zorlin::String(ppt).Replace(makeEntryName(u"PowerPoint Document"), makeEntryName(u"EncryptedPackage"));
    EXPECT_THAT([&] { open(folder.Write("secret.pptx", encrypted)); },
        ThrowsMessage<Zorlin::InvalidFormatException>(HasSubstr("encrypted")));
    // LibreOffice chooses the reader, but only among those of presentations.
    const std::string document
        = Zorlin::String(ppt).Replace(makeEntryName(u"PowerPoint Document"), makeEntryName(u"WordDocument"));
    EXPECT_THAT([&] { open(folder.Write("letter.ppt", document)); },
        ThrowsMessage<Zorlin::InvalidFormatException>(HasSubstr("damaged")));
}

Zorlin::Path findProgramFolder()
{
    return Zorlin::FileSystem::GetCanonicalPath(Zorlin::Process::FindProgram("soffice")).GetParent();
}

// As PowerPoint keeps a slide's transition sound, and the sound of the first slide's first effect, in a ".ppt": the
// sound's bytes, under the name of its file. Each slide plays the next of `sounds`, and the effect the first.
std::string writePptWithSounds(const std::string& pptx, const std::vector<Zorlin::Path>& sounds, const std::string& ppt)
{
    using namespace Ostrel::Office;
    Instance office(findProgramFolder());
    office.Load(pptx, FileFormat::Pptx);
    office.Call("SetSound", LongLimit, [&] {
        for (std::size_t index = 0; const auto& page : office.GetPages()) {
            As<css::beans::XPropertySet>(page)->setPropertyValue(
                "Sound", Any(ToUno(ToFileUrl(sounds[index++ % sounds.size()]))));
        }
        const auto click = GetChildren(FindMainSequence(office.GetPages()[0])).at(0);
        const auto effect = GetChildren(GetChildren(click).at(0)).at(0);
        const auto audio = css::animations::Audio::create(office.GetContext());
        audio->setSource(Any(ToUno(ToFileUrl(sounds.front()))));
        As<css::animations::XTimeContainer>(effect)->appendChild(As<css::animations::XAnimationNode>(audio));
    });
    office.Store(ppt, FileFormat::Ppt);
    return ppt;
}

// What LibreOffice finds of each slide's transition sound in a ".pptx": empty where it finds none.
std::vector<std::string> readTransitionSounds(const std::string& pptx)
{
    using namespace Ostrel::Office;
    Instance office(findProgramFolder());
    office.Load(pptx, FileFormat::Pptx);
    std::vector<std::string> sounds;
    office.Call("GetSound", LongLimit, [&] {
        for (const auto& page : office.GetPages()) {
            rtl::OUString url;
            As<css::beans::XPropertySet>(page)->getPropertyValue("Sound") >>= url;
            sounds.push_back(FromUno(url));
        }
    });
    return sounds;
}

// The show plays a ".ppt" from the converted deck, as the copy that plays by itself is made from it.
TEST_F(Conversion, TheSoundsOfAPptAreKeptWhateverTheirNamesAndOnACut)
{
    for (int index = 0; const char* name : {"チャイム.wav", "my tone.wav", "tone.wav"}) {
        WriteWav(folder / name, MakeTone(1000 + 100 * index, 0.3));
        const std::string sound = ReadFile(folder / name).substr(100, 400);
        // LibreOffice leaves a lock beside each file that it opened. The third slide is cut to.
        const std::string pptx = WriteDeck(folder / fmt::format("deck{}.pptx", ++index),
            {{.body = {"一"}, .buildsBody = true, .transitionSeconds = 0.5}, {.title = "二", .transitionSeconds = 1},
                {.title = "三"}});
        const std::string ppt = writePptWithSounds(pptx, {folder / name}, folder / fmt::format("sounds{}.ppt", index));
        ASSERT_NE(ReadFile(ppt).find(sound), std::string::npos) << name;

        const std::string copy = folder / fmt::format("copy{}.pptx", index);
        manager->CreateAutoPlayPpt(ppt, copy, {{.duration = 2}, {.duration = 2}, {.duration = 2}});
        const auto sounds = readTransitionSounds(copy);
        ASSERT_EQ(sounds.size(), 3u);
        EXPECT_THAT(sounds, Each(Not(IsEmpty()))) << name;
        // An effect's sound is saved as a part of its file's name too, which LibreOffice would then not find.
        for (const auto& [part, bytes] : ReadParts(copy))
            EXPECT_THAT(part, Not(HasSubstr("%"))) << name;
    }
}

// The recording hands the show each sound of a deck's slides decoded anew, and a ".ppt" is read through LibreOffice's
// conversion: each transition sound and effect sound that it keeps, of formats that LibreOffice's player does not
// play itself, must still be found with the slides that play it, its bytes whole.
TEST_F(Conversion, TheSoundsOfAPptOfEveryFormatAreFoundWithTheirSlides)
{
    const std::vector<std::pair<const char*, Testing::WavFormat>> formats{
        {"odd.wav", {.BitsPerSample = 8, .SampleRate = 11'025}},
        {"deep.wav", {.BitsPerSample = 24, .SampleRate = 8'000}},
        {"float.wav", {.IsFloat = true, .BitsPerSample = 32, .Channels = 2, .SampleRate = 22'050}}};
    std::vector<TestSlide> slides{{.body = {"一"}, .buildsBody = true, .transitionSeconds = 0.5}};
    std::vector<Zorlin::Path> sounds;
    for (std::size_t index = 0; index < formats.size(); ++index) {
        const auto& [name, format] = formats[index];
        sounds.push_back(folder.Write(name, MakeWavTone(format, 500 + 250 * static_cast<double>(index), 0.3)));
        slides.push_back({.title = name, .transitionSeconds = 0.5});
    }
    slides.pop_back();
    const std::string ppt = writePptWithSounds(WriteDeck(folder / "deck.pptx", slides), sounds, folder / "sounds.ppt");

    const auto presentation = open(ppt);
    const auto found = presentation->GetSoundsOfItsOwn();
    std::vector<std::vector<int>> slidesOfFormats(formats.size());
    for (const Ostrel::SlideSound& sound : found) {
        for (std::size_t index = 0; index < formats.size(); ++index) {
            if (presentation->ReadSoundOfItsOwn(sound.Name) == ReadFile(sounds[index].ToString()))
                slidesOfFormats[index].assign(sound.SlideNumbers.begin(), sound.SlideNumbers.end());
        }
    }
    // The first slide plays the first sound with its transition and its effect.
    EXPECT_EQ(slidesOfFormats, (std::vector<std::vector<int>>{{1}, {2}, {3}})) << found.Count() << " sounds found";
}

// And so must the sound of an effect in a ".pptx", on a slide that plays no other, hidden or not.
TEST_F(Conversion, TheEffectSoundsOfAPptxAreFoundWithTheirSlides)
{
    const std::string sound = MakeWavTone({.BitsPerSample = 8, .SampleRate = 11'025}, 600, 0.3);
    const std::string effect = MakeEffect("clickEffect", 3);
    const std::string audio = R"(<p:audio><p:cMediaNode><p:cTn display="0"><p:stCondLst><p:cond delay="0"/>)"
                              R"(</p:stCondLst></p:cTn><p:tgtEl><p:sndTgt r:embed="rId2" name="tone.wav"/>)"
                              R"(</p:tgtEl></p:cMediaNode></p:audio>)";
    const std::string timing = MakeTiming(
        {effect.substr(0, effect.rfind("</p:childTnLst>")) + audio + effect.substr(effect.rfind("</p:childTnLst>"))});
    DeckParts parts = MakeDeckParts(
        {{.title = "一"}, {.title = "二", .body = {"a"}, .transitionSound = sound, .moreElements = timing},
            {.title = "三", .body = {"b"}, .isHidden = true, .transitionSound = sound, .moreElements = timing}});
    for (const char* slide : {"ppt/slides/slide2.xml", "ppt/slides/slide3.xml"}) {
        std::string& xml = parts.at(slide);
        const auto start = xml.find("<p:transition>"), end = xml.find("</p:transition>");
        ASSERT_NE(end, std::string::npos);
        xml.erase(start, end + std::strlen("</p:transition>") - start);
        ASSERT_NE(xml.find("sndTgt"), std::string::npos);
    }

    const auto presentation = open(WriteParts(folder / "effects.pptx", parts));
    const auto found = presentation->GetSoundsOfItsOwn();
    ASSERT_EQ(found.Count(), 2);
    for (int index = 0; index < found.Count(); ++index) {
        EXPECT_EQ(presentation->ReadSoundOfItsOwn(found[index].Name), sound);
        EXPECT_EQ(found[index].SlideNumbers, Zorlin::List<int>{index + 2});
    }
}

// A sound that is copied under a plain name must not take that of another sound, nor may two names differ only in case:
// the ".pptx" would hold one part for both, and a slide would play another's sound.
TEST_F(Conversion, EachSlideOfAPptKeepsItsOwnSoundThoughTheirNamesMeet)
{
    const std::vector<std::pair<const char*, double>> tones{
        {"sound1.wav", 1000}, {"チャイム.wav", 1500}, {"Sound1.WAV", 2000}};
    std::vector<TestSlide> slides{{.body = {"一"}, .buildsBody = true, .transitionSeconds = 0.5}};
    std::vector<Zorlin::Path> sounds;
    for (const auto& [name, frequency] : tones) {
        WriteWav(folder / name, MakeTone(frequency, 0.3));
        sounds.push_back(folder / name);
        slides.push_back({.title = name, .transitionSeconds = 0.5});
    }
    slides.pop_back();
    const std::string ppt = writePptWithSounds(WriteDeck(folder / "deck.pptx", slides), sounds, folder / "sounds.ppt");
    const std::string copy = folder / "copy.pptx";
    manager->CreateAutoPlayPpt(ppt, copy, Zorlin::List<Ostrel::EmbeddedSlideAudio>(tones.size(), {.duration = 2}));

    const DeckParts parts = ReadParts(copy);
    static const std::regex audio(R"re(relationships/audio" Target="\.\./media/([^"]+)")re");
    for (std::size_t index = 0; index < tones.size(); ++index) {
        const auto& [name, frequency] = tones[index];
        std::smatch match;
        const std::string links = parts.at(fmt::format("ppt/slides/_rels/slide{}.xml.rels", index + 1));
        ASSERT_TRUE(std::regex_search(links, match, audio)) << name;
        const std::string sound
            = folder.Write(fmt::format("heard{}.wav", index), parts.at("ppt/media/" + match.str(1)));
        EXPECT_THAT(FindTone(DecodeSound(sound), frequency, 0.1), Not(IsEmpty())) << name;
    }
}

// A ".pptx" that LibreOffice reads keeps its sounds in the document, and a ".ppt" that it saves only sounds in files.
// And a deck that cuts to a slide with a sound keeps it as a fade that takes no time, which a ".ppt" cannot hold: its
// fades have speeds. The self-playing ".ppt" of a deck had neither sound, and faded where the deck cuts.
TEST_F(Conversion, ASelfPlayingPptHasTheSoundsOfItsSlidesAndCutsWhereTheDeckCuts)
{
    const std::vector<std::string> sounds{folder / "first.wav", folder / "cut.wav"};
    WriteWav(sounds[0], MakeTone(1000, 0.3));
    WriteWav(sounds[1], MakeTone(1500, 0.3));
    const std::string ppt
        = writePptWithSounds(WriteDeck(folder / "deck.pptx",
                                 {{.body = {"一"}, .buildsBody = true, .transitionSeconds = 0.5}, {.title = "二"}}),
            {sounds[0], sounds[1]}, folder / "sounds.ppt");
    manager->CreateAutoPlayPpt(ppt, folder / "copy.ppt", {{.duration = 2}, {.duration = 2}});
    EXPECT_EQ(readSlides(folder / "copy.ppt")[1]["Transision"]["Duration"].ToFloat(), 0);
    const std::string copy = ReadFile(folder / "copy.ppt");
    for (const std::string& sound : sounds)
        EXPECT_NE(copy.find(ReadFile(sound).substr(100, 400)), std::string::npos) << sound;
}

TEST_F(Conversion, RealPptFilesKeepTheIdsOfTheirSlides)
{
    SKIP_WITHOUT_TEST_DATA();
    EXPECT_EQ(open(GetTestDataPath("decks/41071.ppt"))->GetSlideCount(), 1);
    // A file of an older version of the format.
    EXPECT_EQ(open(GetTestDataPath("decks/PPT95.ppt"))->GetSlideCount(), 42);

    // These two files are the same presentation.
    const Value slides = readSlides(GetTestDataPath("decks/45543.ppt"));
    EXPECT_EQ(pick(slides, "Name"), pick(readSlides(GetTestDataPath("decks/45541_Header.pptx")), "Name"));
    EXPECT_EQ(countClicks(slides[0]), 1);
}

TEST_F(Conversion, AMissingOrBrokenProgramIsNamed)
{
    EXPECT_THAT(manager->GetVersion(), ContainsRegex("^LibreOffice [0-9]"));
    const std::string usualPath = getenv("PATH");
    setenv("PATH", folder.GetPath().c_str(), true);
    EXPECT_THAT(Ostrel::PowerPointManager::Create,
        ThrowsMessage<std::runtime_error>(StartsWith("failed to CreateInstance: LibreOffice")));

    for (const char* name : {"soffice", "soffice.bin", "libsdlo.so"})
        std::filesystem::permissions(folder.Write(name, "#!/bin/sh\nexit 3\n"), std::filesystem::perms::owner_all);
    // Its settings, far longer than they could be, are damage, which is not read; the version is only told.
    WriteHugeFile(folder / "bootstraprc", "ProductKey=LibreOffice 99\n");
    EXPECT_LT(
        MeasurePeakMegabytes([&] { EXPECT_EQ(Ostrel::PowerPointManager::Create()->GetVersion(), "LibreOffice"); }), 32);
    const auto presentation = Ostrel::PowerPointManager::Create()->Open(GetSampleDeckPath(), false, true);
    EXPECT_THAT([&] { presentation->ExportSlideImages(folder.GetPath(), 16, 9); },
        ThrowsMessage<Ostrel::ComException>(HasSubstr("LibreOffice ended with the code 3")));
    setenv("PATH", usualPath.c_str(), true);
}

// A cancel is seen at every step of drawing the slides and of converting a ".ppt", also while LibreOffice is inside one
// call, which a stopped program would hold until its limit: the work ends within a second, throws what the checkpoint
// threw, and leaves no image, no output, no process and no temporary file (TearDown looks at the last two).
TEST_F(Conversion, ACancelEndsEachStepWithinASecondAndLeavesNothing)
{
    struct Stopped { };
    DeckParts parts = MakeDeckParts({{.title = "t"}});
    std::string noise(16 << 20, '\0'); // 16 MiB, which deflate cannot make smaller
    std::mt19937 random(7);
    std::ranges::generate(noise, [&] { return static_cast<char>(random()); });
    parts.insert({"ppt/media/media1.wav", noise});
    const auto large = open(WriteParts(folder / "large.pptx", parts));
    {
        SCOPED_TRACE("the copy that is drawn");
        int calls = 0;
        large->ExportSlideImages(folder / "images", 64, 36, [&] { ++calls; });
        EXPECT_GE(calls, 16) << "at least once a mebibyte of the copy";
        std::filesystem::remove_all(folder / "images");
        calls = 0;
        // The first call is for the slide, the third during the copy of its parts.
        EXPECT_THROW(large->ExportSlideImages(folder / "images", 64, 36,
                         [&] {
                             if (++calls == 3)
                                 throw Stopped();
                         }),
            Stopped);
        EXPECT_EQ(calls, 3);
        EXPECT_FALSE(std::filesystem::exists(folder / "images"));
    }

    const std::string ppt = folder / "deck.ppt";
    manager->CreateAutoPlayPpt(write({{.title = "題"}, {.title = "二"}}), ppt, {{.duration = 1}, {.duration = 1}});
    const std::shared_ptr<Ostrel::PowerPointPresentation> sample = open(GetSampleDeckPath());
    const std::pair<const char*, std::function<void(const std::function<void()>&)>> steps[] = {
        {"drawing",
            [&](const auto& checkpoint) { sample->ExportSlideImages(folder / "images", 853, 480, checkpoint); }},
        {"conversion from .ppt", [&](const auto& checkpoint) { manager->Open(ppt, false, true, checkpoint); }},
        {"conversion to .ppt",
            [&](const auto& checkpoint) {
                const Zorlin::List<Ostrel::EmbeddedSlideAudio> records(5, {.duration = 1});
                manager->CreateAutoPlayPpt(GetSampleDeckPath(), folder / "copy.ppt", records, checkpoint);
            }},
    };
    for (const auto& [step, work] : steps) {
        SCOPED_TRACE(step);
        std::atomic<bool> isCancelled = false;
        std::atomic<std::thread::id> worker;
        // Only the watchdog of a call asks from another thread, once the call has waited a while.
        std::atomic<bool> isInsideACall = false;
        const auto checkpoint = [&] {
            if (std::this_thread::get_id() != worker.load())
                isInsideACall = true;
            if (isCancelled)
                throw Stopped();
        };
        auto done = std::async(std::launch::async, [&] {
            worker = std::this_thread::get_id();
            work(checkpoint);
        });
        ASSERT_TRUE(WaitUntil([&] { return isInsideACall.load(); }));
        kill(findProcesses("soffice").at(0), SIGSTOP);
        isCancelled = true;
        const auto cancelled = std::chrono::steady_clock::now();

        ASSERT_EQ(done.wait_for(std::chrono::seconds(10)), std::future_status::ready);
        const auto ended
            = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - cancelled);
        std::cout << fmt::format("the {} ended {} ms after the cancel\n", step, ended.count());
        EXPECT_LT(ended, std::chrono::seconds(1));
        EXPECT_THROW(done.get(), Stopped);
        EXPECT_THAT(findProcesses("soffice"), IsEmpty());
        EXPECT_FALSE(std::filesystem::exists(folder / "images"));
        EXPECT_FALSE(std::filesystem::exists(folder / "copy.ppt"));
    }
}

}

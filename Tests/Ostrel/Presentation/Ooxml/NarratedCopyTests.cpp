/*
 * Checks CreateAutoPlayPpt, which copies a deck and puts sounds, click times and advance times
 * into its slides. The fixture keeps a voice file and an output path in the temporary folder, and
 * speak() builds the narration for one slide. A test writes a source deck, makes the copy, then
 * looks at it in two ways: through readSlides, as the presentation reader sees it, and through
 * ReadParts and select, as raw XML. The later tests are about failure and cancelling, where the
 * output, the source and the folder must stay as they were.
 */
#include "Tests/Ostrel/Presentation/DeckTest.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cfloat>
#include <filesystem>
#include <random>
#include <set>

using namespace testing;
using namespace Testing;
using Ostrel::EmbeddedSlideAudio;

namespace {

// The path must end in an attribute: for an element, attribute() is null and its value comes back
// as an empty string.
std::vector<std::string> select(const std::string& xml, const std::string& attributePath)
{
    pugi::xml_document document;
    // EXPECT rather than ASSERT, since ASSERT can only be used in functions that return void.
    EXPECT_TRUE(document.load_string(xml.c_str()));
    pugi::xpath_node_set found = document.select_nodes(attributePath.c_str());
    // An XPath result has no promised order. Sorting puts it in document order, on which the
    // ElementsAre checks and the comparisons of id lists rely.
    found.sort();
    std::vector<std::string> values;
    for (const pugi::xpath_node& each : found)
        values.emplace_back(each.attribute().value());
    return values;
}

class NarratedCopy : public DeckTest {
protected:
    // One list entry stands for one slide, so a test passes as many of these as its deck has
    // slides. Click delays are in seconds, each counted from the click before it.
    EmbeddedSlideAudio speak(double duration, Zorlin::List<double> clickDelays = {}) const
    {
        return {.duration = duration, .clickDelays = std::move(clickDelays), .audios = {{0, voice}}};
    }

    // Both members use folder, which is ready by then because the base class is constructed first.
    const std::string voice = folder.Write("voice.wav", "voice");
    const std::string output = folder / "narrated.pptx";
};

TEST_F(NarratedCopy, HoldsSoundsAndTimingsAndKeepsTheRest)
{
    DeckParts sourceParts = MakeDeckParts(
        {{.title = "plain", .notes = {"n"}}, {.body = {"a", "b"}, .buildsBody = true, .transitionSeconds = 0.5}});
    // Entries that a copy could easily lose or overwrite: a folder entry, a part without bytes,
    // and a sound that already has a likely name for a new one.
    sourceParts.insert({{"ppt/", ""}, {"empty", ""}, {"ppt/media/media1.wav", "the deck's own"}});
    const std::string source = WriteParts(folder / "deck.pptx", sourceParts);
    const std::string sourceBytes = ReadFile(source);
    EmbeddedSlideAudio first = speak(2.5);
    first.musicFile = folder.Write("music.wav", "music");
    first.musicSlideCount = 2;
    first.musicDelay = 0.5f;
    manager->CreateAutoPlayPpt(source, output, {first, speak(6, {1, 0.1})});

    const Value slides = readSlides(output);
    EXPECT_EQ(pick(slides, "Name"), pick(readSlides(source), "Name"));
    // The tag joins the click delays with a bar before each. The first slide has no clicks and so
    // gets no tag.
    EXPECT_EQ(pick(slides, "Tags"), json(R"([{}, {"TIMING": "|1|0.1"}])"));
    EXPECT_EQ(pick(pick(slides, "Transision"), "AdvanceTime"), json("[2.5, 6.0]"));
    // The transition that the source already had keeps its length although an advance time is
    // added to it.
    EXPECT_EQ(slides[1]["Transision"]["Duration"], Value(0.5));
    EXPECT_EQ(pick(slides[0]["Shapes"], "IsAudio"), json("[false, true, true]"));
    // The voice starts at once and the music after its musicDelay of 0.5.
    EXPECT_EQ(pick(slides[0]["TimeLine"]["MainSequence"], "TriggerDelayTime"), json("[0.0, 0.5]"));
    // The voice comes first and starts with the slide (2), ahead of the two clicks (1) that build
    // the body.
    EXPECT_EQ(pick(slides[1]["TimeLine"]["MainSequence"], "Trigger"), json("[2, 1, 1]"));

    DeckParts parts = ReadParts(output);
    const std::string& slide = parts["ppt/slides/slide1.xml"];
    // Gives the bytes of the part that a relationship id leads to. Targets are relative to
    // ppt/slides, so cutting the two dots from "../media/x.wav" and putting "ppt" in front gives
    // the part's name. It also checks that the content types list the part.
    const auto follow = [&](const std::string& id) {
        const auto target = select(parts["ppt/slides/_rels/slide1.xml.rels"], "//*[@Id='" + id + "']/@Target").at(0);
        EXPECT_THAT(parts["[Content_Types].xml"], HasSubstr("/ppt" + target.substr(2)));
        return parts["ppt" + target.substr(2)];
    };
    // Each sound is referred to twice, by the older link and by the newer embed, and both must
    // lead to the same bytes in the same order.
    for (const char* reference : {"//a:audioFile/@r:link", "//p14:media/@r:embed"})
        EXPECT_THAT(select(slide, reference), ElementsAre(ResultOf(follow, "voice"), ResultOf(follow, "music")));
    const auto soundIds = select(slide, "//p:pic//p:cNvPr/@id");
    // The play commands and the audio nodes must name the sound pictures by their shape ids, in
    // the order of the pictures.
    EXPECT_EQ(select(slide, "//p:cmd[@cmd='playFrom(0.0)']//@spid"), soundIds);
    EXPECT_EQ(select(slide, "//p:audio//@spid"), soundIds);
    // Only the music repeats and runs over two slides, the musicSlideCount given above.
    EXPECT_THAT(select(slide, "//p:cMediaNode[@numSld=2][p:cTn/@repeatCount='indefinite']//@spid"),
        ElementsAre(soundIds.at(1)));
    // Time node ids must be unique in a slide. The preceding axis leaves out ancestors, so these
    // are compared separately.
    EXPECT_THAT(select(slide, "//p:cTn[@id = preceding::p:cTn/@id or @id = ancestor::p:cTn/@id]/@id"), IsEmpty());

    EXPECT_EQ(ReadFile(source), sourceBytes);
    // The two sides are compared as booleans: slides, their relationships and the content types
    // must differ from the source, and the other parts must be equal byte for byte.
    for (const auto& [name, bytes] : sourceParts)
        EXPECT_EQ(parts.at(name) == bytes, !name.starts_with("ppt/slides/") && name != "[Content_Types].xml") << name;
}

// The file counts times in thousandths of a second in an unsigned int: a longer one is written as the longest.
TEST_F(NarratedCopy, ATimeBeyondWhatTheFileHoldsIsWrittenAsTheLongest)
{
    const std::string source = WriteParts(folder / "deck.pptx", MakeDeckParts({{.title = "plain"}}));
    // 4294967295 is the largest 32-bit unsigned value. Both delays are far above it once in
    // milliseconds, and FLT_MAX times a thousand no longer fits a float.
    for (const float delay : {1e30f, FLT_MAX}) {
        EmbeddedSlideAudio slide = speak(2.5);
        slide.musicFile = folder.Write("music.wav", "music");
        slide.musicSlideCount = 1;
        slide.musicDelay = delay;
        manager->CreateAutoPlayPpt(source, output, {slide});
        EXPECT_THAT(select(ReadParts(output)["ppt/slides/slide1.xml"], "//p:cond/@delay"), Contains("4294967295"))
            << delay;
    }
}

TEST_F(NarratedCopy, OffersOtherProgramsEffectsThatNeedNoClick)
{
    // The effects bring in three paragraphs of shape 3: the first by itself, the others on a click
    // each, which the delays 1 and 2 then time.
    const std::string timing = MakeTiming(
        {MakeEffect("afterEffect", 3, 1), MakeEffect("clickEffect", 3, 2), MakeEffect("clickEffect", 3, 3, 500)});
    manager->CreateAutoPlayPpt(write({{.body = {"a", "b", "c"}, .moreElements = timing}}), output, {speak(6, {1, 2})});

    const std::string slide = ReadParts(output)["ppt/slides/slide1.xml"];
    EXPECT_THAT(select(slide, "//mc:Choice//@nodeType[.='clickEffect']"), SizeIs(2));
    // A program that does not know what the Choice requires reads the Fallback. There the clicks
    // become delays from the start of the slide, so they add up: the second click comes at 1000 +
    // 2000 = 3000.
    EXPECT_THAT(select(slide, "//mc:Fallback//p:cTn[@nodeType='withEffect']/p:stCondLst/p:cond/@delay"),
        ElementsAre("0", "0", "1000", "3000"));
    EXPECT_THAT(select(slide, "//@advTm"), ElementsAre("6000", "3000"));
}

TEST_F(NarratedCopy, CanBeNarratedAgain)
{
    manager->CreateAutoPlayPpt(write({{.body = {"a"}, .buildsBody = true}}), output, {speak(2, {1})});
    // The first copy is the source of the second, so its sounds, tag and fallback are already
    // there and have to give way to the new ones.
    manager->CreateAutoPlayPpt(output, folder / "again.pptx", {speak(4, {3})});

    const Value slide = readSlides(folder / "again.pptx")[0];
    EXPECT_EQ(slide["Tags"], json(R"({"TIMING": "|3"})"));
    EXPECT_EQ(countClicks(slide), 1);
    // The 1000 came from the first narration's delay of 1; finding it would mean that the old
    // variant was still there.
    EXPECT_THAT(select(ReadParts(folder / "again.pptx")["ppt/slides/slide1.xml"], "//mc:Fallback//@delay"),
        AllOf(Contains("3000"), Not(Contains("1000"))));
}

// The second click's group is deleted from the variant without clicks, and with it whatever lies in it.
TEST_F(NarratedCopy, LeavesATimingInsideTheTimingAlone)
{
    const std::string timing
        = MakeTiming({MakeEffect("clickEffect", 3, 1), MakeEffect("clickEffect", 3, 2) + "<p:timing id='stray'/>"});
    manager->CreateAutoPlayPpt(write({{.body = {"a", "b"}, .moreElements = timing}}), output, {speak(6, {1, 2})});

    // One "stray" is expected, from the variant that keeps its clicks. An id added inside the
    // nested timing would show up in the list too.
    EXPECT_THAT(select(ReadParts(output)["ppt/slides/slide1.xml"], "//p:timing//p:timing/descendant-or-self::*/@id"),
        ElementsAre("stray"));
}

// The copy of a deck's parts, however large, looks at its checkpoint as it goes: what that throws ends the copy at
// once and passes through, with the output as it was and nothing of the copy left beside it.
TEST_F(NarratedCopy, ACancelDuringTheCopyEndsItAtOnceAndLeavesNothing)
{
    DeckParts parts = MakeDeckParts({{.title = "t"}});
    std::string noise(16 << 20, '\0'); // 16 MiB, which deflate cannot make smaller
    // A fixed seed gives the same bytes in each run, and with them the same number of checkpoint
    // calls.
    std::mt19937 random(7);
    std::ranges::generate(noise, [&] { return static_cast<char>(random()); });
    parts.insert({"ppt/media/media1.wav", noise});
    const std::string source = WriteParts(folder / "deck.pptx", parts);
    int calls = 0;
    const auto count = [&] { ++calls; };
    manager->CreateAutoPlayPpt(source, output, {speak(1)}, count);
    // The number of calls in a copy that succeeds. The loop below uses it to stop at the very last
    // call, so the count must not change from copy to copy.
    const int whole = calls;
    // At least once a mebibyte, in the copy of the parts as in that of the whole.
    EXPECT_GE(whole, 2 * 16);
    // Overwrites the finished copy, so that a cancelled one can be told from an output that was
    // left alone.
    folder.Write("narrated.pptx", "old");
    const auto listing = [&] {
        // A directory is listed in no particular order; the set makes two listings comparable.
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.GetPath().c_str()))
            names.insert(entry.path().filename());
        return names;
    };
    const std::set<std::string> before = listing();

    // The third call comes during the copy of the parts, the last during that of the whole to the output.
    struct Stopped { };
    for (const int last : {3, whole}) {
        calls = 0;
        const auto cancel = [&] {
            if (++calls == last)
                throw Stopped();
        };
        EXPECT_THROW(manager->CreateAutoPlayPpt(source, output, {speak(1)}, cancel), Stopped) << last;
        // The checkpoint is not called again after it has thrown.
        EXPECT_EQ(calls, last);
        EXPECT_EQ(ReadFile(output), "old") << last;
        EXPECT_EQ(listing(), before) << last;
    }
}

TEST_F(NarratedCopy, AFailureLeavesEveryFileAsItWas)
{
    const std::string source = write({{.title = "t"}});
    const std::string sourceBytes = ReadFile(source);
    folder.Write("narrated.pptx", "old");

    // The deck has one slide and gets two narrations.
    EXPECT_THAT(
        [&] {
            manager->CreateAutoPlayPpt(source, output, {speak(1), speak(1)});
        },
        ThrowsMessage<Zorlin::InvalidArgumentException>(
            StrEq("the slide count is not matched to the count of timings")));
    EXPECT_THAT([&] { manager->CreateAutoPlayPpt(voice, output, {speak(1)}); },
        ThrowsMessage<Zorlin::InvalidOperationException>(StrEq("failed to open ppt file: " + voice)));
    // The voice is named but does not exist, so this fails only on the sound.
    EXPECT_THROW(
        manager->CreateAutoPlayPpt(source, output, {{.audios = {{0, folder / "none.wav"}}}}), Zorlin::IOException);
    EXPECT_THROW(manager->CreateAutoPlayPpt(source, folder / "none/copy.pptx", {speak(1)}), Zorlin::IOException);
    EXPECT_THROW(
        manager->CreateAutoPlayPpt(source, folder / "./deck.pptx", {speak(1)}), Zorlin::InvalidArgumentException);
    EXPECT_THROW(manager->CreateAutoPlayPpt(source, folder / "copy.pdf", {speak(1)}), Zorlin::InvalidArgumentException);
    // Checked once after all the failures: none of them may have touched the old output or the
    // source.
    EXPECT_EQ(ReadFile(output), "old");
    EXPECT_EQ(ReadFile(source), sourceBytes);
}

}

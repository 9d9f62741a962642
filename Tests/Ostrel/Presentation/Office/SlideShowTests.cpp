/*
 * Plays decks as slide shows in a running soffice and checks them in two ways: by the place that
 * the show reports, and by the picture captured from its window. The fixture starts a show that
 * moves on clicks, then walks it with clicks, taking the places to expect from the deck's own
 * value tree. A capture callback keeps the number of dark pixels up to date, and the tests poll
 * that number, since the picture follows a click with a delay. Other tests kill or stop the
 * program with signals, or cancel a start that runs on a second thread.
 */
#include "Ostrel/Utility/ComException.h"
#include "Ostrel/Video/ScreenCapture.h"
#include "Tests/Ostrel/Presentation/Office/OfficeTest.h"
#include "Tests/Support/Basics/HugeFiles.h"
#include "Tests/Support/Basics/Wait.h"
#include "Tests/Support/Media/Sounds.h"
#include "ZorlinCore/Threads/Process.h"

#include <csignal>
#include <future>
#include <iostream>

using namespace Ostrel;
using namespace testing;
using namespace Testing;

namespace {

// It has 640 * 360 = 230400 pixels, from which the limits for dark pixels are worked out.
constexpr Zorlin::RectI Window{0, 0, 640, 360};

using Place = std::pair<int, int>; // The position and the click index.

// Positions count from 1 and clicks from 0. Past the last slide the position is one more than the
// number of slides, with click 0: a show of five slides ends at (6, 0).
Place placeOf(PowerPointPresentation& show)
{
    return {show.SlideShowCurrentPosition(), show.SlideShowCurrentClickIndex()};
}

// Watches how much of the show's window is dark: its text, or the black before and after the slides.
class Screen {
public:
    // Returns only once a first frame is counted, so that a test never compares with the initial
    // -1. If no frame comes, the expectation fails but the test goes on. The capture starts in the
    // body, when all members that the callback uses exist.
    explicit Screen(PowerPointPresentation& show)
        : m_target(ScreenCaptureTarget::CreateForWindow(show.GetSlideShowWindowHandle()))
    {
        m_capture->Start(m_target, [this](const ScreenCapture::Frame& frame) {
            // Only g is looked at, so a pure red pixel counts as dark just as a black one does.
            m_darkPixels = std::ranges::count_if(frame.Pixels, [](Zorlin::Pixel pixel) { return pixel.g < 128; });
        });
        EXPECT_TRUE(WaitUntil([this] { return m_darkPixels >= 0; }));
    }
    // The callback writes to a member through this, so the capture is stopped before the members
    // are destroyed.
    ~Screen() { m_capture->Stop(); }

    ScreenCaptureTarget& GetTarget() const { return *m_target; }
    long CountDarkPixels() const { return m_darkPixels; }
    // More than 99 percent must be dark, which is more than 228096 of the 230400 pixels. Up to
    // 2303 lighter ones are let through. Without a frame the count is -1 and the answer is false.
    bool IsBlack() const { return m_darkPixels > Window.width * Window.height * 99 / 100; }

private:
    std::shared_ptr<ScreenCaptureTarget> m_target;
    // Written by the capture callback while the test polls it, hence atomic. No count can be
    // negative, so -1 stands for no frame yet.
    std::atomic<long> m_darkPixels = -1;
    std::shared_ptr<ScreenCapture> m_capture = ScreenCapture::Create();
};

class SlideShow : public OfficeTest {
protected:
    // The click mode is set before the show runs; a test that wants a show to move by itself has
    // to use open and RunSlideShow instead. The caller must hold the returned pointer for as long
    // as it needs the show.
    std::shared_ptr<PowerPointPresentation> start(const std::string& file) const
    {
        auto show = open(file);
        show->SetAdvaneModeToClick();
        show->RunSlideShow(Window, {});
        return show;
    }

    // As fast as it can, so most clicks fall into a running transition or effect.
    static void clickThrough(PowerPointPresentation& show)
    {
        // A slide with n clicks is seen at n + 1 places, and the last NextSlide leaves it. With
        // two clicks, slide 1 is expected at (1, 0), (1, 1) and (1, 2). Hidden slides are passed
        // over without a click. The tree is read anew in each call, so changes made to the deck
        // before it count.
        const Value tree = show.ToValue();
        for (const Value& slide : tree["Slides"].AsArray()) {
            for (int click = 0; !slide["Hidden"].ToBool() && click <= countClicks(slide); ++click) {
                // A failure returns from this helper only, and the calling test carries on after
                // it.
                ASSERT_EQ(placeOf(show), Place(slide["SlideNumber"].ToInt64(), click));
                show.NextSlide();
            }
        }
        EXPECT_EQ(placeOf(show), Place(show.GetSlideCount() + 1, 0));
    }
};

TEST_F(SlideShow, TheSampleStepsToAnEndThatKeepsItsWindow)
{
    const auto show = start(GetSampleDeckPath());
    const Screen screen(*show);
    EXPECT_EQ(screen.GetTarget().GetSize(), Window.Size());
    clickThrough(*show);

    // The show is already past its last slide, so this click has nowhere to go: the place must
    // stay (6, 0) and the window must stay open, now black.
    show->NextSlide();
    EXPECT_TRUE(WaitUntil([&] { return screen.IsBlack(); }));
    EXPECT_TRUE(show->IsSlideShowActive());
    EXPECT_EQ(placeOf(*show), Place(6, 0));

    // The copy differs from the real handle in one byte of the cookie, so nothing but the cookie
    // can be the reason for the refusal.
    WindowHandle stranger = show->GetSlideShowWindowHandle();
    ++stranger.AuthorityCookie[0];
    EXPECT_FALSE(ScreenCaptureTarget::CreateForWindow(stranger));

    show->Close();
    EXPECT_FALSE(show->IsSlideShowActive());
    EXPECT_THROW(show->NextSlide(), Zorlin::InvalidOperationException);
}

TEST_F(SlideShow, RealDecksStepToTheirEnd)
{
    SKIP_WITHOUT_TEST_DATA();
    for (const char* deck : {"decks/customGeo.pptx", "decks/45543.ppt", "decks/EmbeddedAudio.pptx"}) {
        SCOPED_TRACE(deck);
        // The temporary pointer lives until the end of the statement, which keeps the show for the
        // whole walk and lets go of it before the next deck.
        clickThrough(*start(GetTestDataPath(deck)));
    }
}

TEST_F(SlideShow, EachClickAddsItsParagraphToThePicture)
{
    const auto show = start(write({{.title = "Title", .body = {"One", "Two", "Three"}, .buildsBody = true}}));
    const Screen screen(*show);
    EXPECT_FALSE(screen.IsBlack());
    for (int click = 1; click <= 3; ++click) {
        // Counted before the click, since afterwards the new paragraph might already be part of
        // the number.
        const long before = screen.CountDarkPixels();
        show->NextSlide();
        EXPECT_TRUE(WaitUntil([&] { return screen.CountDarkPixels() > before; })) << click;
    }
    EXPECT_EQ(placeOf(*show), Place(1, 3));
}

TEST_F(SlideShow, WhatIsHiddenOnTheNextClickIsSeenUntilThen)
{
    const Zorlin::String thenHidden = Zorlin::String(MakeEffect("clickEffect", 3))
                                          .Replace("</p:childTnLst>",
                                              R"(</p:childTnLst><p:subTnLst><p:set><p:cBhvr override="childStyle">
        <p:cTn dur="1" fill="hold" display="0" masterRel="nextClick" afterEffect="1"/><p:tgtEl><p:spTgt spid="3"/></p:tgtEl>
        <p:attrNameLst><p:attrName>style.visibility</p:attrName></p:attrNameLst></p:cBhvr>
        <p:to><p:strVal val="hidden"/></p:to></p:set></p:subTnLst>)");
    // The first click brings in the long body, shape 3. The second one brings in the title, shape
    // 2, and hides the body. A lone "i" stays below 300 dark pixels and the long text exceeds
    // them, so the limit tells which of the two is seen.
    const auto show = start(write({{.title = "i",
        .body = {"A much longer text"},
        .moreElements = MakeTiming({thenHidden, MakeEffect("clickEffect", 2)})}}));
    const Screen screen(*show);
    show->NextSlide();
    // Must hold before the next click, or the check for fewer than 300 would also pass if the body
    // had never appeared.
    ASSERT_TRUE(WaitUntil([&] { return screen.CountDarkPixels() > 300; }));
    show->NextSlide();
    EXPECT_TRUE(WaitUntil([&] { return screen.CountDarkPixels() < 300; }));
}

TEST_F(SlideShow, TheFirstSlideIsThereAtOnceAndATransitionThatCannotBePlayedFades)
{
    const std::string black = Zorlin::String(RedSlide).Replace("FF0000", "000000");
    // Slides 1 and 3 get transitions of ten minutes, and the black slide between them gives the
    // last transition a dark picture to start from.
    DeckParts parts = MakeDeckParts(
        {{.title = "a", .transitionSeconds = 600}, {.moreShapes = black}, {.title = "b", .transitionSeconds = 600}});
    std::string& slide = parts["ppt/slides/slide3.xml"];
    slide = Zorlin::String(slide).Replace(
        "<p:fade/></p:transition></mc:Choice>", "<p14:vortex/></p:transition></mc:Choice>");
    const auto show = start(WriteParts(folder / "deck.pptx", parts));
    const Screen screen(*show);
    // Its own transition would let it rise from black for ten minutes.
    EXPECT_FALSE(screen.IsBlack());
    show->NextSlide();
    EXPECT_TRUE(WaitUntil([&] { return screen.IsBlack(); }));
    show->NextSlide();
    // This wait is meant to run out. After one second of 600 a fade has hardly begun, so the
    // window is still black, while a plain cut would have shown the slide at once.
    EXPECT_FALSE(WaitUntil([&] { return !screen.IsBlack(); }, std::chrono::seconds(1)));
}

TEST_F(SlideShow, ClicksCountWhateverIsRunningMissingOrHidden)
{
    // In milliseconds. An effect this long is still running when the next click arrives, and that
    // click has to count all the same.
    constexpr int forAMinute = 60'000;
    const std::string slowEffects = MakeTiming({MakeEffect("withEffect", 3, 1, forAMinute),
        MakeEffect("clickEffect", 3, 2, forAMinute), MakeEffect("clickEffect", 3, 3, forAMinute)});
    // No shape of the slide has the id 99, yet the click for it still has to be counted.
    const std::string ofMissingShape = MakeTiming({MakeEffect("clickEffect", 99), MakeEffect("clickEffect", 3)});
    // The two effects are joined into one string, so MakeTiming gets a single entry where the
    // other lists have one for each effect.
    const std::string inOneGroup = MakeTiming({MakeEffect("clickEffect", 3, 1) + MakeEffect("clickEffect", 3, 2)});
    // The same click that ends this effect also has to start the one after it.
    const Zorlin::String untilNextClick
        = Zorlin::String(MakeEffect("clickEffect", 3, 1, forAMinute))
              .Replace("</p:stCondLst>",
                  R"(</p:stCondLst><p:endCondLst><p:cond evt="onNext" delay="0"><p:tgtEl><p:sldTgt/></p:tgtEl></p:cond></p:endCondLst>)");
    // Hidden slides stand at both ends, so the show must begin after the first and finish before
    // the last. The timed slide asks to be left after no time and to ignore clicks, but the click
    // mode has to overrule both.
    const auto show = start(write({
        {.title = "hidden", .isHidden = true},
        {.body = {"a", "b", "c"}, .transitionSeconds = 0.5, .moreElements = slowEffects},
        {.title = "timed", .moreElements = R"(<p:transition advClick="0" advTm="0"/>)"},
        {.body = {"a"}, .moreElements = ofMissingShape},
        {.body = {"a", "b"}, .moreElements = inOneGroup},
        {.body = {"a", "b"}, .moreElements = MakeTiming({untilNextClick, MakeEffect("clickEffect", 3, 2)})},
        {.body = {"hidden"}, .buildsBody = true, .isHidden = true},
    }));
    clickThrough(*show);

    // The formerly hidden slides now take part, so the second run begins at (1, 0) and the walk
    // expects clicks on them too. An empty rectangle leaves the size to the show, which is then
    // 1280 wide.
    show->SetAllSlidesShow();
    show->RunSlideShow({}, {});
    EXPECT_EQ(show->GetSlideShowWindowHandle().Width, 1280);
    EXPECT_EQ(placeOf(*show), Place(1, 0));
    clickThrough(*show);
}

TEST_F(SlideShow, ACustomShowIsIgnored)
{
    DeckParts parts = MakeDeckParts({{.title = "a"}, {.title = "b"}});
    // If the place is not found, insert gets npos and throws std::out_of_range, so the test cannot
    // go on with an unchanged deck.
    const auto insertBefore = [&](const char* part, const std::string& place, const std::string& xml) {
        parts[part].insert(parts[part].find(place), xml);
    };
    // The custom show holds one slide and the settings ask for it in a loop. If either were
    // obeyed, the walk over both slides to (3, 0) would fail.
    insertBefore("ppt/presentation.xml", "</p:presentation>",
        R"(<p:custShowLst><p:custShow name="short" id="0"><p:sldLst><p:sld r:id="rId3"/></p:sldLst></p:custShow></p:custShowLst>)");
    insertBefore("ppt/_rels/presentation.xml.rels", "</Relationships>",
        R"(<Relationship Id="settings" Target="presProps.xml"
             Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/presProps"/>)");
    parts["ppt/presProps.xml"] = R"(<presentationPr xmlns="http://schemas.openxmlformats.org/presentationml/2006/main">
        <showPr loop="1"><custShow id="0"/></showPr></presentationPr>)";
    clickThrough(*start(WriteParts(folder / "deck.pptx", parts)));
    EXPECT_NO_THROW(manager->CreateAutoPlayPpt(folder / "deck.pptx", folder / "copy.ppt", {{}, {}}));
}

TEST_F(SlideShow, TwentyStartsAllComeUp)
{
    const auto startTenTimes = [this] {
        for (int round = 0; round < 10; ++round) {
            const auto show = start(GetSampleDeckPath());
            EXPECT_EQ(placeOf(*show), Place(1, 0));
            // The title slide is dark, unlike the editor's window, but not black.
            const Screen screen(*show);
            EXPECT_FALSE(screen.IsBlack());
            EXPECT_GT(screen.CountDarkPixels(), Window.width * Window.height * 3 / 4);
        }
    };
    // Ten rounds run here and ten on the test's own thread, so shows start side by side. The get
    // at the end waits for this thread and passes on an exception from it.
    auto other = std::async(std::launch::async, startTenTimes);
    startTenTimes();
    other.get();
}

TEST_F(SlideShow, ANarratedCopyPlaysByItself)
{
    const double pitches[] = {400, 800};
    // One record for each slide: the first has a delay for each of its two clicks, the second has
    // no clicks. The tones last 1.5 s within slides of 2 s and differ in pitch, so that each can
    // be found in the recording.
    Zorlin::List<EmbeddedSlideAudio> records = {{.duration = 2, .clickDelays = {0.5, 0.5}}, {.duration = 2}};
    for (int index = 0; index < records.Count(); ++index) {
        records[index].audios.Add({0, folder / fmt::format("slide_{}.wav", index)});
        WriteWav(records[index].audios[0].file, MakeTone(pitches[index], 1.5));
    }
    // An effect that repeats without end must not keep the show from reaching the second slide.
    const Zorlin::String endless = Zorlin::String(MakeEffect("clickEffect", 3, 2, 200))
                                       .Replace("presetID", R"(repeatCount="indefinite" presetID)");
    const std::string timing = MakeTiming({MakeEffect("clickEffect", 3, 1), endless});
    manager->CreateAutoPlayPpt(
        write({{.body = {"a", "b"}, .moreElements = timing}, {.title = "t"}}), folder / "copy.pptx", records);

    // Started before the show, so that the first tone is not missed.
    Zorlin::Process recorder(
        {.arguments = {"parecord", "--device=@DEFAULT_MONITOR@", "--latency-msec=50", folder / "heard.wav"}});
    const auto show = open(folder / "copy.pptx");
    // The click mode is not set here, so the show has to move by itself. Position 3 is the end of
    // its two slides.
    show->RunSlideShow(Window, {});
    EXPECT_TRUE(WaitUntil([&] { return show->SlideShowCurrentPosition() == 3; }));
    recorder.Terminate();

    const Samples heard = DecodeSound(folder / "heard.wav");
    const auto first = FindTone(heard, pitches[0], 0.05);
    const auto second = FindTone(heard, pitches[1], 0.05);
    ASSERT_FALSE(first.empty() || second.empty());
    std::cout << fmt::format(
        "the second slide is heard {:.3f} s after the first\n", second.front().Start - first.front().Start);
    // Slides that follow each other put about two seconds between the tones, while sounds started
    // together would give a difference near zero.
    EXPECT_GT(second.front().Start - first.front().Start, 1.0);

    // A recording of that copy makes the clicks itself.
    show->SetAdvaneModeToClick();
    show->RunSlideShow(Window, {});
    clickThrough(*show);
}

TEST_F(SlideShow, TheDeathOfTheProgramTakesTheWindowAlong)
{
    const auto show = start(GetSampleDeckPath());
    const Screen screen(*show);
    kill(findProcesses("soffice").at(0), SIGKILL);

    EXPECT_TRUE(WaitUntil([&] { return !screen.GetTarget().IsValid(); }));
    EXPECT_FALSE(show->IsSlideShowActive());
    // The show was not closed, so the call still tries to reach the program and fails with a
    // ComException. After Close it is an InvalidOperationException.
    EXPECT_THROW(show->NextSlide(), ComException);
}

TEST_F(SlideShow, AProgramThatHangsIsGivenUp)
{
    const auto show = start(GetSampleDeckPath());
    // A stopped process still exists and keeps its connections open, so no error arises by itself
    // and only a time limit can end the call. TearDown still expects the process to be gone, and
    // SIGTERM has no effect on it while it is stopped, unlike SIGKILL.
    kill(findProcesses("soffice").at(0), SIGSTOP);
    EXPECT_THAT([&] { show->NextSlide(); }, ThrowsMessage<ComException>(HasSubstr("did not answer in time")));
}

// A stopped program would hold its start until the limit of that stage: 90 s to connect, 180 s to load. A cancel ends
// it at once, and the next show starts a program of its own.
TEST_F(SlideShow, ACancelEndsTheStartOfAStoppedProgramAtOnce)
{
    constexpr auto MostToEnd = std::chrono::seconds(1);
    const auto show = open(GetSampleDeckPath());
    std::atomic<bool> isCancelled = false;
    // The future is declared after the flag and the show, which its thread uses by reference. Its
    // destructor waits for the thread, so both outlive it even when an assertion leaves the test
    // early.
    auto started
        = std::async(std::launch::async, [&] { show->RunSlideShow(Window, [&] { return isCancelled.load(); }); });
    // Only once the process exists can it be stopped, and it is stopped before the cancel so that
    // it cannot help to end the start.
    ASSERT_TRUE(WaitUntil([&] { return !findProcesses("soffice").empty(); }));
    const int stopped = findProcesses("soffice").at(0);
    kill(stopped, SIGSTOP);
    isCancelled = true;
    const auto cancelled = std::chrono::steady_clock::now();

    // Waits up to ten times the allowed time, so that a slow end is still measured and reported
    // below.
    ASSERT_EQ(started.wait_for(MostToEnd * 10), std::future_status::ready);
    const auto ended
        = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - cancelled);
    std::cout << fmt::format("the start ended {} ms after the cancel\n", ended.count());
    EXPECT_LT(ended, MostToEnd);
    EXPECT_THROW(started.get(), ComException);
    EXPECT_THAT(findProcesses("soffice"), IsEmpty());
    show->RunSlideShow(Window, {});
    // Exactly one program may run, and its id must differ from that of the stopped one.
    EXPECT_THAT(findProcesses("soffice"), ElementsAre(Not(stopped)));
    EXPECT_EQ(show->SlideShowCurrentPosition(), 1);
}

}

// The show's copy holds every sound that it plays, decoded anew: a deck of long sounds makes it hundreds of megabytes,
// which take seconds to write. A cancel ends the copy within a second, before any program starts, and takes the
// unfinished copy away.
TEST_F(SlideShow, ACancelEndsTheCopyOfALargeShowWithinASecondAndLeavesNothing)
{
    // 256 MiB, or 268435456 bytes.
    constexpr std::uint64_t SoundBytes = std::uint64_t{256} << 20;
    const auto show = open(write({{.title = "音", .transitionSound = MakeWavTone({}, 440, 0.5)}}));
    ASSERT_EQ(show->GetSoundsOfItsOwn().Count(), 1);
    WriteNoiseFile(folder / "decoded.wav", SoundBytes);
    // The deck is written with a sound of half a second, and the large one takes its place only in
    // the opened presentation.
    show->ReplaceSoundOfItsOwn(show->GetSoundsOfItsOwn()[0].Name, folder / "decoded.wav");

    const auto temporary = Zorlin::FileSystem::GetTemporaryDirectory();
    // Taken after the deck is open and its sound replaced, so that folders made up to here are not
    // counted as part of the show's copy.
    const Zorlin::List<Zorlin::Path> foldersBefore = Zorlin::FileSystem::GetDirectories(temporary);
    const auto copiedBytes = [&] {
        std::uint64_t bytes = 0;
        for (const Zorlin::Path& each : Zorlin::FileSystem::GetDirectories(temporary)) {
            if (std::ranges::find(foldersBefore, each) == foldersBefore.end())
                bytes += CountFolderBytes(each.ToString());
        }
        return bytes;
    };
    std::atomic<bool> isCancelled = false;
    auto started
        = std::async(std::launch::async, [&] { show->RunSlideShow(Window, [&] { return isCancelled.load(); }); });
    // More than 16 MiB must be written first, which puts the cancel in the middle of the copy,
    // with most of the 256 MiB still to come.
    ASSERT_TRUE(WaitUntil([&] { return copiedBytes() > SoundBytes / 16; }, std::chrono::minutes(1)));
    isCancelled = true;
    const auto cancelled = std::chrono::steady_clock::now();

    ASSERT_EQ(started.wait_for(std::chrono::minutes(1)), std::future_status::ready);
    const auto ended
        = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - cancelled);
    std::cout << fmt::format("the copy ended {} ms after the cancel\n", ended.count());
    EXPECT_LT(ended, std::chrono::seconds(1));
    EXPECT_THROW(started.get(), ComException);
    EXPECT_THAT(findProcesses("soffice"), IsEmpty());
    EXPECT_EQ(Zorlin::FileSystem::GetDirectories(temporary), foldersBefore);
    EXPECT_FALSE(show->IsSlideShowActive());
}

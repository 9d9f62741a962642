/*
 * Checks how a slide's length and the start of its lines follow from transition, sounds, effects
 * and clicks, and how a recording's log ties those times to the video. UpdateTimestamps works out
 * both the times and TimeMap, so each change to lines, sounds or logs must be followed by it
 * before the results are read. The last test takes a thumbnail from the video on a worker thread
 * and lets it arrive through the calls posted to the GUI thread.
 */
#include "Ostrel/Video/VideoFileReader.h"
#include "QuillonLib/Model/VideoFrameSource.h"
#include "Tests/QuillonLib/Model/ModelTest.h"
#include "ZorlinCore/Graphics/Bitmap32.h"

namespace Quillon {

namespace {

struct Timing : ModelTest {
    // A transition of 1 s, then two groups of lines that take 2 s each; the click's effect takes 1.5 s. A click takes
    // the show's 0.25 s and the recorder's 0.05 s.
    Timing() { Settings.SetEstimatedCaptureClickTime(0.25f); }

    void SetLog(std::initializer_list<const char*> lines)
    {
        Slide->VideoLogs.clear();
        for (const char* line : lines)
            Slide->VideoLogs.Add(QlnVideoLog::Parse(line));
        Slide->UpdateTimestamps();
    }

    std::shared_ptr<QlnSlide> Slide = AddSlide(
        R"({"Transision":{"EntryEffect":1,"Duration":1},"TimeLine":{"MainSequence":[{"Trigger":1,"Duration":1.5}]}})",
        "[1.985]\n[クリック]\n[1.685]");
};

// Times are sums of fractions such as 1.985 that binary numbers cannot hold exactly, so equality
// would be too strict.
auto near(double seconds)
{
    return DoubleNear(seconds, 1e-5);
}

auto maps(double slideTime, double videoTime)
{
    return FieldsAre(near(slideTime), near(videoTime));
}

// The frame is 4 wide but shown 6 wide, so a test can tell which of the two sizes was used.
struct Video : Ostrel::VideoFileReader {
    int GetWidth() const override { return 4; }
    int GetHeight() const override { return 3; }
    int GetDisplayWidth() const override { return 6; }
    int GetDisplayHeight() const override { return 3; }
    MOCK_METHOD(void, GetFrame, (Bitmap32&, double, FrameInfo&), (override));
};

}

TEST_F(Timing, EffectsRunInChains)
{
    // The first case gives max(0.2 + 0.5, 1) + 0.3 = 1.3: trigger 2 runs alongside, trigger 3
    // waits for both. 1e39 is beyond the range of a float and must still give a finite time. A
    // video counts with its delay alone, and a repeated effect is delayed once: 1 + 3 * 2 = 7.
    const std::pair<const char*, float> cases[] = {
        {R"({"Trigger":1,"Duration":0.5,"TriggerDelayTime":0.2},{"Trigger":2,"Duration":1},{"Trigger":3,"Duration":0.3})",
            1.3f},
        {R"({"Trigger":1,"Duration":1e39,"TriggerDelayTime":1e39})", 0.5f},
        {R"({"Trigger":1,"Duration":60,"TriggerDelayTime":0.25,"ShapeId":7})", 0.25f},
        {R"({"Trigger":1,"Duration":2,"RepeatCount":3,"TriggerDelayTime":1})", 7},
        {R"({"Trigger":4,"Duration":9},{"Trigger":3,"Duration":1})", 1},
    };
    for (const auto& [effects, seconds] : cases) {
        const auto slide = AddSlide(
            R"({"Shapes":[{"ShapeId":7,"IsVideo":true}],"TimeLine":{"MainSequence":[)" + String(effects) + "]}}");
        EXPECT_FLOAT_EQ(QlnSlide::CreateEffectSets(slide->PptSlide).back().GetDuration(), seconds) << effects;
    }
}

TEST_F(Timing, ASlideLastsAsLongAsItsLongestParts)
{
    Slide->UpdateTimestamps();
    // The transition ends at 1 and the first group at 3. The second group, its click of 0.3
    // included, ends at 5, past the effect's end at 4.5; the click that leaves the slide makes it
    // 5.3.
    EXPECT_THAT(Slide->Scripts[1]->StartTime, near(3));
    EXPECT_THAT(Slide->Duration, near(5.3));
    EXPECT_EQ(Slide->GetVideoTime(2), 0);

    // The sound of 2 s outlasts the transition of 1 s, so the lines start at 2. With the last line
    // mute, the effect's 1.5 s decides the second group.
    SetFoundSound(*Slide->SE, "bell", 2);
    Slide->Scripts[2]->Mute = true;
    Slide->UpdateTimestamps();
    EXPECT_THAT(Slide->Scripts[0]->StartTime, near(2));
    EXPECT_THAT(Slide->Duration, near(2 + 2 + 1.5 + 0.3));

    Slide->PptSlide->Transision->AdvanceOnTime = true;
    Slide->PptSlide->Transision->AdvanceTime = 10;
    Slide->UpdateTimestamps();
    // The advance time counts from the end of the transition: 1 + 10 + 0.3.
    EXPECT_THAT(Slide->Duration, near(11.3));
}

// The recording holds each click back for its mixer's lead where the deck's sound stays where it is heard, unless it
// mixes no sound of its own: the slide counts that hold for the click in its lines and for the one that leaves it.
TEST_F(Timing, EachClickCountsTheHoldOfTheRecording)
{
    const auto video = AddSlide(R"({"Shapes":[{"ShapeId":7,"IsVideo":true}]})");
    // The case without a sound has to come first, since the bell stays on the click for the cases
    // after it. A hold of 0.35 moves the last line to 3.65 and the end to 6.
    const std::tuple<bool, bool, bool, double> cases[]
        = {{false, false, true, 0}, {true, false, false, 0}, {true, false, true, 0.35}, {true, true, true, 0.2}};
    for (const auto& [mixesSound, hasMedia, playsSounds, hold] : cases) {
        // A sound of no length on the click, which moves nothing.
        if (mixesSound)
            SetFoundSound(*Slide->Scripts[1]->SE, "bell", 0);
        Project->Slides = hasMedia ? QlnSlideList{Slide, video} : QlnSlideList{Slide};
        Project->PlaysSoundsOfItsOwn = playsSounds;
        Slide->UpdateTimestamps();
        EXPECT_THAT(Slide->Scripts[2]->StartTime, near(3 + 0.3 + hold)) << mixesSound << hasMedia << playsSounds;
        EXPECT_THAT(Slide->Duration, near(5.3 + 2 * hold)) << mixesSound << hasMedia << playsSounds;
    }
}

TEST_F(Timing, TheLogTiesTheSlideToTheVideo)
{
    SetLog({"5,,EndTransition", "9,,NextEffect", "10,,EndEffect", "12,,NextSlide"});
    // The transition began 1 s before its end at 5. The first group took 4 s in the video but 2 s
    // on the slide, so its stretch runs on to slide time 5 while the next one starts at 3.
    EXPECT_THAT(Slide->TimeMap,
        ElementsAre(maps(0, 4), maps(1, 5), maps(1, 5), maps(5, 9), maps(3, 9), maps(6, 12), maps(6, 12)));
    // Slide time 4 lies in both stretches, and the earlier one gives 8, not 10. Times outside the
    // map take its first or last video time.
    for (const auto& [slideTime, videoTime] : {std::pair(-1.0, 4.0), {0.5, 4.5}, {2, 6}, {4, 8}, {5.5, 11.5}, {7, 12}})
        EXPECT_THAT(Slide->GetVideoTime(slideTime), near(videoTime));

    // The picture stands still while the narration outlasts it; a log that breaks off maps what it has.
    SetLog({"5,,EndTransition", "5.5,,NextEffect"});
    EXPECT_THAT(
        Slide->TimeMap, ElementsAre(maps(0, 4), maps(1, 5), maps(1, 5), maps(1.5, 5.5), maps(3, 5.5), maps(5, 5.5)));

    // The log leaves the slide without the click that its lines hold, so no map is made and the
    // end of the transition stands in.
    SetLog({"42,,EndTransition", "43,,NextSlide"});
    EXPECT_THAT(Slide->TimeMap, IsEmpty());
    EXPECT_EQ(Slide->GetVideoTime(3), 42);
}

TEST_F(Timing, TooManyMarkersStillGiveTheSameTimesAtEveryRun)
{
    SetLog({"5,,EndTransition", "9,,NextEffect", "12,,NextSlide"});
    Slide->Scripts.Add(Slide->NewScript(QlnScript::ClickMarker));
    // The second run must not build on the first one's results. The added marker starts at 1 + 2 +
    // 2 = 5 and lengthens the slide by its 0.3 s.
    for (int run = 0; run < 2; ++run) {
        Slide->UpdateTimestamps();
        EXPECT_THAT(Slide->Scripts[3]->StartTime, near(5));
        EXPECT_THAT(Slide->Duration, near(5.3 + 0.3));
        EXPECT_THAT(Slide->TimeMap, IsEmpty());
    }
}

TEST_F(Timing, TheThumbnailIsTheLastFrameAndArrivesOnTheGuiThread)
{
    const auto video = std::make_shared<StrictMock<Video>>();
    EXPECT_THROW(Slide->UpdateThumbnails(VideoFrameSource::FromReader<Video>(nullptr)), InvalidArgumentException);
    // Without a log there is no time to read at: the strict mock would fail the test if a frame
    // were asked for.
    Slide->UpdateThumbnails(VideoFrameSource::FromReader(video));

    SetLog({"5,,EndTransition", "12,,NextSlide"});
    TakeEvents();
    EXPECT_CALL(*video, GetFrame(_, 12, _))
        .WillOnce([](Bitmap32& frame, double, auto&) {
            frame.Resize({4, 3});
        })
        .WillOnce(Throw(IOException("damaged")));
    // The second read fails, and its exception must not leave UpdateThumbnails nor cost the
    // picture that the first read posted.
    for (int read = 0; read < 2; ++read)
        Testing::RunOnWorker([&] { Slide->UpdateThumbnails(VideoFrameSource::FromReader(video)); });
    EXPECT_FALSE(Slide->Thumbnail);

    Gui.RunPostedCalls();
    EXPECT_EQ(TakeEvents(), "SlideThumbnailUpdated");
    EXPECT_EQ(Slide->Thumbnail->GetSize(), (SizeI{6, 3}));
    EXPECT_THROW(Testing::RunOnWorker([&] { Slide->SetThumbnail(nullptr); }), std::logic_error);
}

}

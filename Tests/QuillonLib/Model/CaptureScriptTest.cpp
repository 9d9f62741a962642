/*
 * Checks the steps into which a slide is turned for recording: without voice by
 * CreateCaptureOperation, and with narration, effects and music by
 * CreateCaptureOperationWithVoice. `describe` writes each step as a line with its name, its length
 * and what the Details visitor picks from it, so that a whole sequence compares as text. Library
 * answers in place of the real sound library. The steps of a slide also depend on the slides after
 * it, so the tests add or change those neighbours and ask again.
 */
#include "QuillonLib/Model/AudioItemSource.h"
#include "Tests/QuillonLib/Model/ModelTest.h"

namespace Quillon {

// The model only hands these on, and this program does not link the real ones.
class AudioItem {
public:
    double Length;
};

namespace {

struct Library : AudioItemSource {
    std::shared_ptr<AudioItem> FindAudioItem(const QlnSeBase& effect) const override
    {
        return FindBgmItem(effect.AudioItem);
    }
    std::shared_ptr<AudioItem> FindBgmItem(StringRef key) const override
    {
        // The key itself is the length in seconds: "9" is a sound of 9 seconds and "-1" one with a
        // negative length. A key that is no number is a sound that the library lacks.
        const auto length = key.ParseDouble();
        return length ? std::make_shared<AudioItem>(*length) : nullptr;
    }
    double GetAudioItemLength(const AudioItem& item) const override { return item.Length; }
};

struct Details : AutoCaptureOperationVisitor {
    void Visit(AutoCaptureOperationClick& step) override { Text = step.Label; }
    void Visit(AutoCaptureOperationWait& step) override { Text = step.Label; }
    void Visit(AutoCaptureOperationMinimumWait&) override { }
    void Visit(AutoCaptureOperationPlayVoice& step) override
    {
        Text = String::Format("{} x{}", step.Script->Text, step.Volume);
    }
    void Visit(AutoCaptureOperationPlaySE& step) override { Text = String::Format("x{}", step.Volume); }
    void Visit(AutoCaptureOperationStartBgm& step) override
    {
        Text = String::Format("x{} +{}", step.Volume, step.Delay);
    }
    void Visit(AutoCaptureOperationStopBgm&) override { }
    void Visit(AutoCaptureOperationBgmGradient& step) override { Text = String::Format("{}/s", step.Rate); }
    void Visit(AutoCaptureOperationIndex& step) override { Text = String::Format("{} {}", step.Index, step.LogText); }
    void Visit(AutoCaptureOperationCheckPostion& step) override
    {
        Text = String::Format("{}.{}", step.Slide, step.ClickIndex);
    }

    String Text;
};

List<String> describe(const AutoCaptureScript& steps)
{
    List<String> lines;
    for (const auto& step : steps) {
        // A fresh visitor for each step, since some Visit methods leave Text alone and would
        // otherwise show the text of the step before. The blank that this leaves at the end is
        // trimmed.
        Details details;
        step->Accept(details);
        lines.Add(String::Format("{} {:.3g} {}", step->GetName(), step->Duration, details.Text).Trim());
    }
    return lines;
}

// One effect that needs no click and two that each wait for one, after a transition of 1 second.
// The name has a comma and a line break, which would break up a line of the video log.
constexpr StringRef Animated = R"({"Name":"Plan, part\r\n2",
    "Transision":{"EntryEffect":1,"Duration":1},
    "TimeLine":{"MainSequence":[{"Trigger":3,"Duration":3},{"Trigger":1,"Duration":0.5},{"Trigger":1,"Duration":4}]}})";

struct CaptureScript : ModelTest {
    List<String> Voiced(QlnSlide& slide) { return describe(slide.CreateCaptureOperationWithVoice(Library())); }
};

}

TEST_F(CaptureScript, ThePreviewClicksThroughEveryEffect)
{
    String log;
    // Puts the animated slide second, so that the log and the check positions show a slide number
    // other than 1.
    AddSlide();
    const auto slide = AddSlide(Animated);
    // The preview moves on by clicks, so these 10 seconds must not turn up among the steps.
    slide->PptSlide->Transision->AdvanceOnTime = true;
    slide->PptSlide->Transision->AdvanceTime = 10;
    const AutoCaptureScript steps = slide->CreateCaptureOperation(log);

    // The waits for the transition and the effects are 0.1 seconds longer than what they wait for:
    // 1 becomes 1.1, 3 becomes 3.1 and 0.5 becomes 0.6. The log below gives the lengths without
    // that margin.
    EXPECT_THAT(describe(steps),
        ElementsAre("Wait 1.1 トランジション", "CheckPostion 0 2.0", "Wait 3.1 エフェクト待ち", "Click 0 次へ",
            "Wait 0.6 エフェクト待ち", "CheckPostion 0 2.1", "Click 0 次へ", "Wait 4.1 エフェクト待ち",
            "CheckPostion 0 2.2", "Wait 2.2 エフェクト待ち", "Click 0 次のスライドへ"));
    EXPECT_EQ(log,
        String(44, '-')
            + "\nスライド 2\nトランジション時間 1.00秒\nエフェクトセット 3.00秒: エフェクト数1 \n"
              "エフェクトセット 0.50秒: エフェクト数1 Click\nエフェクトセット 4.00秒: エフェクト数1 Click\n"
              "ページ切り替え待ち 2.20秒\n");
    // The comma, the carriage return and the line feed each become a blank, so the name stays one
    // field of one line.
    EXPECT_EQ(QlnVideoLog::ToString(2, *steps.front()), "2,Plan  part  2,EndTransition");
    EXPECT_EQ(QlnVideoLog::ToString(2.25, *steps.back()), "2.25,Plan  part  2,NextSlide");
    EXPECT_THAT(describe(Project->Slides[0]->CreateCaptureOperation(log)),
        ElementsAre("Wait 0.1 トランジション", "CheckPostion 0 1.0", "Click 0 次のスライドへ"));
}

TEST_F(CaptureScript, NarrationRunsAlongsideTheEffectsAndClicksWaitForBoth)
{
    const auto slide = AddSlide(Animated, "[0.5s]\nA\nmuted\n[クリック]\nB\n[クリック]");
    AddSlide();
    // Counted from 0, the lines are a pause, "A", a muted line, a click marker, "B" and a second
    // marker. The two spoken ones last 2 seconds each.
    slide->Scripts[1]->VoiceDuration = slide->Scripts[4]->VoiceDuration = 2;
    // Muting drops the third line with its sound, but the muted marker still gives its click.
    slide->Scripts[2]->Mute = slide->Scripts[3]->Mute = true;
    SetFoundSound(*slide->SE, "0.4", 0.4);
    SetFoundSound(*slide->Scripts[1]->SE, "9", 9);
    SetFoundSound(*slide->Scripts[2]->SE, "9", 9);
    // Gives the line a sound that Library does not find, so no step plays it.
    SetFoundSound(*slide->Scripts[4]->SE, "not in the library", 9);
    // Beyond the range of a volume: the step plays it at 2.
    slide->Scripts[1]->SE->Volume = 5;

    // The sound of 0.4 seconds counts towards the transition, which leaves 0.6 of its 1 second.
    // The first effect lasts 3 seconds, and after a pause of 0.5 and a voice of 2 the remaining
    // 0.5 is waited for. "B" outlasts its effect of 0.5 seconds, so nothing is added. Nothing is
    // spoken after the last click, so its effect gets its full 4 seconds.
    EXPECT_THAT(Voiced(*slide),
        ElementsAre("Index 0 1 A", "PlaySE 0.4 x1.1", "Wait 0.6 トランジション", "CheckPostion 0 1.0",
            "Wait 0.5 エフェクト待ち", "PlaySE 9 x2", "PlayVoice 2 A x0.7", "MinimumWait 0.5", "Click 0 次へ",
            "CheckPostion 0 1.1", "PlayVoice 2 B x0.7", "Click 0 次へ", "CheckPostion 0 1.2", "MinimumWait 4",
            "Click 0 次のスライドへ"));

    // Makes three markers for two effects that wait for a click.
    slide->Scripts.Add(slide->NewScript(QlnScript::ClickMarker));
    EXPECT_THAT([&] { Voiced(*slide); },
        ThrowsMessage<InvalidOperationException>(StrEq("セリフのテキストとスライドのクリック数が一致していません")));
}

TEST_F(CaptureScript, ASoundOfUnknownLengthTakesNoTime)
{
    const auto slide = AddSlide(R"({"Transision":{"EntryEffect":1,"Duration":1,"AdvanceOnTime":true,"AdvanceTime":2},
        "Shapes":[{"IsGroupe":true,"GroupeItems":[{"PlaceholderType":1,"TextFrame":{"Paragraphs":["Ti","tle"]}}]}]})");
    // The negative length is played as 0 and takes nothing off the transition, which keeps its
    // full second. With no script, the index entry takes its text from the title inside the group,
    // joined from its two paragraphs.
    SetFoundSound(*slide->SE, "-1", 0);
    EXPECT_THAT(Voiced(*slide),
        ElementsAre("Index 0 1 Title", "PlaySE 0 x1.1", "Wait 1 トランジション", "CheckPostion 0 1.0",
            "Wait 2 エフェクト待ち"));
}

TEST_F(CaptureScript, MusicFadesOnTheLastSlideThatItPlaysOn)
{
    const auto first = AddSlide("{}", "[1.5]\n[0.3]");
    // Hidden, so its Stop is passed over: the music goes on to the next shown slide, and the first
    // slide has no stop.
    AddSlide(R"({"Hidden":true})")->BgmMode = QlnBgmMode::Stop;
    const auto next = AddSlide();
    first->BgmMode = QlnBgmMode::Start;
    first->BgmItem = "60";
    first->Duration = 0.5;
    EXPECT_THAT(Voiced(*first), AllOf(Contains("StartBgm 0 x0.7 +0.5"), Not(Contains("StopBgm 0"))));

    next->BgmMode = QlnBgmMode::Stop;
    // A volume of 0.7 falling by 1 per second needs 0.7 seconds. The pause of 1.5 is therefore
    // split into 0.8 before the fade and 0.7 during it, and the pause of 0.3 follows in silence.
    EXPECT_THAT(Voiced(*first),
        ElementsAre("Index 0 1", "StartBgm 0 x0.7 +0.5", "CheckPostion 0 1.0", "Wait 0.8 エフェクト待ち",
            "BgmGradient 0.7 -1/s", "Wait 0.3 エフェクト待ち", "StopBgm 0", "Click 0 次のスライドへ"));
    EXPECT_THAT(Voiced(*next), ElementsAre("Index 0 3", "StopBgm 0", "CheckPostion 0 3.0"));

    // A slide that is too short for the fade only stops the music.
    Project->Slides[1]->BgmMode = next->BgmMode = QlnBgmMode::Continue;
    // Nothing stops the music now, so it ends with the last shown slide.
    EXPECT_THAT(Voiced(*next), ElementsAre("Index 0 3", "CheckPostion 0 3.0", "StopBgm 0"));
    first->BgmItem = "not in the library";
    EXPECT_THAT(Voiced(*first), Not(Contains(HasSubstr("Bgm"))));
}

TEST_F(CaptureScript, TheLastShownSlideHasNoClickToEndTheShow)
{
    const auto first = AddSlide();
    const auto last = AddSlide();
    // Each round appends one more hidden slide, and none of them may count as a slide to click on
    // to.
    for (int hidden = 0; hidden <= 2; ++hidden) {
        EXPECT_THAT(Voiced(*first), Contains("Click 0 次のスライドへ")) << hidden;
        EXPECT_THAT(Voiced(*last), Not(Contains("Click 0 次のスライドへ"))) << hidden;
        AddSlide(R"({"Hidden":true})");
    }
}

TEST_F(CaptureScript, NeedsTheGuiThreadAProjectAndASnapshot)
{
    const auto slide = AddSlide();
    EXPECT_THAT([&] { Testing::RunOnWorker([&] { Voiced(*slide); }); },
        ThrowsMessage<std::logic_error>(StrEq("Please call in GUI Thread")));
    // The slide lives on through `slide`, but its project is gone.
    Project.reset();
    EXPECT_THAT([&] { Voiced(*slide); }, ThrowsMessage<InvalidOperationException>(StrEq("Owner(Project) is empty")));
    // The project is still missing here, so this message also shows that the snapshot is checked
    // first.
    slide->PptSlide.reset();
    EXPECT_THAT([&] { Voiced(*slide); }, ThrowsMessage<InvalidOperationException>(StrEq("PptSlide is empty")));
}

}

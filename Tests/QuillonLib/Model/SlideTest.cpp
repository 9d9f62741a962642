/*
 * Puts slides through edits, caret moves, music settings and click markers, with positions inside
 * and outside their lines, and compares the resulting state with the events raised. TakeEvents
 * hands over what was raised since the last take, so the order of edits and takes matters. Calls
 * that change nothing are expected to stay out of that log.
 */
#include "Tests/QuillonLib/Model/ModelTest.h"

namespace Quillon {

using Slide = ModelTest;

TEST_F(Slide, TextEditsStayInsideTheirLine)
{
    // The line break at the end opens no fourth line.
    const auto slide = AddSlide("{}", "0123\n\nlast\n");
    ASSERT_EQ(slide->Scripts.size(), 3u);
    // Positions are column, then line. Column 100 falls back to the end at 4, and -1 also lands at
    // the end, by then 6.
    slide->InsertText({100, 0}, "45");
    slide->InsertText({-1, 0}, "6");
    slide->RemoveText({5, 0}, 9);
    slide->RemoveText({50, 0}, 1);
    slide->InsertText({0, 3}, "x");
    slide->RemoveText({0, -1}, 1);

    EXPECT_EQ(slide->Scripts[0]->Text, "01234");
    EXPECT_EQ(TakeEvents(),
        "DoneScriptTextInsert(4)(45) DoneScriptTextInsert(6)(6) DoneScriptTextRemoved(5)(9) "
        "DoneScriptTextRemoved(50)(1)");
}

TEST_F(Slide, ABlockBelongsToOneSlideAtATime)
{
    const auto slide = AddSlide("{}", "a");
    const auto block = slide->Scripts[0];
    slide->SetScriptNarrator(0, "Mei");
    slide->SetScriptNarrator(0, "Mei");
    // A new line takes the narrator of the line above it: the one at 1 gets Mei, the one at 0 has
    // none above. 4 and -1 add nothing.
    for (const int index : {1, 0, 4, -1})
        slide->InsertNewLine(index);
    EXPECT_THAT(slide->Scripts,
        ElementsAre(Pointee(Field(&QlnScript::NarratorName, "")), block,
            Pointee(AllOf(Field(&QlnScript::NarratorName, "Mei"), Field(&QlnScript::Text, "")))));

    EXPECT_THROW(slide->InsertLine(0, block), InvalidArgumentException);
    EXPECT_THROW(slide->InsertScript({0, 0}, block), InvalidArgumentException);
    EXPECT_THROW(slide->InsertScript({0, 0}, nullptr), InvalidArgumentException);
    EXPECT_THROW(slide->SetScriptNarrator(3, "Mei"), InvalidArgumentException);

    slide->RemoveLine(3);
    // Only once it is out of its old slide can the block go into another one.
    slide->RemoveLine(1);
    const auto other = AddSlide();
    other->InsertLine(0, block);
    EXPECT_EQ(block->Owner.lock(), other);
    EXPECT_EQ(TakeEvents(),
        "ScriptNarratorChanged(0) DoneScriptLineInsert(1) DoneScriptLineInsert(0) DoneScriptLineRemoved(1) "
        "DoneScriptLineInsert(0)");
}

TEST_F(Slide, CaretAndSelectionDecideTheActiveBlocks)
{
    const auto slide = AddSlide("{}", "0\n1\n2\n3\n4");
    const QlnScriptList& lines = slide->Scripts;
    for (const Vector2I caret : {Vector2I{0, 0}, {1, 0}, {1, 4}})
        slide->SetCaret(caret);
    EXPECT_EQ(TakeEvents(), "ScriptCaretMoved(1,0) ScriptCaretMoved(1,4) CurrentScriptChanged");
    EXPECT_THAT(slide->GetActiveScripts(), ElementsAre(lines[4]));

    slide->SetSelectRange({0, 2}, {1, 1});
    slide->SetSelectRange({1, 1}, {0, 2});
    slide->SetSelectRange({0, 1}, {0, 2});
    EXPECT_EQ(TakeEvents(), "ScriptSelectRangeChanged ActiveScriptsChanged ScriptSelectRangeChanged");
    EXPECT_THAT(slide->GetActiveScripts(), ElementsAre(lines[1], lines[2], lines[4]));
}

TEST_F(Slide, MusicPlaysOnUntilASlideStopsIt)
{
    // Later rounds set equal values, so each event comes once.
    for (int repeat = 0; repeat < 4; ++repeat) {
        AddSlide();
        Project->Slides[0]->SetBgmMode(QlnBgmMode::Start);
        Project->Slides[0]->SetBgmItem("tune");
        Project->Slides[0]->SetBgmVolume(0.5f);
        Project->Slides[0]->SetBgmDelay(2);
    }
    EXPECT_EQ(TakeEvents(), "SlideBgmModeChanged SlideBgmFilePathChanged SlideBgmVolumeChanged SlideBgmDelayChanged");
    EXPECT_FALSE(Project->Slides[0]->IsPreviousBgmPlaying());
    EXPECT_TRUE(Project->Slides[3]->IsPreviousBgmPlaying());

    Project->Slides[1]->SetBgmMode(QlnBgmMode::Stop);
    // A slide's own mode does not count here: slide 1 still has the tune before it, and the stop
    // shows from the next slide on.
    EXPECT_TRUE(Project->Slides[1]->IsPreviousBgmPlaying());
    EXPECT_FALSE(Project->Slides[3]->IsPreviousBgmPlaying());
}

TEST_F(Slide, EveryTriggerNeedsItsClickMarker)
{
    const auto slide = AddSlide(
        R"({"TimeLine":{"MainSequence":[{"Trigger":3},{"Trigger":1},{"Trigger":2},{"Trigger":3},{"Trigger":4}]}})");
    // Trigger 1 opens a set that 2 and 3 join, and 4 opens another. The leading 3 needs no click,
    // so three sets need two markers.
    EXPECT_THAT(QlnSlide::CreateEffectSets(slide->PptSlide),
        ElementsAre(FieldsAre(SizeIs(1)), FieldsAre(SizeIs(3)), FieldsAre(SizeIs(1))));
    EXPECT_EQ(slide->GetClickCount(), 1);

    const auto addMarkerAndCheck = [&] {
        slide->Scripts.Add(slide->NewScript(QlnScript::ClickMarker));
        List<SlideWarning> warnings;
        slide->CheckClickCount(warnings);
        EXPECT_EQ(slide->HasClickCountWarning, !warnings.IsEmpty());
        return warnings;
    };
    EXPECT_THAT(addMarkerAndCheck(), ElementsAre(FieldsAre(slide, nullptr, SlideWarning::Kind::TooFewClicks)));
    EXPECT_THAT(addMarkerAndCheck(), IsEmpty());
    EXPECT_THAT(addMarkerAndCheck(), ElementsAre(FieldsAre(slide, nullptr, SlideWarning::Kind::TooManyClicks)));
}

}

/*
 * Checks the text and the blocks that a slide's snapshot yields as its initial script. The fixture
 * builds shapes and effects by hand in one snapshot that Slide and Snapshot share. GetText shows
 * the raw text, GetBlocks the blocks with margins, notes and muting. Both compute their result
 * anew, so a test can change Setting or the snapshot between two expectations.
 */
#include "Tests/QuillonLib/Model/ModelTest.h"

namespace Quillon {

namespace {

struct InitialScript : ModelTest {
    std::shared_ptr<PptShape> Box(float x, float y, List<String> paragraphs)
    {
        auto shape = std::make_shared<PptShape>();
        shape->ShapeId = ++LastId;
        shape->Bounds = {x, y, 10, 10};
        shape->TextFrame = std::make_shared<PptTextFrame>();
        shape->TextFrame->Paragraphs = std::move(paragraphs);
        return shape;
    }

    std::shared_ptr<PptShape> Add(float x, float y, List<String> paragraphs)
    {
        return Snapshot->Shapes.emplace_back(Box(x, y, std::move(paragraphs)));
    }

    // The effect knows its shape by ShapeId alone, so it may name one that is not on the slide.
    // Paragraphs count from 1; -1 means the whole shape.
    void Animate(const PptShape& shape, PptTrigger trigger = PptTrigger::OnPageClick, int paragraph = -1)
    {
        const auto effect = Snapshot->TimeLine->MainSequence.emplace_back(std::make_shared<PptEffectInfo>());
        effect->ShapeId = shape.ShapeId;
        effect->Trigger = trigger;
        effect->TargetParagraph = paragraph;
    }

    void Enter(PptShape& shape, PptTrigger trigger = PptTrigger::OnPageClick, int paragraph = -1)
    {
        shape.HasEntryEffect = true;
        shape.HasTextEffect = paragraph > 0;
        Animate(shape, trigger, paragraph);
    }

    String GetText() const { return QlnSlide::CreateInitialScriptFromSlide(Snapshot, Setting).Replace("\n", "|"); }

    // A muted block stands in parentheses.
    String GetBlocks() const
    {
        List<String> texts;
        for (const auto& block : Slide->CreateScriptBlocks(Setting)) {
            EXPECT_EQ(block->Owner.lock(), Slide);
            EXPECT_EQ(block->NarratorName, Setting.Narrator);
            texts.Add(block->Mute ? "(" + block->Text + ")" : block->Text);
        }
        return String::Join(texts, "|");
    }

    // Animate reaches through TimeLine, so the JSON must bring one. Slide has to be declared
    // before Snapshot, which is initialised from it.
    std::shared_ptr<QlnSlide> Slide = AddSlide(R"({"TimeLine":{}})");
    std::shared_ptr<PptSlide> Snapshot = Slide->PptSlide;
    QlnImportSetting Setting;
    int LastId = 0;
};

}

TEST_F(InitialScript, ReadsAlongTheDirectionInWhichTheTextsSpread)
{
    Add(200, 10, {"right"});
    Add(100, 0, {"middle"});
    Add(0, 10, {"left\r", "one\vtwo"});
    Add(0, 5000, {});
    // The texts spread 200 across but 10 down, so x decides; the empty shape at 5000 does not
    // count.
    EXPECT_EQ(GetText(), "left|one|two|middle|right|");

    Add(0, 900, {"far below"});
    // Now y spreads 900 against 200 and decides. Left and right share y = 10, where the smaller x
    // goes first.
    EXPECT_EQ(GetText(), "middle|left|one|two|right|far below|");
}

TEST_F(InitialScript, ReadsGroupsInTheirOwnOrderAndTablesRowByRow)
{
    const auto group = Add(0, 0, {});
    group->IsGroupe = true;
    group->GroupeItems = {Box(90, 0, {"second"}), Box(0, 1, {"first"})};
    const auto table = Add(0, 100, {});
    table->HasTable = true;
    table->Table = std::make_shared<PptTable>();
    table->Table->Rows = {{Box(9, 9, {"a1"}), Box(0, 0, {"a2"})}, {Box(0, 0, {}), Box(0, 0, {"b2"})}};
    EXPECT_EQ(GetText(), "first|second|a1|a2|b2|");

    Enter(*table);
    Enter(*group);
    EXPECT_EQ(GetText(), "[クリック]|a1|a2|b2|[クリック]|first|second|");
    Setting.ReadTable = false;
    EXPECT_EQ(GetText(), "[クリック]|[クリック]|first|second|");
}

TEST_F(InitialScript, ReadsFootersAndDatesOnlyOnRequest)
{
    using enum PptPlaceholderType;
    // Each text is the number of its own type, so the result tells which types were read.
    for (const auto type : {Title, SlideNumber, Header, Footer, Date})
        Add(0, 0, {std::to_string(static_cast<int>(type))})->PlaceholderType = type;
    EXPECT_EQ(GetText(), "1|");
    Setting.ReadFooter = true;
    EXPECT_EQ(GetText(), "1|15|");
    Setting.ReadDate = true;
    EXPECT_EQ(GetText(), "1|15|16|");
}

TEST_F(InitialScript, ReadsEachTextWhenItAppears)
{
    const auto automatic = Add(0, 0, {"by itself"});
    const auto title = Add(0, 10, {"Intro"});
    const auto body = Add(0, 20, {"One\r", "Two"});
    Enter(*automatic, PptTrigger::AfterPrevious);
    Enter(*body, PptTrigger::OnPageClick, 1);
    Enter(*body, PptTrigger::OnPageClick, 2);
    Enter(*Add(0, 15, {"above"}), PptTrigger::WithPrevious);
    Animate(*title);
    Enter(*Add(0, 0, {}));
    Animate(*Box(0, 0, {"not on the slide"}));
    // The title has no entry effect and is there from the start. "above" enters together with
    // "Two" and precedes it by position, 15 before 20. The last three clicks bring no text: an
    // effect on the visible title, an empty shape and an unknown ShapeId.
    EXPECT_EQ(GetText(), "Intro|by itself|[クリック]|One|[クリック]|above|Two|[クリック]||[クリック]||[クリック]|");

    Enter(*body, PptTrigger::OnPageClick, 3);
    EXPECT_THROW(GetText(), OutOfRangeException);
}

TEST_F(InitialScript, BlocksJoinTextsNotesAndMissingClicksBetweenTheMargins)
{
    Settings.SetDefaultSlideStartMaring(0.5f);
    Setting.Narrator = "Mei";
    EXPECT_EQ(GetBlocks(), "[0.5秒]||[1.0秒]");

    for (const char* text : {"A", "B"})
        Enter(*Add(0, 0, {text}));
    Setting.MuteIntialScript = Setting.ReadNote = true;
    EXPECT_EQ(GetBlocks(), "[0.5秒]|([クリック])|(A)|([クリック])|(B)||[1.0秒]");

    Snapshot->NoteText = "Hello\r click \r\rnext";
    Setting.ClickTexts = "click;; next";
    Setting.ReadIntialScript = false;
    Setting.MuteNote = true;
    // " click " matches despite its spaces, but the entry " next" does not match "next", nor the
    // empty entry the empty paragraph. The note thus has one click for two animated ones, and the
    // missing one is added unmuted at the end.
    EXPECT_EQ(GetBlocks(), "[0.5秒]|(Hello)|([クリック])|()|(next)|[クリック]|[1.0秒]");

    Setting.ReadNote = false;
    EXPECT_EQ(GetBlocks(), "[0.5秒]|[1.0秒]");
    EXPECT_THAT(Slide->Scripts, IsEmpty());

    Slide->PptSlide.reset();
    Setting.ReadIntialScript = Setting.ReadNote = true;
    EXPECT_EQ(GetBlocks(), "[0.5秒]|()|()|[1.0秒]");
}

}

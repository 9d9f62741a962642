/*
 * Checks what the presentation reader makes of a deck, mostly as the JSON-like Value that
 * readSlides gives. The small functions at the top build pieces of slide XML, which tests put into
 * a TestSlide as extra shapes or elements; write() and readSlides() then take the deck to a file
 * and back. Tests of odd or damaged packages change the parts between MakeDeckParts and WriteParts
 * instead. The last ones read a sample deck with flipped bytes, real decks with a table of known
 * facts, and the output of the DeckTree program.
 */
#include "Tests/Ostrel/Presentation/DeckTest.h"
#include "ZorlinCore/Threads/Process.h"

#include <random>

using namespace testing;
using namespace Testing;
using Zorlin::String;

namespace {

const std::string FirstSlide = "ppt/slides/slide1.xml";
const std::string FirstSlideLinks = "ppt/slides/_rels/slide1.xml.rels";

// Takes points and writes EMUs, of which a point has 12,700, so that tests can use the same
// numbers as the Bounds they expect. The element names can be changed to chOff and chExt, which
// give a group the coordinates its children use.
std::string box(int x, int y, int width, int height, const char* offset = "off", const char* extent = "ext")
{
    constexpr int emus = 12700;
    return fmt::format(R"(<a:{} x="{}" y="{}"/><a:{} cx="{}" cy="{}"/>)", offset, x * emus, y * emus, extent,
        width * emus, height * emus);
}

// The name is "Title 1" whatever the role, so a reader that went by the name and not by the
// placeholder element would give a wrong type.
std::string shape(int id, const std::string& role = {}, const std::string& content = {})
{
    return fmt::format(R"(<p:sp><p:nvSpPr><p:cNvPr id="{}" name="Title 1"/><p:nvPr>{}</p:nvPr></p:nvSpPr>{}</p:sp>)",
        id, role, content);
}

// The attributes go on the transform, where a flip is stated; the transform itself needs both the
// group's own box and that of its children.
std::string group(int id, const std::string& attributes, const std::string& transform, const std::string& items)
{
    return fmt::format(
        R"(<p:grpSp><p:nvGrpSpPr><p:cNvPr id="{}"/></p:nvGrpSpPr><p:grpSpPr><a:xfrm {}>{}</a:xfrm></p:grpSpPr>{}</p:grpSp>)",
        id, attributes, transform, items);
}

void replace(std::string& text, const std::string& from, const std::string& to)
{
    // Without this check, a change in the generated XML would turn the replacement into nothing
    // and the test would go on with an undamaged deck. A failure here leaves only this function,
    // not the test that called it.
    ASSERT_THAT(text, HasSubstr(from));
    text = String(text).Replace(from, to);
}

class Reading : public DeckTest {
protected:
    Value readSlide(const TestSlide& slide) const { return readSlides(write({slide}))[0]; }
};

// Names hang on the slide id, not on position or content: slide 256 keeps its name after it moves
// to the front and gets a title. When an id occurs twice, the first slide with it keeps the name
// and the second gets one that is not used yet.
TEST_F(Reading, NamesFollowTheSlidesAndStayUnique)
{
    const Value before = pick(readSlides(write({{.id = 300}, {.id = 256}})), "Name");
    const Value after = readSlides(write({{.id = 256, .title = "edited"}, {.id = 300, .isHidden = true}, {.id = 300}}));
    EXPECT_EQ(after[0]["Name"], before[1]);
    EXPECT_EQ(after[1]["Name"], before[0]);
    EXPECT_THAT(before.AsArray(), Not(Contains(after[2]["Name"])));
    EXPECT_EQ(pick(after, "SlideNumber"), json("[1, 2, 3]"));
    EXPECT_EQ(pick(after, "Hidden"), json("[false, true, false]"));
}

TEST_F(Reading, TextKeepsParagraphsBreaksFieldsAndSpaces)
{
    // The notes hold a line break written as character references, which must become a break
    // inside the paragraph and not a new paragraph. The shape has a run of a single space, which
    // has to survive, and white space between elements, which must not become text.
    const Value slide = readSlide({
        .notes = {"一", "", "三&#13;&#10;四"},
        .moreShapes = shape(5, "", R"(<p:txBody><a:p><a:r><a:t>a&amp;</a:t></a:r><a:r><a:t> </a:t></a:r><a:br/>
            <a:fld><a:t>7</a:t></a:fld></a:p><a:p/><a:p><a:r><a:t>b</a:t></a:r></a:p></p:txBody>)")
            + shape(6, "", "<p:txBody><a:p/><a:p/></p:txBody>"),
    });
    // A paragraph ends in \r except for the last, and a break is \v. A shape whose paragraphs are
    // all empty has an empty text frame.
    EXPECT_EQ(pick(slide["Shapes"], "TextFrame"), json(R"([{"Paragraphs": ["a& \u000b7\r", "\r", "b"]}, {}])"));
    EXPECT_EQ(slide["NoteText"].AsString(), "一\r\r三\v四");
}

TEST_F(Reading, PlaceholdersHaveTheirTypeAndInheritedBounds)
{
    std::string shapes;
    // The ids start at 10 to keep clear of those of the title and body.
    for (int id = 10; const char* type : {"ctrTitle", "sldNum", "hdr", "ftr", "dt"})
        shapes += shape(id++, fmt::format(R"(<p:ph type="{}"/>)", type));
    const Value slide = readSlide({.title = "t", .body = {"b"}, .moreShapes = shapes + shape(20)});
    // The body made by MakeDeckParts and the plain shape at the end both give -128; a centred
    // title counts as a title.
    EXPECT_EQ(pick(slide["Shapes"], "PlaceholderType"), json("[1, -128, 1, 13, 14, 15, 16, -128]"));
    EXPECT_EQ(slide["Shapes"][0]["Bounds"], json("[60.0, 30.0, 840.0, 90.0]"));
    EXPECT_EQ(slide["Shapes"][1]["Bounds"], json("[60.0, 150.0, 840.0, 340.0]"));
}

TEST_F(Reading, BoundsAreMappedThroughNestedGroups)
{
    // The outer group maps 100 x 100 to 200 x 300, so it scales by 2 across and 3 down. The inner
    // group moves its children by -10 and mirrors them in a width of 50: the item at (10, 10), 10
    // wide, goes to x = 0 and then to 50 - 0 - 10 = 40. The outer group takes that to 100 + 2 * 40
    // = 180 and 200 + 3 * 0 = 200, with a size of 20 x 60.
    const std::string item = shape(7, "", "<p:spPr><a:xfrm>" + box(10, 10, 10, 20) + "</a:xfrm></p:spPr>");
    const std::string mirrored
        = group(6, R"(flipH="1")", box(0, 0, 50, 50) + box(10, 10, 50, 50, "chOff", "chExt"), item);
    const Value slide = readSlide(
        {.moreShapes = group(5, "", box(100, 200, 200, 300) + box(0, 0, 100, 100, "chOff", "chExt"), mirrored)});
    const Value& inner = slide["Shapes"][0]["GroupeItems"][0];
    EXPECT_FALSE(inner.HasMember("TextFrame"));
    EXPECT_EQ(inner["Bounds"], json("[100.0, 200.0, 100.0, 150.0]"));
    EXPECT_EQ(inner["GroupeItems"][0]["Bounds"], json("[180.0, 200.0, 20.0, 60.0]"));
}

TEST_F(Reading, TableCellsAreShapesWithIdsOfTheirOwn)
{
    // The frame has id 2, as the title does, so one of the two must get another. The columns are
    // 100 and 200 points wide, and the first cell spans both.
    const std::string table = R"(<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id="2"/></p:nvGraphicFramePr><p:xfrm>)"
        + box(10, 20, 300, 10) + R"(</p:xfrm><a:graphic><a:graphicData><a:tbl>
        <a:tblGrid><a:gridCol w="1270000"/><a:gridCol w="2540000"/></a:tblGrid>
        <a:tr h="127000"><a:tc gridSpan="2"><a:txBody><a:p><a:r><a:t>shown</a:t></a:r></a:p></a:txBody></a:tc>
          <a:tc hMerge="1"><a:txBody><a:p><a:r><a:t>covered</a:t></a:r></a:p></a:txBody></a:tc></a:tr>
        </a:tbl></a:graphicData></a:graphic></p:graphicFrame>)";
    const Value shapes = readSlide({.title = "its id is taken", .moreShapes = table + shape(4)})["Shapes"];
    const Value& cells = shapes[1]["Table"]["Rows"][0];
    EXPECT_EQ(shapes[1]["Table"]["ColumnCount"], Value(2));
    // The cell covered by the merge stays in the row, without its text and with the place of its
    // own column, so that cells can still be counted by column.
    EXPECT_EQ(pick(cells, "TextFrame"), json(R"([{"Paragraphs": ["shown"]}, {}])"));
    EXPECT_EQ(pick(cells, "Bounds"), json("[[10.0, 20.0, 300.0, 10.0], [110.0, 20.0, 200.0, 10.0]]"));

    // Title, table, last shape and both cells need five different ids, while 2 and 4 from the
    // slide stay in use.
    std::set<std::int64_t> ids;
    for (const Value* each : {&shapes[0], &shapes[1], &shapes[2], &cells[0], &cells[1]})
        ids.insert(each->GetInt("ShapeId", 0));
    EXPECT_THAT(ids, AllOf(SizeIs(5), IsSupersetOf({2, 4})));
}

TEST_F(Reading, EffectsHaveTriggersTimesAndParagraphs)
{
    // Paragraph 0 makes the effect one on the whole shape, which is read as -1.
    std::string emphasis = MakeEffect("withEffect", 2, 0, 1500);
    // Repeat counts are in thousandths, as times are: 3000 is read as 3, and the delay of 250 as
    // 0.25 seconds.
    replace(emphasis, R"(presetClass="entr")", R"(presetClass="emph" repeatCount="3000")");
    replace(emphasis, R"(delay="0")", R"(delay="250")");
    // The body has only two paragraphs, so an effect on the ninth has no target paragraph, but it
    // stays in the sequence with its click.
    const std::string deletedParagraph = MakeEffect("clickEffect", 3, 9);
    const Value slide = readSlide({.title = "t",
        .body = {"a", "b"},
        .moreElements
        = MakeTiming({MakeEffect("afterEffect", 3, 1), MakeEffect("clickEffect", 3, 2) + emphasis, deletedParagraph})});

    const Value& effects = slide["TimeLine"]["MainSequence"];
    // After is 3, click is 1 and with is 2.
    EXPECT_EQ(pick(effects, "Trigger"), json("[3, 1, 2, 1]"));
    EXPECT_EQ(pick(effects, "TargetParagraph"), json("[1, 2, -1, -1]"));
    // Of the effects on paragraphs, the one on the first does not count as a text effect, while
    // the one on the second does.
    EXPECT_EQ(pick(effects, "IsTextEffect"), json("[false, true, false, false]"));
    EXPECT_EQ(
        effects[2], json(R"({"ShapeId": 2, "Trigger": 2, "Duration": 1.5, "TriggerDelayTime": 0.25, "RepeatCount": 3,
        "RepeatDuration": 0.0, "TargetParagraph": -1, "IsTextEffect": false})"));
    // The title has only the emphasis, which does not bring it in, and so has no entry effect.
    EXPECT_EQ(pick(slide["Shapes"], "HasEntryEffect"), json("[false, true]"));
    EXPECT_EQ(pick(slide["Shapes"], "HasTextEffect"), json("[false, true]"));
}

TEST_F(Reading, OnlyAVisibleTransitionHasAnEntryEffect)
{
    // The second slide's transition holds only a sound and an advance time. It shows nothing, so
    // it has no duration in spite of its slow speed, but its advance settings still count.
    const Value transitions
        = pick(readSlides(write({
                   {},
                   {.moreElements = R"(<p:transition spd="slow" advClick="0" advTm="2500"><p:sndAc/></p:transition>)"},
                   {.moreElements = R"(<p:transition spd="slow"><p:wheel/></p:transition>)"},
                   {.transitionSeconds = 1.25},
               })),
            "Transision");
    EXPECT_THAT(
        pick(transitions, "EntryEffect").AsArray(), ElementsAre(Value(0), Value(0), Ne(Value(0)), Ne(Value(0))));
    EXPECT_EQ(pick(transitions, "Duration"), json("[0.0, 0.0, 1.0, 1.25]"));
    EXPECT_EQ(pick(transitions, "AdvanceOnTime"), json("[false, true, false, false]"));
    EXPECT_EQ(pick(transitions, "AdvanceOnClick"), json("[true, false, true, true]"));
    EXPECT_EQ(transitions[1]["AdvanceTime"], Value(2.5));
}

TEST_F(Reading, PrefixesAndTheSpellingOfTargetsDoNotMatter)
{
    DeckParts parts = MakeDeckParts({{.title = "t", .body = {"a"}, .buildsBody = true, .notes = {"n"}}});
    const Value usual = readSlides(WriteParts(folder / "usual.pptx", parts));
    // Makes the presentation namespace the default one, so that the elements lose their prefix but
    // keep their meaning.
    replace(parts[FirstSlide], "<p:", "<");
    replace(parts[FirstSlide], "</p:", "</");
    replace(parts[FirstSlide], "xmlns:p=", "xmlns=");
    // The same part, given as an absolute path with other capitals and a dot segment.
    replace(parts[FirstSlideLinks], "../slideLayouts", "/PPT/./slideLayouts");
    EXPECT_EQ(readSlides(WriteParts(folder / "unusual.pptx", parts)), usual);
}

TEST_F(Reading, DamagedPackagesAreRefusedWithTheReason)
{
    // Each case pairs a piece of the expected message with the damage that causes it. The damage
    // is kept to one thing, so that no other check refuses the deck first: for instance, the 65
    // MiB of blanks after the root element are still well-formed XML, and only their size is
    // wrong.
    const std::pair<const char*, std::function<void(DeckParts&)>> cases[] = {
        {"no main part", [](DeckParts& parts) { parts.erase("_rels/.rels"); }},
        {"\"presentation\" element", [](DeckParts& parts) { parts["ppt/presentation.xml"] = "<w:document/>"; }},
        {"slide1.xml is missing", [](DeckParts& parts) { parts.erase(FirstSlide); }},
        {"\"rId9\"", [](DeckParts& parts) { replace(parts["ppt/presentation.xml"], "rId2", "rId9"); }},
        {"listed twice", [](DeckParts& parts) { replace(parts["ppt/presentation.xml"], "rId3", "rId2"); }},
        {"not well-formed", [](DeckParts& parts) { parts[FirstSlide].resize(300); }},
        {"\"sldLayout\" element",
            [](DeckParts& parts) { replace(parts[FirstSlideLinks], "../slideLayouts/slideLayout1", "slide1"); }},
        {"too large", [](DeckParts& parts) { parts[FirstSlide].append(65 << 20, ' '); }},
        {"nested too deeply",
            [](DeckParts& parts) {
                // A hundred thousand open groups would exhaust the stack of a reader that calls
                // itself for each level.
                const auto repeat = [](const char* tag) { return String::Join(std::vector(100'000, tag), ""); };
                replace(parts[FirstSlide], "<p:grpSpPr/>", repeat("<p:grpSp>") + repeat("</p:grpSp>"));
            }},
    };
    for (const auto& [reason, damage] : cases) {
        // Fresh parts for each case, so that damage does not add up. There are two slides because
        // "listed twice" gives the second the relationship id of the first.
        DeckParts parts = MakeDeckParts({{}, {}});
        damage(parts);
        const std::string file = WriteParts(folder / "damaged.pptx", parts);
        EXPECT_THAT([&] { open(file); }, ThrowsMessage<Zorlin::InvalidFormatException>(HasSubstr(reason)));
    }
    EXPECT_THROW(open(folder.Write("text.pptx", "hello")), Zorlin::InvalidFormatException);
    EXPECT_THROW(open(folder.Write("empty.pptx", "")), Zorlin::InvalidFormatException);
    // A file that is not there is an I/O error and not a format error, so callers can tell the two
    // apart.
    EXPECT_THROW(open(folder / "missing.pptx"), Zorlin::IOException);
}

// What all XML parts may take together leaves the sounds aside: nine of 60 MiB are all found.
TEST_F(Reading, EverySoundOfADeckIsFoundThoughTogetherTheyTakeMoreThanItsText)
{
    constexpr int SoundCount = 9;
    // Building the deck in a lambda frees the parts, about 540 MiB, before the file is opened.
    const std::string file = [&] {
        DeckParts parts = MakeDeckParts(std::vector<TestSlide>(SoundCount, {.transitionSound = "a"}));
        for (auto& [name, bytes] : parts) {
            if (name.ends_with(".wav"))
                bytes.assign(60 << 20, 'a');
        }
        return WriteParts(folder / "sounds.pptx", parts);
    }();
    // The sounds have equal bytes, yet each slide's own is counted.
    EXPECT_EQ(open(file)->GetSoundsOfItsOwn().Count(), SoundCount);
}

TEST_F(Reading, ADamagedByteIsRefusedOrLosesNoSlide)
{
    const std::string bytes = ReadFile(GetSampleDeckPath());
    const Value names = pick(readSlides(GetSampleDeckPath()), "Name");
    std::mt19937 random(7);
    int refused = 0;
    for (int round = 0; round < 200; ++round) {
        std::string damaged = bytes;
        // XOR with a value from 1 to 255 changes at least one bit, so no round reads an undamaged
        // deck.
        damaged[random() % damaged.size()] ^= static_cast<char>(1 + random() % 255);
        try {
            EXPECT_EQ(pick(readSlides(folder.Write("damaged.pptx", damaged)), "Name"), names);
        } catch (const Zorlin::InvalidFormatException&) {
            // Only a format error counts as a refusal; another exception fails the test, and so
            // does a deck that opens with other slide names.
            ++refused;
        }
    }
    // Guards against a test that proves nothing because hardly any damage is noticed.
    EXPECT_GT(refused, 50);
}

TEST_F(Reading, RealDecksAgreeWithTheirFacts)
{
    SKIP_WITHOUT_TEST_DATA();
    const auto rows = String(ReadFile(GetTestDataPath("decks/facts.tsv"))).Trim().Split("\n");
    // The first row holds the headings. With no row after it, the loop would check nothing and
    // still pass.
    ASSERT_GT(rows.size(), 1u);
    for (const String& row : std::span(rows).subspan(1)) {
        const String deck = row.Split("\t").front();
        const Value slides = readSlides(GetTestDataPath("decks/" + deck));
        // Hidden slides are listed by number and clicks as number:count, so "3:2" means two clicks
        // on slide 3. An empty list is written as "-".
        std::vector<std::string> hidden, clicks;
        int withNotes = 0;
        for (const Value& slide : slides.AsArray()) {
            const auto number = slide["SlideNumber"].ToInt64();
            if (slide["Hidden"].ToBool())
                hidden.push_back(std::to_string(number));
            if (countClicks(slide) > 0)
                clicks.push_back(fmt::format("{}:{}", number, countClicks(slide)));
            withNotes += !slide["NoteText"].AsString().IsEmpty();
        }
        const auto list = [](const auto& items) { return items.empty() ? String("-") : String::Join(items, " "); };
        // The row is built again from what was read and compared as a whole, so the order of the
        // columns must match the table.
        EXPECT_EQ(
            String::Format("{}\t{}\t{}\t{}\t{}", deck, slides.Size(), list(hidden), list(clicks), withNotes), row);
    }
    EXPECT_TRUE(readSlides(GetTestDataPath("decks/EmbeddedAudio.pptx"))[0]["Shapes"][0]["IsAudio"].ToBool());
    EXPECT_TRUE(readSlides(GetTestDataPath("decks/EmbeddedVideo.pptx"))[0]["Shapes"][0]["IsVideo"].ToBool());
}

TEST_F(Reading, DeckTreePrintsTheTreeOrFails)
{
    // Runs the built program itself, since its exit code and printed JSON are what is tested.
    const auto run = [](const std::string& file) {
        return Zorlin::Process::Run({.arguments = {GetBuiltPath("DeckTree"), file}});
    };
    const auto printed = run(GetSampleDeckPath());
    EXPECT_EQ(printed.exitCode, 0);
    const Value tree = Value::ParseJson(printed.output);
    EXPECT_EQ(tree["SlideWidth"], Value(960.0));
    EXPECT_EQ(pick(tree["Slides"], "Hidden"), json("[false, false, false, true, false]"));
    EXPECT_EQ(run(folder.Write("text.pptx", "hello")).exitCode, 1);
}

}

/*
 * Checks the project file: what SerializeProject writes, what DeserializeProject restores,
 * corrects or refuses, and which files are read at all. The fixture builds one project with many
 * values other than the defaults. Typical tests serialise it, change the document at chosen
 * objects and read it back, often by way of its JSON text, as a number may have another form there
 * than in memory. A document is a flat table of numbered objects that refer to each other by
 * number, so helpers look an object up by its type or member before they change it.
 */
#include "QuillonLib/Model/PptObjects/PptPresensation.h"
#include "QuillonLib/Model/QlnDocument.h"
#include "Tests/QuillonLib/Model/ModelTest.h"
#include "Tests/Support/Basics/ExpectFailure.h"
#include "Tests/Support/Basics/HugeFiles.h"
#include "Tests/Support/Basics/TemporaryFolder.h"
#include "ZorlinCore/Serialization/ObjectGraphWriter.h"
#include "ZorlinCore/Threads/Process.h"

#include <cfloat>
#include <filesystem>
#include <functional>
#include <random>

namespace Quillon {

namespace {

// Every member differs from its default.
constexpr StringRef FullSnapshot = R"({"Name":"Slide 1","SlideNumber":1,"Hidden":true,"NoteText":"note\r",
    "Transision":{"AdvanceOnClick":true,"AdvanceOnTime":true,"AdvanceTime":2.0,"Duration":0.3,"EntryEffect":3},
    "TimeLine":{"MainSequence":[{"ShapeId":4,"Trigger":1,"Duration":1e39,"TriggerDelayTime":0.5,"RepeatDuration":1.0,
        "RepeatCount":2,"TargetParagraph":1,"IsTextEffect":true}]},
    "Shapes":[{"Name":"Group","ShapeId":4,"Bounds":[1.0,2.0,3.0,4.0],"IsGroupe":true,"GroupeItems":[{"ShapeId":5}],
        "HasTable":true,"Table":{"RowCount":1,"ColumnCount":2,"Rows":[[{"ShapeId":6},{"ShapeId":7}],[]]},
        "TextFrame":{"Paragraphs":["一\r","二"]},"AnimationEntryEffectType":9,"PlaceholderType":-128,
        "HasEntryEffect":true,"HasTextEffect":true,"IsAudio":true,"IsVideo":true}]})";

// Compared as a whole after a round trip, so it must name each member that the setting writes, and
// no other.
constexpr StringRef FullImportSetting = R"({"Narrator":"A","FirstNarrator":"B","ReadIntialScript":false,
    "MuteIntialScript":true,"ReadNote":true,"MuteNote":true,"ClickReplenishment":false,"ClickTexts":"x;y",
    "SkipPreviewVideo":true,"ReadFooter":true,"ReadDate":true,"ReadTable":false})";

// Whether every member and element of `part` is also in `whole`.
bool contains(const Value& whole, const Value& part)
{
    if (part.IsObject())
        return std::ranges::all_of(
            part.AsObject(), [&](auto& member) { return contains(whole[member.first], member.second); });
    // Arrays must agree in length and order. Extra content is tolerated in objects alone, at any
    // depth.
    if (part.IsArray())
        return std::ranges::equal(whole.AsArray(), part.AsArray(), contains);
    return whole == part;
}

// Lists the value itself and then all that it contains. The pointers lead into the document, so a
// caller that replaces one value must collect them again before the next change.
void collectValues(Value& value, List<Value*>& values)
{
    values.Add(&value);
    if (value.IsArray() || value.IsObject()) {
        for (const auto [key, child] : value)
            collectValues(*child, values);
    }
}

struct Document : ModelTest {
    Document()
    {
        Project->ProjectInfo->AppName = "Sprevik";
        Project->ProjectInfo->Version = 10002110;
        Project->ImportSetting = QlnImportSetting::FromValue(Value::ParseJson(FullImportSetting), Receiver);
        Project->PptFile = std::make_shared<PathInfo>("/資料/Deck.pptx");
        // Above 2^53 and odd, so it would not survive being stored as a double.
        Project->PptSlideLastWriteTime = 134'100'000'000'000'001;
        Project->TokenEdit = QlnTokenEditMode::None;

        const auto slide = AddSlide(FullSnapshot, "雨\n[クリック]");
        slide->SetCaret({1, 1});
        slide->SetBgmMode(QlnBgmMode::Start);
        slide->SE->SetAudioItem("%SE_LIB%/bell.wav");
        // Set as a bare number, to see that the file keeps the number itself.
        slide->SE->SetWaitType(static_cast<QlnWaitType>(2));
        // Gives the block its tokens, which the change of intonation further down then edits. The
        // order matters.
        Predict(*slide->Scripts[0], "雨:アメ");
        slide->Scripts[0]->SetEmotionParam("sad", 12.5f);
        slide->Scripts[0]->SetSyllableIntonation(0, 1, 0.1f);
        // Makes the second slide current, so that a reader which just falls back to the first one
        // is noticed.
        Project->SetCurrentSlide(AddSlide(R"({"SlideNumber":2})"));
    }

    // Puts the same reference under that member name in every object that has it, whatever the
    // object's type.
    static void SetEverywhere(Value& document, StringRef member, const Value& reference)
    {
        // An object that holds a plain value or a list may have no "m", which is why that is asked
        // first.
        for (auto& [number, entry] : document["objects"].AsObject()) {
            if (entry.HasMember("m") && entry["m"].HasMember(member))
                entry["m"][member] = reference;
        }
    }

    // Does with a project what opening it in the editor does.
    static void Use(const std::shared_ptr<QlnProject>& project)
    {
        // The results are dropped: what counts is that a damaged project which was accepted gets
        // through each of these steps without an unexpected exception.
        for (const auto& slide : project->Slides) {
            slide->UpdateTimestamps();
            slide->GetActiveScripts();
            slide->CreateScriptBlocks(*project->ImportSetting);
            for (const auto& script : slide->Scripts)
                script->CreateTtsRequest();
        }
        SerializeProject(project);
    }
};

}

// Shows the format that the later tests alter. "obj" is the number of the root, and "t" is an
// index into "types". "m" maps member names to object numbers, and "v" is a plain value. Here
// object 1 has type 0, a PathInfo, and its members lead to the strings 2 and 3.
TEST_F(Document, APathIsWrittenAsThreeObjects)
{
    const auto path = std::make_shared<PathInfo>("A");
    path->Relative = "R";
    EXPECT_EQ(Serialization::ObjectGraphWriter::Serialize(path).ToJsonString(),
        R"({"obj":1,"objects":{"1":{"m":{"Absolute":2,"Relative":3},"t":0},"2":{"t":1,"v":"A"},"3":{"t":1,"v":"R"}},)"
        R"("types":["PathInfo","String"]})");
}

TEST_F(Document, AProjectSurvivesItsFileByteForByte)
{
    // Text is compared with text, so the numbering and the order of the objects must come out the
    // same too, not just the values.
    const String text = SerializeProject(Project).ToJsonString();
    auto read = DeserializeProject(Value::ParseJson(text), Receiver);
    EXPECT_EQ(SerializeProject(read).ToJsonString(), text);

    const QlnSlide& slide = *read->Slides[0];
    EXPECT_TRUE(contains(slide.PptSlide->ToValue(), Value::ParseJson(FullSnapshot)));
    EXPECT_EQ(read->ImportSetting->ToValue(), Value::ParseJson(FullImportSetting));
    EXPECT_EQ(slide.Scripts[0]->EditTokenList, Project->Slides[0]->Scripts[0]->EditTokenList);
    // Must be the very object of the list and not an equal copy, since both places refer to one
    // number.
    EXPECT_EQ(read->CurrentSlide, read->Slides[1]);

    // Drops what was announced so far, so that the one event left comes from SetVolume. It shows
    // that an effect which was read is connected to the receiver.
    TakeEvents();
    slide.Scripts[1]->SE->SetVolume(0);
    EXPECT_EQ(TakeEvents(), "SeVolumeChanged");
    // Owners are held weakly. If an effect and its owner kept each other alive, this one would
    // outlive the project.
    const std::weak_ptr effect = slide.Scripts[1]->SE;
    read.reset();
    EXPECT_TRUE(effect.expired());
}

TEST_F(Document, MembersKeepTheirStoredNamesAndOrder)
{
    const Value document = SerializeProject(Project);
    // Takes the first object of the type and sorts its members by the number of the object that
    // they lead to. Numbers are given out while writing, so this shows the order in which the
    // members were written.
    const auto membersOf = [&](StringRef type) {
        std::map<std::int64_t, String> byNumber;
        for (const auto& [number, entry] : document["objects"].AsObject()) {
            // Once one object has filled the map, the rest of that type are skipped, as their
            // numbers would mix with these.
            if (!byNumber.empty() || document["types"][entry["t"].ToInt64()] != type)
                continue;
            for (const auto& [name, reference] : entry["m"].AsObject())
                byNumber[reference.ToInt64()] = name;
        }
        String names;
        for (const auto& [number, name] : byNumber)
            names += name + " ";
        return names.Trim();
    };
    // These names and their order belong to the file format, with spellings such as
    // "PptTransision" below. A rename in the code must not change them.
    EXPECT_EQ(membersOf("QlnProject"),
        "ProjectInfo ImportSetting PptFile PptSlideLastWriteTime EditVideoPptSlideTime ProjectName Slides CurrentSlide "
        "PreviewPanelLevel SlideWidth SlideHeight LastCaptureFileName LastEmbExportFileName ProjectGUID BgmVolume "
        "SeVolume VoiceVolume TokenEdit BlankWaitTime PptSlideFileDigest PlaysSoundsOfItsOwn");
    EXPECT_EQ(membersOf("QlnSlide"), "Owner SE PptSlide Scripts CursorX CursorLine BgmItem BgmMode BgmVolume BgmDelay");
    EXPECT_EQ(membersOf("QlnScript"), "Owner Text Mute NarratorName GeneralParams EmotionParams EditTokenList SE");
    EXPECT_EQ(membersOf("QlnScriptSE"), "Owner AudioItem WaitType Volume");
    EXPECT_THAT(document["types"].AsArray(), IsSupersetOf({"TokenInfoList", "List<List<PptShape>>", "PptTransision"}));
}

TEST_F(Document, WhatTheModelReliesOnIsRestored)
{
    // Each round sets one kind of link to null throughout the document. Reading must put back what
    // the rest of the model expects to find: an effect, a setting, or the way to the owner.
    for (const char* member : {"SE", "ImportSetting", "Owner"}) {
        Value document = SerializeProject(Project);
        SetEverywhere(document, member, nullptr);
        const auto read = DeserializeProject(document, Receiver);
        const auto slide = read->Slides[0];
        EXPECT_TRUE(read->ImportSetting);
        EXPECT_EQ(slide->Owner.lock(), read);
        EXPECT_EQ(slide->SE->Owner.lock(), slide);
        // An effect made anew on reading needs the receiver as well, or its changes would go
        // unheard.
        EXPECT_EQ(slide->SE->GetNotifyReceiver(), Receiver);
        EXPECT_EQ(slide->Scripts[0]->Owner.lock(), slide);
        EXPECT_EQ(slide->Scripts[0]->SE->Owner.lock(), slide->Scripts[0]);
    }
}

TEST_F(Document, StrayBytesOfAFileOrADeckLeaveTheirLineEditable)
{
    const auto slide = Project->Slides[0];
    // The second is half of a surrogate pair, as some programs write it into a deck.
    for (const auto& [stray, mended] : {std::pair("雨\xFFだ", "雨�だ"), std::pair("\xED\xA0\xBD!", "���!")}) {
        // The same bytes go into the script and the note. One comes back through the file, the
        // other through the blocks made from the deck.
        slide->Scripts[0]->Text = slide->PptSlide->NoteText = stray;
        const String file = SerializeProject(Project).ToJsonString();
        const auto read = DeserializeProject(Value::ParseJson(file), Receiver)->Slides[0];
        // Each byte that fits no character becomes one replacement character: "\xFF" gives one,
        // and the three bytes of the half pair give three.
        EXPECT_EQ(read->Scripts[0]->Text, mended);
        EXPECT_EQ(slide->CreateScriptBlocks(*Project->ImportSetting)[1]->Text, mended);
    }
}

TEST_F(Document, AFileCannotChooseAFolderOutsideTheProjectData)
{
    // Gives back the name that the project has after a round trip, whether it was kept or
    // replaced.
    const auto reopenWith = [&](const String& guid) {
        Project->ProjectGUID = guid;
        return DeserializeProject(SerializeProject(Project), Receiver)->ProjectGUID;
    };
    // A refused name is replaced by a new one of 36 characters. The text with a 0 in it is given
    // its length of 4, as it would otherwise end after the two dots.
    for (const String& guid : List<String>{"", ".", "..", "../x", "/etc", "a\\b", String("..\0x", 4), String(300, 'a')})
        EXPECT_THAT(reopenWith(guid), SizeIs(36)) << guid;
    // A plain name is kept, even with a blank in it and although it is no GUID.
    EXPECT_EQ(reopenWith("My project"), "My project");
}

TEST_F(Document, CopiedBlocksCarryNothingOfTheirProject)
{
    // The first 3 bytes are the whole of "雨".
    const auto block = Project->Slides[0]->Scripts[0]->CreateSubScript(0, 3);
    const Value document = SerializeScripts({block, QlnScript::Create(Receiver)});
    // A block knows its owner. If that link were followed in writing, the copy would bring the
    // slide and the whole project with it.
    EXPECT_THAT(document["types"].AsArray(), AllOf(Contains("List<QlnScript>"), Not(Contains("QlnProject"))));

    const QlnScriptList pasted = DeserializeScripts(document, Receiver);
    ASSERT_EQ(pasted.size(), 2u);
    EXPECT_EQ(pasted[0]->ToValue(), block->ToValue());
    // Blocks on the clipboard have the same format as a project, so reading must look at what the
    // root is.
    EXPECT_THROW(DeserializeProject(document, Receiver), InvalidOperationException);
}

TEST_F(Document, DamageGivesAnErrorOrAUsableProject)
{
    const Value original = SerializeProject(Project);
    const String text = original.ToJsonString();
    // Cuts the text after 0, 97, 194 and so on bytes. Steps of 97 keep the number of rounds down
    // while the cuts still fall in varied places.
    for (std::size_t length = 0; length < text.size(); length += 97)
        EXPECT_THROW(DeserializeProject(Value::ParseJson(text.substr(0, length)), Receiver), InvalidFormatException);

    // Keeps the messages of thousands of damaged files out of the output. The mask is put back
    // after the loop.
    Logger::SetOutputMask(0);
    // A receiver of its own, so that its use count shows exactly what the projects of this test
    // still hold.
    const auto receiver = std::make_shared<NotifyReceiver>();
    receiver->Disconnect();
    const Value strays[] = {nullptr, true, -1, 1e39, "", Value::CreateArray({1}), Value(), INT64_MAX, INT64_MIN};
    // The fixed seed gives the same damage in each run, so a failure can be repeated.
    std::mt19937 random(1);
    int refused = 0, usable = 0;
    for (int round = 0; round < 5000; ++round) {
        Value document = original;
        for (unsigned changes = 1 + random() % 3; changes > 0; --changes) {
            // Collected anew for each change, since the one before may have removed values that
            // the old pointers led to.
            List<Value*> values;
            // Half of the changes put in a value of a strange kind or size. The other half put in
            // a small number, which often names an existing object of the wrong type.
            collectValues(document, values);
            *values[random() % values.size()]
                = random() % 2 ? strays[random() % std::size(strays)] : Value(random() % original["objects"].Size());
        }
        // Just the program's own exceptions count as a refusal. Another one leaves the loop and
        // fails the test.
        try {
            if (const auto project = DeserializeProject(document, receiver))
                Use(project);
            ++usable;
        } catch (const IMessageFormattable&) {
            ++refused;
        }
        // The project is gone by now. A count above 1 means that objects which hold the receiver
        // still keep each other alive.
        ASSERT_EQ(receiver.use_count(), 1) << "objects leaked: " << document;
    }
    Logger::SetOutputMask(Logger::DefaultOutputMask);
    // If nearly all rounds ended the same way, the damage would be too harsh or too mild to show
    // anything.
    EXPECT_GT(refused, 100);
    EXPECT_GT(usable, 100);
}

// A number that the program could not have given is read as the nearest that it can give, and one that is no number at
// all (a real beyond a float reads as an infinity) or names no choice is damage: nothing shows a nonsense figure.
TEST_F(Document, AStoredNumberIsReadWithinWhatTheProgramGives)
{
    using Read = std::function<double(const QlnProject&)>;
    // The readers below reach into the project as read. They return double, which holds each float
    // and 32-bit integer exactly, so one table can serve members of different types.
    const auto slide = [](const QlnProject& project) -> const QlnSlide& { return *project.Slides[0]; };
    const Read blankWait = [](const QlnProject& project) { return project.BlankWaitTime; };
    const Read tokenEdit = [](const QlnProject& project) { return static_cast<double>(project.TokenEdit); };
    const Read effectVolume = [&](const QlnProject& project) { return slide(project).Scripts[0]->SE->Volume; };
    const Read waitType = [&](const QlnProject& project) { return static_cast<double>(slide(project).SE->WaitType); };
    const Read bgmDelay = [&](const QlnProject& project) { return slide(project).BgmDelay; };
    const Read bgmMode = [&](const QlnProject& project) { return static_cast<double>(slide(project).BgmMode); };
    const auto effect = [&](const QlnProject& project) -> const PptObjects::PptEffectInfo& {
        return *slide(project).PptSlide->TimeLine->MainSequence[0];
    };
    const Read trigger = [&](const QlnProject& project) { return static_cast<double>(effect(project).Trigger); };
    const Read delay = [&](const QlnProject& project) { return effect(project).TriggerDelayTime; };
    const Read advance = [&](const QlnProject& project) { return slide(project).PptSlide->Transision->AdvanceTime; };
    const Read transitionEffect = [&](const QlnProject& project) {
        return static_cast<double>(slide(project).PptSlide->Transision->EntryEffect);
    };
    const auto shape
        = [&](const QlnProject& project) -> const PptObjects::PptShape& { return *slide(project).PptSlide->Shapes[0]; };
    const Read top = [&](const QlnProject& project) { return shape(project).Bounds.y; };
    const Read height = [&](const QlnProject& project) { return shape(project).Bounds.height; };
    const Read shapeId = [&](const QlnProject& project) { return shape(project).ShapeId; };
    const Read shapeEffect
        = [&](const QlnProject& project) { return static_cast<double>(shape(project).AnimationEntryEffectType); };
    const Read rows = [&](const QlnProject& project) { return shape(project).Table->RowCount; };
    const Read paragraph = [&](const QlnProject& project) { return effect(project).TargetParagraph; };
    const Read effectShape = [&](const QlnProject& project) { return effect(project).ShapeId; };
    // An empty expectation means that reading must fail.
    const std::optional<double> refused;
    // A volume of 5 becomes 2 and one of -1 becomes 0, while 1e39 lies beyond a float and is
    // refused. A choice is not moved into range: BgmMode 3 is refused, and so is 4294967297, which
    // is 2^32 + 1 and would turn into the valid 1 if it were cut to 32 bits. A count or an index
    // with that value goes to INT32_MAX instead. TriggerDelayTime is the one that may be infinite.
    const struct {
        StringRef owner, member;
        Value stored;
        Read read;
        std::optional<double> expected;
    } cases[]{
        {"QlnProject", "BlankWaitTime", -9.9e99, blankWait, refused},
        {"QlnProject", "BlankWaitTime", -1, blankWait, 0},
        {"QlnProject", "BlankWaitTime", 1e30, blankWait, 1e30f},
        {"QlnProject", "BlankWaitTime", FLT_MAX, blankWait, FLT_MAX},
        {"QlnProject", "BlankWaitTime", 2.5, blankWait, 2.5},
        {"QlnProject", "BgmVolume", 5, [](const QlnProject& project) { return project.BgmVolume; }, 2},
        {"QlnProject", "SeVolume", -1, [](const QlnProject& project) { return project.SeVolume; }, 0},
        {"QlnProject", "VoiceVolume", 1e39, [](const QlnProject& project) { return project.VoiceVolume; }, refused},
        {"QlnProject", "PreviewPanelLevel", 1.5, [](const QlnProject& project) { return project.PreviewPanelLevel; },
            1},
        {"QlnProject", "SlideWidth", 0, [](const QlnProject& project) { return project.SlideWidth; }, 72},
        {"QlnProject", "SlideHeight", -1e39, [](const QlnProject& project) { return project.SlideHeight; }, refused},
        {"QlnProject", "TokenEdit", -1, tokenEdit, -1},
        {"QlnProject", "TokenEdit", 3, tokenEdit, refused},
        {"QlnSlide", "BgmVolume", -0.5, [&](const QlnProject& project) { return slide(project).BgmVolume; }, 0},
        {"QlnSlide", "BgmDelay", 1e9, bgmDelay, 1e9},
        {"QlnSlide", "BgmDelay", -3, bgmDelay, 0},
        {"QlnSlide", "BgmDelay", 1e39, bgmDelay, refused},
        {"QlnSlide", "CursorX", -5, [&](const QlnProject& project) { return slide(project).CursorX; }, 0},
        {"QlnSlide", "CursorLine", INT64_MAX, [&](const QlnProject& project) { return slide(project).CursorLine; },
            INT32_MAX},
        {"QlnSlide", "BgmMode", 2, bgmMode, 2},
        {"QlnSlide", "BgmMode", 3, bgmMode, refused},
        {"QlnSlide", "BgmMode", -1, bgmMode, refused},
        {"QlnSlide", "BgmMode", 4294967297, bgmMode, refused},
        {"QlnScriptSE", "Volume", 9, effectVolume, 2},
        {"QlnScriptSE", "Volume", 1e39, effectVolume, refused},
        {"QlnSlideSE", "WaitType", 7, waitType, 7},
        {"PptEffectInfo", "Trigger", 4, trigger, 4},
        {"PptEffectInfo", "TriggerDelayTime", -2, delay, 0},
        {"PptEffectInfo", "TriggerDelayTime", 1e39, delay, std::numeric_limits<float>::infinity()},
        {"PptEffectInfo", "RepeatCount", -3, [&](const QlnProject& project) { return effect(project).RepeatCount; }, 0},
        {"PptTransision", "AdvanceTime", 1e30, advance, 4294967.295f},
        {"PptTransision", "AdvanceTime", 1e39, advance, refused},
        {"PptTransision", "Duration", 1e39,
            [&](const QlnProject& project) { return slide(project).PptSlide->Transision->Duration; }, refused},
        {"PptSlide", "SlideNumber", -7, [&](const QlnProject& project) { return slide(project).PptSlide->SlideNumber; },
            1},
        {"QlnSlide", "CursorLine", Value::CreateUInt(~0ULL),
            [&](const QlnProject& project) { return slide(project).CursorLine; }, refused},
        {"QlnProject", "BlankWaitTime", Value::CreateUInt(1ULL << 63), blankWait, 9223372036854775808.0f},
        {"PptTransision", "EntryEffect", 3844, transitionEffect, 3844},
        {"PptTransision", "EntryEffect", -5, transitionEffect, -5},
        {"PptTransision", "EntryEffect", 4294967297, transitionEffect, refused},
        {"PptShape", "Bounds", Value::CreateArray({1, -1e12, 3, -4}), top, -2147483648.0},
        {"PptShape", "Bounds", Value::CreateArray({1, 2.5, 3, -4}), top, 2.5},
        {"PptShape", "Bounds", Value::CreateArray({1, 2, 3, -4}), height, 0},
        {"PptShape", "Bounds", Value::CreateArray({1, 2, 3, 1e30}), height, 2147483648.0},
        {"PptShape", "Bounds", Value::CreateArray({1, 1e39, 3, 4}), top, refused},
        {"PptShape", "Bounds", Value::CreateArray({1, 2, -1e39, 4}), top, refused},
        {"PptShape", "ShapeId", INT64_MAX, shapeId, INT32_MAX},
        {"PptShape", "ShapeId", -3, shapeId, -3},
        {"PptShape", "AnimationEntryEffectType", 1793, shapeEffect, 1793},
        {"PptShape", "AnimationEntryEffectType", INT64_MIN, shapeEffect, refused},
        {"PptTable", "RowCount", -2, rows, 0},
        {"PptTable", "ColumnCount", INT64_MAX,
            [&](const QlnProject& project) { return shape(project).Table->ColumnCount; }, INT32_MAX},
        {"PptEffectInfo", "TargetParagraph", -9, paragraph, -1},
        {"PptEffectInfo", "TargetParagraph", 4294967297, paragraph, INT32_MAX},
        {"PptEffectInfo", "ShapeId", INT64_MIN, effectShape, INT32_MIN},
    };
    for (const auto& [owner, member, stored, read, expected] : cases) {
        Value document = SerializeProject(Project);
        const Value& types = document["types"];
        // A member's number lies in an object of its own, so this gathers the numbers of those
        // objects for all owners of the wanted type.
        List<String> boxes;
        for (const auto& [number, entry] : document["objects"].AsObject()) {
            if (types[entry["t"].ToInt64()].AsString() == owner)
                boxes.Add(String::Format("{}", entry["m"][member].ToInt64()));
        }
        // A misspelt owner would find nothing, change nothing, and let the case pass or fail for
        // the wrong reason.
        ASSERT_FALSE(boxes.IsEmpty()) << owner << "." << member;
        // Replaces the content and leaves the object's type as it was, so just the value is in
        // question.
        for (const String& box : boxes)
            document["objects"][box]["v"] = stored;

        // As the file holds it.
        document = Value::ParseJson(document.ToJsonString());
        const String name = String(owner) + "." + String(member) + " " + stored.ToJsonString();
        // Catches the interface that the program's exceptions share, as the kind of exception may
        // differ from case to case.
        if (!expected) {
            EXPECT_THROW(DeserializeProject(document, Receiver), IMessageFormattable) << name;
            continue;
        }
        const auto project = DeserializeProject(document, Receiver);
        ASSERT_TRUE(project) << name;
        EXPECT_EQ(read(*project), *expected) << name;
    }
}

// The same within a block's voice settings and its token edits.
TEST_F(Document, AStoredVoiceIsReadWithinWhatTheProgramGives)
{
    QlnScript& block = *Project->Slides[0]->Scripts[0];
    // Without tokens, the changes of intonation and duration below would have nothing to act on.
    ASSERT_FALSE(block.EditTokenList.IsEmpty());
    // Each restore puts other tokens in place.
    const auto syllable = [&]() -> KanteloModel::Syllable& { return block.EditTokenList.Edit(0).Syllables[0]; };
    ASSERT_FALSE(syllable().Phonemes.IsEmpty());
    // Copies of the sound state. `restore` brings them back, so that each damage is tried alone.
    const Value settings = block.GeneralParams, emotions = block.EmotionParams;
    const auto tokens = block.EditTokenList;
    const auto restore = [&] {
        block.GeneralParams = settings;
        block.EmotionParams = emotions;
        block.EditTokenList = tokens;
    };

    // The known settings are moved into their range: 1000 to 200, -1e6 to -150 and 150 to 100.
    // "tempo" has no range here and keeps its 7. An intonation of 40 becomes 6, and a duration of
    // 0 becomes 0.5.
    block.GeneralParams["speed"] = 1000;
    block.GeneralParams["pitch"] = -1e6f;
    block.GeneralParams["tempo"] = 7;
    block.GeneralParams["volume"] = Value::CreateUInt(1ULL << 63);
    block.EmotionParams["sad"] = 150;
    syllable().Intonation = 40;
    syllable().Phonemes[0].Duration = 0;
    const auto project = DeserializeProject(SerializeProject(Project), Receiver);
    const QlnScript& read = *project->Slides[0]->Scripts[0];
    EXPECT_EQ(read.GeneralParams["speed"].ToFloat(), 200);
    EXPECT_EQ(read.GeneralParams["pitch"].ToFloat(), -150);
    // Not touched above, so it must still have its usual value after the others were corrected.
    EXPECT_EQ(read.GeneralParams["pause"].ToFloat(), 100);
    EXPECT_EQ(read.GeneralParams["tempo"].ToFloat(), 7);
    EXPECT_EQ(read.GeneralParams["volume"].ToFloat(), 200);
    EXPECT_EQ(read.EmotionParams["sad"].ToFloat(), 100);
    EXPECT_EQ(read.EditTokenList[0].Syllables[0].Intonation, 6);
    EXPECT_EQ(read.EditTokenList[0].Syllables[0].Phonemes[0].Duration, 0.5f);
    restore();

    const float infinity = std::numeric_limits<float>::infinity();
    // The document goes straight to the reader without its JSON text, as JSON has no way to write
    // an infinity. Even a setting without a range, such as "tempo", must be a finite number.
    const std::function<void()> damages[]{
        [&] { block.GeneralParams["volume"] = infinity; },
        [&] { block.GeneralParams["loudness"] = "x"; },
        [&] { block.GeneralParams["tempo"] = -infinity; },
        [&] { block.GeneralParams["tempo"] = nullptr; },
        [&] { block.GeneralParams["speed"] = nullptr; },
        [&] { block.EmotionParams["sad"] = nullptr; },
        [&] { block.EmotionParams["sad"] = "much"; },
        [&] { block.GeneralParams = Value::CreateArray({1}); },
        [&] { syllable().Intonation = -infinity; },
        [&] { syllable().Phonemes[0].Duration = infinity; },
    };
    for (const auto& damage : damages) {
        damage();
        // Block settings lie inside the object of the script, and not in numbered objects of their
        // own, so they are checked by the reading of the block.
        EXPECT_THROW(DeserializeProject(SerializeProject(Project), Receiver), InvalidFormatException)
            << block.GeneralParams << block.EmotionParams;
        restore();
    }
}

// The token edits that the file holds of a block: the syllable's accent, the phoneme's start and the byte range.
TEST_F(Document, AStoredTokenEditIsReadWithinWhatTheProgramGives)
{
    using Token = KanteloModel::TokenInfo;
    using Store = std::function<void(Value&)>;
    using Read = std::function<double(const Token&)>;
    // These helpers make functions that change one place in a stored token: its first syllable,
    // that syllable's first phoneme, or one of its two ranges.
    const auto setAccent = [](Value stored) { return Store([=](Value& token) { token["syl"][0]["a"] = stored; }); };
    const auto setTime
        = [](Value stored) { return Store([=](Value& token) { token["syl"][0]["p"][0]["t"] = stored; }); };
    // "r8" is the range in bytes and "r32" the one in code points.
    const auto setRange = [](StringRef key, Value start, Value end) {
        return Store([=](Value& token) { token[key] = Value::CreateArray({start, end}); });
    };
    const Read accent = [](const Token& token) { return token.Syllables[0].Accent; };
    const Read time = [](const Token& token) { return token.Syllables[0].Phonemes[0].Time; };
    const Read byteStart = [](const Token& token) { return token.ByteRange.Start; };
    const Read byteEnd = [](const Token& token) { return token.ByteRange.End; };
    const Read codePointEnd = [](const Token& token) { return token.CodePointRange.End; };
    const std::optional<double> refused;
    // An accent must be one of the known numbers: 8193 is accepted, 8194 is not. 2^32 + 8193 would
    // pass if it were cut to 32 bits, and 4096.5 if its fraction were dropped, so both are
    // refused. Ranges are corrected instead: -5 becomes 0, an end that is too large becomes
    // MaxSlideScriptBytes, and the end of 6 to 2 is raised to its start, 6.
    const struct {
        Store store;
        Read read;
        std::optional<double> expected;
    } cases[]{
        {setAccent(4096), accent, 4096},
        {setAccent(8192), accent, 8192},
        {setAccent(8193), accent, 8193},
        {setAccent(0), accent, refused},
        {setAccent(8194), accent, refused},
        {setAccent((std::int64_t{1} << 32) + 8193), accent, refused},
        {setAccent(Value::CreateUInt(~0ULL)), accent, refused},
        {setAccent(4096.5), accent, refused},
        {setAccent(8193.9), accent, refused},
        {setAccent(8192.0), accent, 8192},
        {setAccent(1e39), accent, refused},
        {setTime(Value::CreateUInt(~0ULL)), time, 18446744073709551616.0f},
        {setTime(3.5), time, 3.5},
        {setTime(-1), time, 0},
        {setTime(1e39), time, refused},
        {setRange("r8", 0, 3), byteEnd, 3},
        {setRange("r8", -5, (std::int64_t{1} << 32) + 3), byteStart, 0},
        {setRange("r8", -5, (std::int64_t{1} << 32) + 3), byteEnd, MaxSlideScriptBytes},
        {setRange("r8", 6, 2), byteEnd, 6},
        {setRange("r32", 1, INT64_MAX), codePointEnd, MaxSlideScriptBytes},
        // A list or a range of another kind would read as none, and be saved so; one left out is none.
        {Store([](Value& token) { token["syl"] = Value::CreateObject(); }), byteEnd, refused},
        {Store([](Value& token) { token["syl"][0]["p"] = Value::CreateObject(); }), byteEnd, refused},
        {Store([](Value& token) { token["r8"] = Value::CreateObject(); }), byteEnd, refused},
        {Store([](Value& token) { token["r8"] = "0,3"; }), byteEnd, refused},
        {Store([](Value& token) { token["r32"] = Value::CreateArray({1}); }), codePointEnd, refused},
        {Store([](Value& token) { token.RemoveMember("r32"); }), codePointEnd, 0},
    };
    for (int index = 0; const auto& [store, read, expected] : cases) {
        // The changes are functions and cannot be printed, so a failure names the case by its
        // index.
        SCOPED_TRACE(index++);
        Value document = SerializeProject(Project);
        const Value& types = document["types"];
        for (auto& [number, entry] : document["objects"].AsObject()) {
            // Blocks without token edits have an empty list, in which there is no first token to
            // change.
            if (types[entry["t"].ToInt64()].AsString() == "TokenInfoList" && entry["arr"].Size() > 0)
                store(entry["arr"][0]);
        }
        // Through the text and back, so that the numbers arrive in the form that the parser gives
        // them.
        document = Value::ParseJson(document.ToJsonString());
        if (!expected) {
            EXPECT_THROW(DeserializeProject(document, Receiver), InvalidFormatException);
            continue;
        }
        const auto project = DeserializeProject(document, Receiver);
        const Token& token = project->Slides[0]->Scripts[0]->EditTokenList[0];
        EXPECT_EQ(read(token), *expected);
        // What is read is what is written back.
        EXPECT_EQ(
            DeserializeProject(SerializeProject(project), Receiver)->Slides[0]->Scripts[0]->EditTokenList[0], token);
    }
}

// The picture of a slide is that of its number in the deck, whatever its place in the list.
TEST_F(Document, ASlideNumberNamesASlideOfItsDeckOnceOrTheSlidesAreNumberedByPlace)
{
    // A third slide beside the two of the fixture, to match the three numbers of each case.
    AddSlide();
    using Numbers = std::vector<std::int64_t>;
    const std::optional<Numbers> refused;
    // Distinct numbers from 1 on are kept, in whatever order. A number below 1 or used twice gives
    // way to the slide's place, so 2, 2, 3 becomes 1, 2, 3. That works while the place is free: in
    // -1, 1, 3 the first slide would become 1, which the second already is, so the file is
    // refused.
    const struct {
        Numbers stored;
        std::optional<Numbers> read;
    } cases[]{
        {{1, 2, 3}, Numbers{1, 2, 3}},
        {{3, 1, 2}, Numbers{3, 1, 2}},
        {{-1, 2, -1}, Numbers{1, 2, 3}},
        {{-1, -1, -1}, Numbers{1, 2, 3}},
        // Beyond the deck it names no picture, and no other slide's.
        {{1, 1000000, 2}, Numbers{1, 1000000, 2}},
        {{2, 2, 3}, Numbers{1, 2, 3}},
        {{0, 2, 3}, Numbers{1, 2, 3}},
        // Slides 1 to 3 of a longer deck, the others missing from the list.
        {{4, 5, 6}, Numbers{4, 5, 6}},
        {{2, 3, 5}, Numbers{2, 3, 5}},
        // Which deck slide the first is cannot be told: its place is another slide's number.
        {{-1, 1, 3}, refused},
        {{2, 2, 1}, refused},
    };
    for (const auto& [stored, read] : cases) {
        // Sets the numbers on the living project, so each case overwrites what the one before
        // left.
        for (std::size_t index = 0; index < stored.size(); ++index)
            Project->Slides[index]->PptSlide->SlideNumber = stored[index];
        const Value document = Value::ParseJson(SerializeProject(Project).ToJsonString());
        if (!read) {
            EXPECT_THROW(DeserializeProject(document, Receiver), InvalidFormatException)
                << testing::PrintToString(stored);
            continue;
        }
        const auto project = DeserializeProject(document, Receiver);
        Numbers numbers;
        for (const auto& slide : project->Slides)
            numbers.push_back(slide->PptSlide->SlideNumber);
        EXPECT_EQ(numbers, *read) << testing::PrintToString(stored);
    }
}

// A slide missing from the list, or listed twice: each slide that is read keeps its own deck slide's number, and so
// its picture, with its own script; one listed twice is read, and saved, once.
TEST_F(Document, ASlideMissingOrListedTwiceKeepsItsOwnDeckSlide)
{
    // Starts again with three slides whose text says their number, so that a script which ends up
    // at another slide is noticed.
    Project->Slides.clear();
    for (int number = 1; number <= 3; ++number)
        AddSlide(String::Format(R"({{"SlideNumber":{}}})", number), String::Format("slide {}", number));
    // The current slide stays slide 1 in all the documents below, even in those whose list lacks
    // it. That alone must not make a file unreadable.
    Project->SetCurrentSlide(Project->Slides[0]);
    const Value original = SerializeProject(Project);
    // Returns the array inside the given document, and not a copy, so that assigning to the result
    // changes the document.
    const auto slideList = [&](Value& document) -> Value& {
        for (auto& [number, entry] : document["objects"].AsObject()) {
            if (document["types"][entry["t"].ToInt64()] == "List<QlnSlide>")
                return entry["arr"];
        }
        throw std::logic_error("no slide list");
    };
    const Value& listed = slideList(const_cast<Value&>(original));
    // The reference to a slide as the list stores it, which is its object number and not the
    // slide's own number.
    const auto slide = [&](int number) { return listed[number - 1]; };

    using Numbers = std::vector<std::int64_t>;
    // `stored` is put in as the list, and `read` gives the slide numbers that must come out. A
    // repeat is dropped where it comes up the second time: 1, 2, 1, 3, 3 gives 1, 2, 3. A gap is
    // not closed by renumbering: 1, 3 stays 1, 3.
    const struct {
        std::vector<Value> stored;
        Numbers read;
    } cases[]{
        {{slide(2), slide(3)}, {2, 3}},
        {{slide(1), slide(3)}, {1, 3}},
        {{slide(3)}, {3}},
        {{slide(1), slide(1), slide(2), slide(3)}, {1, 2, 3}},
        {{slide(1), slide(2), slide(1), slide(3), slide(3)}, {1, 2, 3}},
        {{slide(2), slide(2)}, {2}},
    };
    for (const auto& [stored, read] : cases) {
        Value document = original;
        // The objects of slides that are left out remain in the table, with nothing in the list
        // leading to them.
        slideList(document) = Property::ValueArray(stored.begin(), stored.end());
        const auto project = DeserializeProject(Value::ParseJson(document.ToJsonString()), Receiver);
        Numbers numbers;
        for (const auto& each : project->Slides) {
            numbers.push_back(each->PptSlide->SlideNumber);
            // Number and script must have stayed together: slide 3 still says "slide 3" when it
            // comes first.
            EXPECT_EQ(each->Scripts[0]->Text, String::Format("slide {}", numbers.back()));
        }
        EXPECT_EQ(numbers, read) << Value(Property::ValueArray(stored.begin(), stored.end()));

        // Saved as read, and read again the same.
        const auto again = DeserializeProject(SerializeProject(project), Receiver);
        // A second round trip must change nothing, so whatever was dropped in the first reading
        // does not come back.
        EXPECT_EQ(again->Slides.Count(), std::ssize(read));
        EXPECT_EQ(SerializeProject(again), SerializeProject(project));
    }
}

// A value of the wrong kind anywhere is damage: the file is refused, and never read as another project, such as one
// without slides that a save would then write over it.
TEST_F(Document, AValueOfTheWrongKindIsDamage)
{
    const Value original = Value::ParseJson(SerializeProject(Project).ToJsonString());
    // The number of the first object of that type, as the text that serves as its key.
    const auto numberOf = [&](StringRef type) {
        for (const auto& [number, entry] : original["objects"].AsObject()) {
            if (original["types"][entry["t"].ToInt64()] == type)
                return number;
        }
        throw std::logic_error("no such type");
    };
    // Looks the object up in `original`, so it is found even after its type has been changed in
    // the damaged document.
    const auto entryOf = [&](Value& document, StringRef type) -> Value& { return document["objects"][numberOf(type)]; };
    // Changes a reference to another object. `content` below changes the object itself: its value,
    // its list or its type.
    const auto member = [&](StringRef type, StringRef name, Value stored) {
        // Type, name and value are copied because the function outlives this call. entryOf lives
        // as long as the test and is taken by reference.
        return std::function<void(Value&)>(
            [=, &entryOf](Value& document) { entryOf(document, type)["m"][name] = stored; });
    };
    const auto content = [&](StringRef type, StringRef key, Value stored) {
        return std::function<void(Value&)>([=, &entryOf](Value& document) { entryOf(document, type)[key] = stored; });
    };
    // Numbers of objects that do exist but are of the wrong type, so what is refused is the type
    // and not a missing object.
    const std::int64_t path = numberOf("PathInfo").ParseInt().value();
    const std::int64_t text = numberOf("String").ParseInt().value();
    const std::int64_t script = numberOf("QlnScript").ParseInt().value();
    // Each case is one change to an otherwise good document. Taking null or an object for an empty
    // slide list would be the worst outcome, as the project would open without slides and a save
    // would make that last.
    const struct {
        StringRef name;
        std::function<void(Value&)> damage;
    } cases[]{
        {"slides that are a path", member("QlnProject", "Slides", path)},
        {"slides that are null", member("QlnProject", "Slides", nullptr)},
        {"slide list of an object", content("List<QlnSlide>", "arr", Value::CreateObject())},
        {"slide list of null", content("List<QlnSlide>", "arr", nullptr)},
        {"slide list of a text", content("List<QlnSlide>", "arr", "1")},
        {"slide list with a fraction", content("List<QlnSlide>", "arr", Value::CreateArray({2.5}))},
        {"script list of a text", member("QlnSlide", "Scripts", text)},
        {"shape list of a number", content("List<PptShape>", "arr", 3)},
        {"token list of an object", content("TokenInfoList", "arr", Value::CreateObject())},
        {"a volume of null", member("QlnProject", "BgmVolume", nullptr)},
        {"a volume that is a text", member("QlnProject", "BgmVolume", text)},
        {"a current slide that is a script", member("QlnProject", "CurrentSlide", script)},
        {"a reference of a fraction", member("QlnProject", "PptFile", path + 0.5)},
        {"an owner that is a path", member("QlnSlide", "Owner", path)},
        {"a number that is a text", content("Int64", "v", "7")},
        {"a number that is null", content("Float", "v", nullptr)},
        {"a text that is a number", content("String", "v", 7)},
        {"a flag that is a number", content("Bool", "v", 1)},
        {"a type of a fraction", content("QlnSlide", "t", 1.5)},
    };
    for (const auto& [name, damage] : cases) {
        // Starts from the undamaged document again, so the cases do not add up.
        Value document = original;
        damage(document);
        EXPECT_THROW(DeserializeProject(Value::ParseJson(document.ToJsonString()), Receiver), IMessageFormattable)
            << name;
    }
}

// Every number of the file by one rule, whatever its member: a whole-number member takes only a whole number of 64
// bits, so that from 2^63 on, a fraction or an infinity is damage; a float member reads any number as the nearest
// float, into its range.
TEST_F(Document, EveryStoredNumberFollowsOneRule)
{
    const Value original = SerializeProject(Project);
    // The quotes are part of the mark, so replacing it in the text puts a bare number where a
    // string was.
    constexpr StringRef Mark = "\"number here\"";
    // Writes the number into the JSON text digit by digit, as a Value would already have rounded
    // it. Gives what the same object holds after reading and saving, or nothing if the file is
    // refused.
    const auto readWith = [&](StringRef box, StringRef number) -> std::optional<Value> {
        Value document = original;
        // Without its quotes, which ToJsonString adds again.
        document["objects"][box]["v"] = Mark.substr(1, Mark.size() - 2);
        const Value stored = Value::ParseJson(document.ToJsonString().Replace(Mark, number));
        try {
            // The object is found by its old number, which relies on a saved project being
            // numbered as before.
            return SerializeProject(DeserializeProject(stored, Receiver))["objects"][box]["v"];
        } catch (const IMessageFormattable&) {
            return std::nullopt;
        }
    };
    // Around the limits of 64 bits, with and without a sign, and some fractions.
    // 9223372036854775808 is 2^63, the first number too large for Int64.
    const StringRef beyondWholeNumbers[] = {"9223372036854775808", "18446744073709551615", "18446744073709551616",
        "1e19", "1e39", "-9223372036854775809", "-1e39", "4096.5", "8193.9", "-0.5"};
    int wholeNumbers = 0, reals = 0;
    // Goes through the numbers that the fixture's file holds, so a member added to the model and
    // written there is covered without a change here.
    for (const auto& [box, entry] : original["objects"].AsObject()) {
        const StringRef type = original["types"][entry["t"].ToInt64()].AsString();
        if (type == "Int64") {
            ++wholeNumbers;
            for (const StringRef number : beyondWholeNumbers)
                EXPECT_FALSE(readWith(box, number)) << box << " " << number;
        } else if (type == "Float") {
            ++reals;
            // As the same number written as a real, whatever the member's range makes of it.
            for (const auto& [whole, real] : {std::pair("9223372036854775807", "9.223372036854775807e18"),
                     std::pair("9223372036854775808", "9.223372036854775808e18"),
                     std::pair("18446744073709551615", "1.8446744073709551615e19"),
                     std::pair("18446744073709551616", "1.8446744073709551616e19")}) {
                // The real form is the yardstick, since it depends on the member whether the
                // number is kept or moved into a range.
                const auto read = readWith(box, real);
                ASSERT_TRUE(read) << box << " " << real;
                // A reader that turned the digits into an integer first could get a different
                // number, or fail, from 2^63 on.
                EXPECT_EQ(readWith(box, whole), read) << box << " " << whole;
            }
        }
    }
    // Shows that the loop did meet both types. If one were renamed, the checks above would be
    // skipped without a word.
    EXPECT_GE(wholeNumbers, 10);
    EXPECT_GE(reals, 10);
}

// A number is judged as the file writes it, not as the float that it is rounded to: 2.9999999 is no slide number,
// object number or type index, though its float is 3. A text keeps each character, a 0 among them.
TEST_F(Document, ANumberOrATextIsReadAsTheFileWritesIt)
{
    // A text that occurs nowhere else, by which its object can be found below.
    Project->Slides[0]->Scripts[0]->SetText("mark");
    const Value original = SerializeProject(Project);
    // The key of the first object that the predicate accepts.
    const auto numberOf = [&](auto&& isWanted) {
        for (const auto& [number, entry] : original["objects"].AsObject()) {
            if (isWanted(entry))
                return String(number);
        }
        throw std::logic_error("no such object");
    };
    const auto isOfType = [&](StringRef type) {
        return [&, type](const Value& entry) { return original["types"][entry["t"].ToInt64()] == type; };
    };
    // The snapshot of the second slide: its SlideNumber leads to an object that holds 2.
    const String secondSlide = numberOf([&](const Value& entry) {
        return isOfType("PptSlide")(entry) && entry["m"].HasMember("SlideNumber")
            && original["objects"][String::Format("{}", entry["m"]["SlideNumber"].ToInt64())]["v"] == 2;
    });
    const String slideNumber = String::Format("{}", original["objects"][secondSlide]["m"]["SlideNumber"].ToInt64());
    const String text = numberOf([&](const Value& entry) { return entry.HasMember("v") && entry["v"] == "mark"; });
    const String project = numberOf(isOfType("QlnProject"));
    const std::int64_t currentSlide = original["objects"][project]["m"]["CurrentSlide"].ToInt64();
    const std::int64_t projectType = original["objects"][project]["t"].ToInt64();
    // From 2 on, adding 0.0000001 is less than half the distance to the next float, so a float
    // would lose the fraction. At 1 the distance is smaller and the fraction would show, which
    // would make the cases on this number and the next pointless.
    ASSERT_GE(currentSlide, 2);
    ASSERT_GE(projectType, 2);

    constexpr StringRef Mark = "\"stored here\"";
    // The document's text with the mark in one place, into which a case then writes its own
    // characters.
    const auto marked = [&](std::function<void(Value&)> place) {
        Value document = original;
        place(document);
        return document.ToJsonString();
    };
    // `at` puts the mark into the object itself, under "v" or "t", and atMember puts it in place
    // of a reference to another object.
    const auto at = [&](const String& object, StringRef key) {
        return marked(
            [&, key](Value& document) { document["objects"][object][key] = Mark.substr(1, Mark.size() - 2); });
    };
    const auto atMember = [&](const String& object, StringRef member) {
        return marked([&, member](Value& document) {
            document["objects"][object]["m"][member] = Mark.substr(1, Mark.size() - 2);
        });
    };
    // 2.9999999 rounds to the float 3, and 2.0000000000000000001 is 2 even as a double, yet
    // neither is whole as written. 1e-400 would round to 0. 16777217.0 is 2^24 + 1, which no float
    // holds. 2.000 and 0.2e1 are simply 2. The last text is 7 bytes long: two characters of 3
    // bytes and the 0 between them.
    const struct {
        String stored;
        String written;
        std::optional<String> read; // Empty where the file is refused.
    } cases[]{
        {at(slideNumber, "v"), "2.9999999", std::nullopt},
        {at(slideNumber, "v"), "2.0000001", std::nullopt},
        {at(slideNumber, "v"), "1.00000001", std::nullopt},
        {at(slideNumber, "v"), "2.0000000000000000001", std::nullopt},
        {at(slideNumber, "v"), "1e-400", std::nullopt},
        {at(slideNumber, "v"), "16777217.0", std::nullopt},
        {at(slideNumber, "v"), "2.000", "2"},
        {at(slideNumber, "v"), "0.2e1", "2"},
        {atMember(project, "CurrentSlide"), String::Format("{}.0000001", currentSlide), std::nullopt},
        {atMember(project, "CurrentSlide"), String::Format("{}.0", currentSlide), ""},
        {at(project, "t"), String::Format("{}.0000001", projectType), std::nullopt},
        {at(text, "v"), R"("前\u0000後")", String("前\0後", 7)},
    };
    for (const auto& [stored, written, read] : cases) {
        SCOPED_TRACE(written);
        const Value document = Value::ParseJson(stored.Replace(Mark, written));
        if (!read) {
            EXPECT_THROW(DeserializeProject(document, Receiver), InvalidFormatException);
            continue;
        }
        const auto opened = DeserializeProject(document, Receiver);
        const Value saved = SerializeProject(opened);
        // The kind of check follows from the case: a text starts with a quote, an empty `read` is
        // the reference to the current slide, and what is left is a slide number.
        if (written.starts_with('"')) {
            EXPECT_EQ(opened->Slides[0]->Scripts[0]->Text, *read);
            EXPECT_EQ(saved["objects"][text]["v"], *read);
            // The 0 must be written as the same escape again, and must not end the text.
            EXPECT_TRUE(saved.ToJsonString().Contains(written));
        } else if (!read->empty()) {
            EXPECT_EQ(opened->Slides[1]->PptSlide->SlideNumber, std::stoll(*read));
            // Saved as plain "2", however the file had written it.
            EXPECT_EQ(saved["objects"][slideNumber]["v"].ToJsonString(), *read);
        } else {
            EXPECT_EQ(opened->CurrentSlide, opened->Slides[1]);
        }
    }
}

TEST_F(Document, ASnapshotTakesWhatItKnowsOfAPresentation)
{
    // Members that the snapshot does not know are skipped, and a missing slide number becomes -1.
    // The transition given as 0 is still there afterwards, so code that uses it need not ask.
    const auto snapshot = DeserializePresentation(Value::ParseJson(
        R"({"SlideWidth":720,"LastWriteTime":9,"Slides":[{"Tags":[],"Transision":0,"Shapes":[{"ShapeId":2.0}]}]})"));
    EXPECT_EQ(snapshot->SlideWidth, 720);
    EXPECT_EQ(snapshot->LastWriteTime, 9);
    EXPECT_EQ(snapshot->Slides[0]->SlideNumber, -1);
    EXPECT_TRUE(snapshot->Slides[0]->Transision);
    EXPECT_EQ(snapshot->Slides[0]->Shapes[0]->ShapeId, 2);
    // Known members are strict: a flag is not read from a number, and a shape number may be 2.0
    // but not 2.9.
    EXPECT_THROW(DeserializePresentation(Value::ParseJson(R"({"Slides":[{"Hidden":1}]})")), InvalidOperationException);
    EXPECT_THROW(DeserializePresentation(Value::ParseJson(R"({"Slides":[{"Shapes":[{"ShapeId":2.9}]}]})")),
        InvalidFormatException);
}

// Every way of opening a project reads its file here. A device would be read to the limit before it could be refused,
// and a pipe that no one writes would never even open.
TEST_F(Document, AProjectIsReadOnlyFromAFileThatHoldsIt)
{
    const Testing::TemporaryFolder folder;
    const Path saved = folder.Write("Saved.qln", SerializeProject(Project).ToJsonString());
    // The two ways of reading a file are checked side by side from here on: as a whole document,
    // and as text that is read object by object.
    EXPECT_EQ(ReadProjectFile(saved), SerializeProject(Project));
    // Opened an object at a time, it is the same project, and what is refused is refused the same.
    EXPECT_EQ(SerializeProject(DeserializeProject(ReadProjectFileText(saved), nullptr)), SerializeProject(Project));

    // A link, so the name looks like that of a project file and the refusal must look at what it
    // leads to.
    std::filesystem::create_symlink("/dev/zero", folder / "Device.qln");
    // Nothing ever writes to this pipe. If the reader opened it before looking at its kind, the
    // test would hang here.
    Process::Run({.arguments = {"mkfifo", folder / "Pipe.qln"}});
    for (const Path file : {folder / "Device.qln", folder / "Pipe.qln"}) {
        const String message
            = "「" + file.ToString() + "」を開けません。通常のファイルではなく、デバイスやパイプです。";
        EXPECT_FAILURE(ReadProjectFile(file), IOException, message);
        EXPECT_FAILURE(ReadProjectFileText(file), IOException, message);
    }
    const Path text = folder.Write("Text.qln", "{");
    // One byte over the limit. The message must speak of the length and not of the JSON, which is
    // just as broken as in the small file.
    Testing::WriteHugeFile(folder / "Huge.qln", "{", MaxProjectFileBytes + 1);
    const std::pair<Path, String> damaged[] = {
        {text, "faile to read project file: [Offset:1] Missing a name for object member."},
        {folder / "Huge.qln",
            "faile to read project file: " + folder / "Huge.qln" + " is longer than 1073741824 bytes"},
    };
    for (const auto& [file, message] : damaged) {
        EXPECT_FAILURE(ReadProjectFile(file), InvalidFormatException, message);
        EXPECT_FAILURE(ReadProjectFileText(file), InvalidFormatException, message);
    }
}

// The editor would take some hundred times the script's size to show the slide.
TEST_F(Document, AnOverlongScriptIsDamage)
{
    const auto slide = AddSlide("{}", "a\nb");
    // Together with the "b" of the second block this is exactly the limit of 1048576 bytes, which
    // is still accepted.
    slide->Scripts[0]->Text = String(MaxSlideScriptBytes - 1, 'a');
    EXPECT_TRUE(DeserializeProject(SerializeProject(Project), Receiver));
    // One byte more. The bound is on the slide, so it is reached although each block alone stays
    // below it. The slide is the third, after the two of the fixture.
    slide->Scripts[1]->Text += "b";
    EXPECT_FAILURE(DeserializeProject(SerializeProject(Project), Receiver), InvalidFormatException,
        "slide 3 holds 1048577 bytes of script, more than 1048576");
}

// Slides each within their own bound would take the editor that many times the memory together.
TEST_F(Document, MoreScriptThanAProjectMayHoldIsRefused)
{
    // Fills the project to exactly its limit, starting from what the fixture's slides already
    // hold. The last slide gets just what is left, so no slide exceeds its own bound and what is
    // refused below is the sum.
    for (std::size_t bytes = GetScriptBytes(*Project); bytes < MaxProjectScriptBytes;) {
        const std::size_t length = std::min(MaxSlideScriptBytes, MaxProjectScriptBytes - bytes);
        AddSlide("{}", String(length, 'a'));
        bytes += length;
    }
    Project->Slides.Add(Project->Slides.back()); // Kept once, so counted once.
    ASSERT_TRUE(DeserializeProject(SerializeProject(Project), Receiver));
    // The one byte that takes the sum from 16777216 to 16777217.
    AddSlide("{}", "b");
    EXPECT_FAILURE(DeserializeProject(SerializeProject(Project), Receiver), ProjectScriptTooLongException,
        "the slides hold 16777217 bytes of script together, more than 16777216");
}

}

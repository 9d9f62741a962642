/*
 * Checks a single script block: how its text decides its kind, what reaches the voice request, how
 * blocks are joined and split, and how characters map to bytes and times. Most tests make a block
 * with AddScript, change it through its setters and compare its state with the recorded
 * notifications. SetText alone does not settle the kind, so UpdateTextBlocks follows it wherever
 * BlockType or the duration is checked.
 */
#include "Tests/QuillonLib/Model/ModelTest.h"

namespace Quillon {

using Script = ModelTest;

TEST_F(Script, TheTextDecidesTheKind)
{
    Project->BlankWaitTime = 0.75f;
    const std::pair<const char*, float> waits[] = {{"[1.5秒]", 1.5f}, {"[2.1s]", 2.1f}, {"[2sec]", 2}, {"[ 3 ]", 3},
        {"[1.]", 1}, {"[0]", 0}, {"[\t1.5 sec]", 1.5f}, {"", 0.75f},
        // The largest wait there is, written out whole.
        {"[340282346638528859811704183484516925440秒]", std::numeric_limits<float>::max()}};
    const auto script = AddScript("x");
    for (const auto& [text, seconds] : waits) {
        script->SetText(text);
        script->UpdateTextBlocks();
        // WaitTime is a double that carries a float's value, so 2.1f has to be widened for the
        // comparison; a literal 2.1 would differ.
        EXPECT_EQ(std::pair(script->BlockType, script->WaitTime), std::pair(QlnScriptBlockType::Wait, double(seconds)))
            << text;
    }

    // None of these is a wait: a number must begin with an ASCII digit, the unit is lower case and
    // followed directly by the bracket, and nothing may stand outside the brackets. The last two
    // are numbers beyond the largest float, 4e38 against about 3.4e38.
    for (const String& text :
        List<String>{"[sec]", "[.5]", "[1,5]", "[2S]", "[2s ]", " [2]", "[2]。", "[２]", "[-1]", "[1e3]", "[1.2.3]",
            "[]", "[", "[クリック] ", "[" + String(400, '9') + "]", "[4" + String(38, '0') + "秒]"}) {
        script->SetText(text);
        script->UpdateTextBlocks();
        EXPECT_EQ(script->BlockType, QlnScriptBlockType::Speech) << text;
    }

    TakeEvents();
    script->SetText("[クリック]");
    script->UpdateTextBlocks();
    script->UpdateTextBlocks();
    EXPECT_EQ(script->BlockType, QlnScriptBlockType::Click);
    // The second update finds the same kind and stays silent.
    EXPECT_EQ(TakeEvents(), "ScriptDurationChanged");
}

TEST_F(Script, VoiceSettingsReachTheRequestAsFactors)
{
    const auto script = AddScript("雨");
    script->PredictState = QlnPredictState::Predicted;
    // 100 and the empty name are the values in force, so neither outdates the prediction. Muting
    // is a real change, yet it leaves the prediction valid as well.
    script->SetGeneralParam("speed", 100);
    script->SetNarratorName("");
    script->SetMute(true);
    EXPECT_EQ(script->PredictState, QlnPredictState::Predicted);

    script->SetNarratorName("Mei");
    EXPECT_EQ(script->PredictState, QlnPredictState::Outdated);
    script->SetGeneralParam("speed", 150);
    script->SetEmotionParam("sad", 0);
    // The new narrator outdates the prediction without a notification here. A speed of 150 becomes
    // the factor 1.5 in the request below.
    EXPECT_EQ(TakeEvents(), "MuteChanged ScriptGeneralParamChanged(speed)(150) ScriptEmotionParamChanged(sad)(0)");
    EXPECT_EQ(script->CreateTtsRequest().ToJsonString(),
        R"({"edit":[],"emotions":{"sad":0.0},"narrator":"Mei",)"
        R"("params":{"pause":1.0,"pitch":0.0,"speed":1.5,"volume":1.0},"text":"雨"})");

    script->GeneralParams["pitch"] = "high";
    EXPECT_THROW(script->CreateTtsRequest(), InvalidFormatException);
}

TEST_F(Script, OnlyAnEmptyBlockTakesTheVoiceOfAJoinedOne)
{
    const auto source = AddScript("abc");
    source->SetNarratorName("Mei");
    source->SetEmotionParam("sad", 30);
    source->SetMute(true);
    source->SE->SetAudioItem("bell");
    // The length is cut at the end of the text, giving "bc", whereas a start beyond the end
    // throws, as the last line shows. The part takes over the voice and muting but neither owner
    // nor sound.
    const auto part = source->CreateSubScript(1, 9);
    EXPECT_TRUE(part->Owner.expired());
    EXPECT_EQ(part->SE->GetState(), QlnSeState::NoSound);

    const auto empty = QlnScript::Create(Receiver);
    EXPECT_THROW(empty->InsertScript(1, part), OutOfRangeException);
    empty->InsertScript(0, part);
    EXPECT_EQ(empty->ToValue(), part->ToValue());

    const auto filled = AddScript("xy");
    TakeEvents();
    filled->InsertScript(1, part);
    EXPECT_EQ(std::tuple(filled->Text, filled->NarratorName, filled->Mute), std::tuple("xbcy", "", false));
    EXPECT_EQ(TakeEvents(), "DoneScriptTextInsert(1)(bc)");
    EXPECT_THROW(source->CreateSubScript(4, 0), OutOfRangeException);
}

TEST_F(Script, CharactersAreGraphemeClusters)
{
    // In bytes, a is at 0, か at 1, its combining mark at 4, b at 7 and the end at 8. The mark
    // belongs to か, so 4 is inside a character and gives -1, as does 9 beyond the end. The other
    // way round, indices out of range are clamped to 0 or 8.
    const auto script = AddScript("aか\u3099b");
    List<std::int64_t> indices, offsets;
    for (const int offset : {0, 1, 2, 4, 7, 8, 9})
        indices.Add(script->GetSegmentIndexAtOffset(offset));
    for (const int index : {-1, 1, 2, 3, 9})
        offsets.Add(script->GetSegmentStartOffset(index));
    EXPECT_THAT(indices, ElementsAre(0, 1, -1, -1, 2, 3, -1));
    EXPECT_THAT(offsets, ElementsAre(0, 1, 7, 8, 8));
}

TEST_F(Script, ASoundThatIsWaitedForDelaysTheVoice)
{
    const auto script = AddScript("今朝雨");
    Predict(*script, "今朝:ケサ 雨:アメ", Value::CreateObject({{"adur", 2}}));
    SetFoundSound(*script->SE, "bell", 1);
    // One second of sound, two of voice from "adur" and 0.015 on top.
    EXPECT_DOUBLE_EQ(script->EstimatedDuration(), 3.015);
    EXPECT_THAT((List<double>{script->GetCharTimeRange(0), script->GetCharTimeRange(1), script->GetCharTimeRange(2),
                    script->GetCharTimeRange(3)}),
        ElementsAre(0, 1, 2, 0));
    // The voice starts after the sound at 1. Four phonemes of 0.25 put 雨 at 2, and its three end
    // at 2.75.
    EXPECT_THAT((List<double>{script->GetCharTime(0), script->GetCharTime(2), script->GetCharTime(3)}),
        ElementsAre(1, 2, 2.75));

    KanteloModel::TokenInfo token;
    // No word is spoken during the sound, so the answer is the character count, 3.
    EXPECT_EQ(script->GetCharIndexAtTime(0.5, token), 3);
    EXPECT_EQ(script->GetCharIndexAtTime(1.9, token), 0);
    EXPECT_EQ(script->GetCharIndexAtTime(2, token), 2);
    EXPECT_EQ(token.Text, "雨");
    // Offset and length are bytes: this removes 雨 but leaves its token in place.
    script->RemoveText(6, 3);
    EXPECT_EQ(script->GetCharIndexAtTime(2, token), 2) << "the word's range now lies beyond the text";

    script->SE->SetWaitType(QlnWaitType::NoWait);
    EXPECT_DOUBLE_EQ(script->EstimatedDuration(), 2.015);
    script->SetMute(true);
    EXPECT_EQ(script->EstimatedDuration(), 0);
    script->SetText(QlnScript::ClickMarker);
    script->UpdateTextBlocks();
    // The block is still muted, but a click keeps its short duration.
    EXPECT_NEAR(script->EstimatedDuration(), 0.08, 1e-6);
}

TEST_F(Script, NewSoundEffectsKnowTheirOwnersAndAnnounceTheirChanges)
{
    const auto slide = AddSlide("{}", "a");
    // Makes the second block that Scripts[1] needs below, so its effect comes from a split and not
    // from AddSlide.
    slide->InsertNewLine(1);
    EXPECT_EQ(slide->SE->Owner.lock(), slide);
    for (const auto& script : slide->Scripts)
        EXPECT_EQ(script->SE->Owner.lock(), script);
    TakeEvents();

    const std::pair<QlnSeBase*, const char*> effects[]
        = {{slide->SE.get(), "SlideSe"}, {slide->Scripts[1]->SE.get(), "Se"}};
    for (const auto& [effect, kind] : effects) {
        // The second round sets the same values again and must add no notification.
        for (int repeat = 0; repeat < 2; ++repeat) {
            SetFoundSound(*effect, "bell", 2);
            effect->SetWaitType(QlnWaitType::NoWait);
            effect->SetVolume(3);
        }
        EXPECT_EQ(
            TakeEvents(), String::Format("{0}Changed {0}DurationChanged {0}WaitTypeChanged {0}VolumeChanged", kind));
        effect->SetAudioItem("gong");
        EXPECT_EQ(effect->GetState(), QlnSeState::NotFound);
        TakeEvents();
    }
    // Changes are bound to the GUI thread; from a worker the setter throws.
    EXPECT_THROW(Testing::RunOnWorker([&] { slide->SE->SetDuration(5); }), std::logic_error);
}

}

/*
 * Records what the model announces as short texts and builds slides, tokens and predictions for
 * the tests. The constructor registers one callback per notifier type on Receiver; each callback
 * appends to m_events, which TakeEvents joins and empties. Project is built before the callbacks
 * exist, so nothing from its construction is recorded.
 */
#include "Tests/QuillonLib/Model/ModelTest.h"

#include "QuillonLib/Model/QlnNotifiers.h"
#include "ZorlinCore/Diagnostics/TypeName.h"
#include "ZorlinCore/Serialization/ObjectSerializer.h"

namespace Quillon {

namespace {

// A smart pointer yields an empty text, since its address would differ between runs. That branch
// comes first, and a value with x and y is told apart before plain formatting is tried.
String describe(const auto& argument)
{
    if constexpr (requires { argument.get(); })
        return "";
    else if constexpr (requires { argument.x; })
        return String::Format("({},{})", argument.x, argument.y);
    else
        return String::Format("({})", argument);
}

}

template <typename... Notifiers>
void ModelTest::listenTo()
{
    (Receiver->CreateNotifier<Notifiers>()->AddCallback([this](const auto&... arguments) {
        // Each argument gets its own parentheses, as in "ScriptGeneralParamChanged(speed)(150)";
        // without arguments the bare name remains.
        const String name = GetTypeName(typeid(Notifiers)).Replace("Quillon::", "").Replace("Notifier", "");
        m_events.Add((name + ... + describe(arguments)));
    }),
        ...);
}

ModelTest::ModelTest()
{
    listenTo<DoneScriptTextInsertNotifier, DoneScriptTextRemovedNotifier, ScriptGeneralParamChangedNotifier,
        ScriptEmotionParamChangedNotifier, ScriptDurationChangedNotifier, SyllableAccentChangedNotifier,
        SyllableIntonationChangedNotifier, SyllableDurationChangedNotifier, TokenPronChangedNotifier,
        MuteChangedNotifier, ScriptTtsTokensChangedNotifier, CurrentSlideChangedNotifier, TokenEditModeChangedNotifier,
        ProjectBlankWaitTimeNotifier, ProjectWholeParametarChangedNotifier, ScriptCaretMovedNotifier,
        SlideThumbnailUpdatedNotifier, CurrentScriptChangedNotifier, ScriptSelectRangeChangedNotifier,
        ActiveScriptsChangedNotifier, SlideBgmModeChangedNotifier, SlideBgmFilePathChangedNotifier,
        SlideBgmVolumeChangedNotifier, SlideBgmDelayChangedNotifier, DoneScriptLineInsertNotifier,
        DoneScriptLineRemovedNotifier, ScriptNarratorChangedNotifier, SeChangedNotifier, SeWaitTypeChangedNotifier,
        SeDurationChangedNotifier, SeVolumeChangedNotifier, SlideSeChangedNotifier, SlideSeWaitTypeChangedNotifier,
        SlideSeDurationChangedNotifier, SlideSeVolumeChangedNotifier, AudioPathChangedNotifier>();
}

String ModelTest::TakeEvents()
{
    return String::Join(std::exchange(m_events, {}), " ");
}

std::shared_ptr<QlnSlide> ModelTest::AddSlide(StringRef snapshot, StringRef narration)
{
    auto slide = QlnSlide::Create(Receiver);
    slide->Owner = Project;
    slide->PptSlide = Serialization::Serializable::FromValue<PptSlide>(Value::ParseJson(snapshot));
    if (!narration.IsEmpty())
        slide->Scripts = slide->CreateScriptsFromText(narration);
    Project->Slides.Add(slide);
    return slide;
}

// Words adjoin in the text, as the separating spaces are not counted, and time runs on across
// them. "今朝:ケサ 雨:アメ" gives the byte ranges 0 to 6 and 6 to 9; four phonemes put the second word at
// 1.0, and three more end it at 1.75. Every word needs its colon, because the part after it is
// read unconditionally.
Value ModelTest::CreateTokens(StringRef words)
{
    constexpr float phonemeTime = 0.25f;

    List<KanteloModel::TokenInfo> tokens;
    int offset = 0;
    float time = 0;
    for (const StringRef word : words.Split(" ")) {
        auto& token = tokens.emplace_back();
        token.Text = word.Split(":")[0];
        token.ByteRange = {offset, offset + static_cast<int>(token.Text.size())};
        offset = token.ByteRange.End;
        token.SetReading(word.Split(":")[1]);
        // The tokens stand for a prediction, so the reading must not count as a user's edit.
        token.IsReadingEdited = false;
        for (auto& syllable : token.Syllables) {
            syllable.Intonation = 2;
            for (auto& phoneme : syllable.Phonemes) {
                phoneme.Duration = phonemeTime;
                phoneme.Time = std::exchange(time, time + phonemeTime);
            }
        }
    }
    return KanteloModel::TokenInfo::ListToValue(tokens);
}

void ModelTest::Predict(QlnScript& script, StringRef words, const Value& answer)
{
    const Value tokens = CreateTokens(words);
    script.UpdateTtsTokens(script.StartPrediction(), tokens, tokens, answer);
}

void ModelTest::SetFoundSound(QlnSeBase& effect, StringRef key, double seconds)
{
    effect.SetAudioItem(key);
    effect.SetDuration(seconds);
    // Set last, because choosing another audio item makes the effect count as not found.
    effect.IsFileFound = true;
}

}

#include "QuillonLib/Editor/SpeechLimits.h"

#include "Ostrel/Speech/KanteloExceptions.h"
#include "Ostrel/Speech/Link/Protocol.h"
#include "QuillonLib/Editor/EditorEvents.h"
#include "QuillonLib/Editor/ProjectWalk.h"

namespace Quillon {

using namespace Zorlin;

SpeechLimit FindSpeechLimit(const QlnScript& script)
{
    if (script.BlockType != QlnScriptBlockType::Speech || script.Mute)
        return SpeechLimit::None;
    if (script.Text.size() > Ostrel::Kantelo::MaxTextBytes || script.IsRefusedAsTooLong)
        return SpeechLimit::TooLongText;
    if (script.PredictState == QlnPredictState::Predicted && script.VoiceDuration > Ostrel::Kantelo::MaxVoiceSeconds)
        return SpeechLimit::TooLongVoice;
    return SpeechLimit::None;
}

StringRef DescribeSpeechLimit(SpeechLimit limit)
{
    switch (limit) {
    case SpeechLimit::TooLongText:
        return Ostrel::Kantelo::KanteloTooLongException::TextTooLong;
    case SpeechLimit::TooLongVoice:
        return Ostrel::Kantelo::KanteloTooLongException::VoiceTooLong;
    case SpeechLimit::None:
        break;
    }
    return {};
}

void AddSpeechLimitWarnings(const SlidePtr& slide, List<SlideWarning>& warnings)
{
    for (const ScriptPtr& script : slide->Scripts) {
        if (const SpeechLimit limit = FindSpeechLimit(*script); limit != SpeechLimit::None) {
            warnings.Add({.Slide = slide,
                .Script = script,
                .WarningKind = limit == SpeechLimit::TooLongText ? SlideWarning::Kind::TooLongText
                                                                 : SlideWarning::Kind::TooLongVoice});
        }
    }
}

namespace {

String describePlace(const QlnSlide& slide, int line)
{
    return String::Format("スライド{}の{}行目", slide.GetIndexInProject() + 1, line + 1);
}

}

String DescribeBlockPlace(const std::shared_ptr<QlnProject>& project, const QlnScript& script)
{
    for (const SlidePtr& slide : ListSlides(project)) {
        for (int line = 0; line < slide->Scripts.Count(); ++line) {
            if (slide->Scripts[line].get() == &script)
                return describePlace(*slide, line);
        }
    }
    return {};
}

String ExplainBlocksBeyondSpeechLimits(const std::shared_ptr<QlnProject>& project)
{
    List<String> blocks;
    for (const SlidePtr& slide : ListShownSlides(project)) {
        for (int line = 0; line < slide->Scripts.Count(); ++line) {
            if (const SpeechLimit limit = FindSpeechLimit(*slide->Scripts[line]); limit != SpeechLimit::None)
                blocks.Add(describePlace(*slide, line) + ": " + DescribeSpeechLimit(limit));
        }
    }
    return blocks.IsEmpty() ? String() : "音声にできないブロックがあります。\r\n" + String::Join(blocks, "\r\n");
}

}

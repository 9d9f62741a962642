// How long a block takes, and when its words are spoken.
#include "QuillonLib/Model/QlnScript.h"

#include "QuillonLib/Base/Preferences.h"
#include "QuillonLib/Model/ModelEnvironment.h"
#include "QuillonLib/Model/QlnProject.h"
#include "QuillonLib/Model/RecordingTimes.h"

namespace Quillon {

using namespace KanteloModel;

namespace {

std::optional<float> getStartTime(const TokenInfo& token, float lead)
{
    if (token.Syllables.IsEmpty() || token.Syllables.front().Phonemes.IsEmpty())
        return std::nullopt;
    return lead + token.Syllables.front().Phonemes.front().Time;
}

float getEndTime(const TokenInfo& token, float lead)
{
    float end = 0;
    for (const Syllable& syllable : token.Syllables) {
        for (const Phoneme& phoneme : syllable.Phonemes)
            end = std::max(end, lead + phoneme.Time + phoneme.Duration);
    }
    return end;
}

}

double QlnScript::EstimatedDuration() const
{
    const double lead = SE->GetWaitedDuration();
    if (BlockType == QlnScriptBlockType::Click) {
        const auto project = findProject();
        return lead
            + RecordingTimes::EstimateClickSeconds(
                ModelEnvironment::Get().GetPreferences().GetEstimatedCaptureClickTime(),
                project ? project->GetClickHold() : std::chrono::milliseconds::zero());
    }
    if (Mute)
        return 0;
    return lead
        + (BlockType == QlnScriptBlockType::Wait ? RecordingTimes::EstimateWaitSeconds(WaitTime)
                                                 : RecordingTimes::EstimatePlaySeconds(VoiceDuration));
}

double QlnScript::GetCharTimeRange(int characterIndex) const
{
    if (characterIndex == 0)
        return 0;
    const auto lead = static_cast<float>(SE->GetWaitedDuration());
    const std::int64_t offset = GetSegmentStartOffset(characterIndex);
    for (const TokenInfo& token : PredictedTokenList) {
        const auto start = getStartTime(token, lead);
        if (start && token.ByteRange.Start <= offset && offset < token.ByteRange.End)
            return *start;
    }
    return 0;
}

double QlnScript::GetCharTime(int characterIndex) const
{
    const auto lead = static_cast<float>(SE->GetWaitedDuration());
    const std::int64_t offset = GetSegmentStartOffset(characterIndex);
    for (const TokenInfo& token : PredictedTokenList) {
        if (token.ByteRange.Start < offset && offset <= token.ByteRange.End)
            return getEndTime(token, lead);
    }
    return lead;
}

int QlnScript::GetCharIndexAtTime(double time, TokenInfo& token) const
{
    const auto lead = static_cast<float>(SE->GetWaitedDuration());
    const auto characters = Text.SplitGraphemes();
    for (const TokenInfo& candidate : PredictedTokenList) {
        const bool isSpoken = getStartTime(candidate, lead).value_or(0) <= time && time < getEndTime(candidate, lead);
        if (!isSpoken || !isIndexOf(Text, candidate.ByteRange.Start))
            continue;
        token = candidate;
        const char* const start = Text.data() + candidate.ByteRange.Start;
        const auto next
            = std::ranges::upper_bound(characters, start, {}, [](auto character) { return character.data(); });
        return static_cast<int>(next - characters.begin()) - 1;
    }
    return characters.Count();
}

}

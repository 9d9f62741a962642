// How long a block takes, and when its words are spoken.
#include "QuillonLib/Model/QlnScript.h"

#include "QuillonLib/Base/Preferences.h"
#include "QuillonLib/Model/ModelEnvironment.h"
#include "QuillonLib/Model/QlnProject.h"
#include "QuillonLib/Model/RecordingTimes.h"

namespace Quillon {

using namespace KanteloModel;

namespace {

// Phoneme times count from the start of the voice, so lead shifts them to the start of the block.
std::optional<float> getStartTime(const TokenPrediction& tokens, std::size_t token, float lead)
{
    const std::span<const Phoneme> phonemes = tokens.GetFirstMoraPhonemes(token);
    if (phonemes.empty())
        return std::nullopt;
    return lead + phonemes.front().Time;
}

// The latest end of all the token's phonemes. Without phonemes it is 0, so GetCharIndexAtTime, for
// which a word ends after the given time, passes over such a word.
float getEndTime(const TokenPrediction& tokens, std::size_t token, float lead)
{
    float end = 0;
    for (const Phoneme& phoneme : tokens.GetPhonemes(token))
        end = std::max(end, lead + phoneme.Time + phoneme.Duration);
    return end;
}

}

double QlnScript::EstimatedDuration() const
{
    const double lead = SE->GetWaitedDuration();
    // Tested before Mute: a muted click still takes its time, while a muted wait or voice takes
    // none, not even that of its sound effect.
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
    for (std::size_t token = 0; token < PredictedTokenList.size(); ++token) {
        const auto start = getStartTime(PredictedTokenList, token, lead);
        const TokenInfo::Range range = PredictedTokenList.GetByteRange(token);
        // The end is exclusive here and inclusive in GetCharTime. With words at bytes 0 to 6 and 6
        // to 12, offset 6 finds the second word here and the first one there.
        if (start && range.Start <= offset && offset < range.End)
            return *start;
    }
    return 0;
}

double QlnScript::GetCharTime(int characterIndex) const
{
    const auto lead = static_cast<float>(SE->GetWaitedDuration());
    const std::int64_t offset = GetSegmentStartOffset(characterIndex);
    for (std::size_t token = 0; token < PredictedTokenList.size(); ++token) {
        const TokenInfo::Range range = PredictedTokenList.GetByteRange(token);
        if (range.Start < offset && offset <= range.End)
            return getEndTime(PredictedTokenList, token, lead);
    }
    // No word ends at or spans the offset, as at offset 0, so the time is that at which the voice
    // begins.
    return lead;
}

int QlnScript::GetCharIndexAtTime(double time, TokenInfo& token) const
{
    const auto lead = static_cast<float>(SE->GetWaitedDuration());
    const auto characters = Text.SplitGraphemes();
    for (std::size_t candidate = 0; candidate < PredictedTokenList.size(); ++candidate) {
        const bool isSpoken = getStartTime(PredictedTokenList, candidate, lead).value_or(0) <= time
            && time < getEndTime(PredictedTokenList, candidate, lead);
        // The ranges are those of the last prediction. If the text has been shortened since, a
        // word may start beyond its end and is skipped.
        const int start = PredictedTokenList.GetByteRange(candidate).Start;
        if (!isSpoken || !isIndexOf(Text, start))
            continue;
        token = PredictedTokenList.GetToken(candidate);
        // Finds the last character that starts at or before the word. With characters at bytes 0,
        // 3 and 6 and a word at 3, upper_bound gives index 2, and the result is 1.
        const auto next = std::ranges::upper_bound(
            characters, Text.data() + start, {}, [](auto character) { return character.data(); });
        return static_cast<int>(next - characters.begin()) - 1;
    }
    return characters.Count();
}

}

/*
 * Brings the numbers of a block's stored voice settings and token edits within the ranges that the
 * header declares, changing them in place. Quantities are limited, whereas a value of the wrong
 * shape or an unknown accent throws InvalidFormatException.
 */
#include "QuillonLib/Model/QlnValueRanges.h"

#include <algorithm>
#include <limits>

namespace Quillon::ValueRanges {

using namespace Zorlin;
using Property::Value;

namespace {

// Read as a float member is: a null or a text is no setting.
void limitStored(Value& number, const Range<float>& range)
{
    number = Serialization::LimitToRange(Serialization::ReadRealNumber(number), range);
}

void requireObject(const Value& value)
{
    if (!value.IsObject())
        throw InvalidFormatException("Value format is incorrect: voice settings are not an object");
}

void requireAccent(int accent)
{
    if (std::ranges::find(Accents, accent) == std::end(Accents))
        throw InvalidFormatException(String::Format("Value format is incorrect: {} is no accent", accent));
}

// End takes the limited Start as its lower bound, so a range cannot end before it starts: with a
// Start of 8, End is held to at least 8.
KanteloModel::TokenInfo::Range limitRange(KanteloModel::TokenInfo::Range range)
{
    const int start = Serialization::LimitToRange(range.Start, TextOffset);
    return {start, Serialization::LimitToRange(range.End, Range<int>{start, TextOffset.Maximum})};
}

}

void LimitVoiceSettings(Value& settings, Value& emotions)
{
    // Both values are checked before either is changed, so a wrong emotions value leaves the
    // settings untouched.
    requireObject(settings);
    requireObject(emotions);
    for (auto& [key, percent] : settings.AsObject()) {
        const auto* setting = std::ranges::find(VoiceSettings, StringRef(key), &VoiceSetting::Key);
        // For keys missing from VoiceSettings: the bounds are the finite limits of a float, so the
        // number is not narrowed to a percentage.
        constexpr Range<float> anyNumber{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::max()};
        limitStored(percent, setting != std::end(VoiceSettings) ? setting->Percent : anyNumber);
    }
    for (auto& [key, weight] : emotions.AsObject())
        limitStored(weight, EmotionPercent);
}

void LimitTokenEdits(KanteloModel::TokenEdits& tokens)
{
    tokens.ChangeEach([](KanteloModel::TokenInfo& token) {
        token.ByteRange = limitRange(token.ByteRange);
        token.CodePointRange = limitRange(token.CodePointRange);
        for (KanteloModel::Syllable& syllable : token.Syllables) {
            // An accent is a choice and not a quantity, so it is refused, not moved to a
            // neighbour.
            requireAccent(syllable.Accent);
            syllable.Intonation = Serialization::LimitToRange(syllable.Intonation, IntonationOffset);
            for (KanteloModel::Phoneme& phoneme : syllable.Phonemes) {
                phoneme.Duration = Serialization::LimitToRange(phoneme.Duration, DurationFactor);
                phoneme.Time = Serialization::LimitToRange(phoneme.Time, PhonemeTime);
            }
        }
    });
}

}

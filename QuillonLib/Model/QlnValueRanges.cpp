#include "QuillonLib/Model/QlnValueRanges.h"

#include <algorithm>

namespace Quillon::ValueRanges {

using namespace Zorlin;
using Property::Value;

namespace {

void limitStored(Value& number, const Range<float>& range)
{
    number = Serialization::LimitToRange(number.ToFloat(), range);
}

void requireObject(const Value& value)
{
    if (!value.IsObject())
        throw InvalidFormatException("Value format is incorrect: voice settings are not an object");
}

}

void LimitVoiceSettings(Value& settings, Value& emotions)
{
    requireObject(settings);
    requireObject(emotions);
    for (auto& [key, percent] : settings.AsObject()) {
        const auto* setting = std::ranges::find(VoiceSettings, StringRef(key), &VoiceSetting::Key);
        if (setting != std::end(VoiceSettings))
            limitStored(percent, setting->Percent);
    }
    for (auto& [key, weight] : emotions.AsObject())
        limitStored(weight, EmotionPercent);
}

void LimitTokenEdits(List<KanteloModel::TokenInfo>& tokens)
{
    for (KanteloModel::TokenInfo& token : tokens) {
        for (KanteloModel::Syllable& syllable : token.Syllables) {
            syllable.Intonation = Serialization::LimitToRange(syllable.Intonation, IntonationOffset);
            for (KanteloModel::Phoneme& phoneme : syllable.Phonemes)
                phoneme.Duration = Serialization::LimitToRange(phoneme.Duration, DurationFactor);
        }
    }
}

}

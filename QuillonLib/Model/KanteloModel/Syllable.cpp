/*
 * Converts phonemes and syllables to and from the value form, and finds the phoneme that gives a
 * syllable its length. A syllable reads and writes its phonemes through the phoneme's own
 * conversion, and the numbers of both come in through ReadInt and ReadFloat, so a null number
 * becomes 0 here and not the default of the field.
 */
#include "QuillonLib/Model/KanteloModel/Syllable.h"

#include "ZorlinCore/Property/ValueLists.h"
#include "ZorlinCore/Serialization/BoxTraits.h"

#include <algorithm>
#include <functional>
#include <limits>

namespace Quillon::KanteloModel {

using namespace Zorlin::Property;

int ReadInt(const Value& value)
{
    using Limits = std::numeric_limits<int>;
    const std::int64_t number = value.IsNull() ? 0 : Zorlin::Serialization::ReadWholeNumber(value);
    // Clamped while still 64 bits wide: 3000000000 becomes 2147483647, where the cast alone would
    // make it -1294967296.
    return static_cast<int>(std::clamp<std::int64_t>(number, Limits::min(), Limits::max()));
}

float ReadFloat(const Value& value)
{
    return value.IsNull() ? 0 : Zorlin::Serialization::ReadRealNumber(value);
}

bool Phoneme::IsVowelLike() const
{
    static constexpr Zorlin::StringRef symbols[] = {"a", "i", "u", "e", "o", "N", "cl", "sil", "pau"};
    return std::ranges::find(symbols, Zorlin::StringRef(Symbol.Get())) != std::end(symbols);
}

Value Phoneme::ToValue() const
{
    return Value::CreateObject({{"d", Duration}, {"s", Symbol.Get()}, {"t", Time}});
}

Phoneme Phoneme::FromValue(const Value& value)
{
    return {.Symbol = value["s"].AsString(), .Duration = ReadFloat(value["d"]), .Time = ReadFloat(value["t"])};
}

float Syllable::GetVowelDuration() const
{
    // Searched from the end, so that of "k", "a", "N" the duration of "N" is given and not that of
    // "a".
    const auto vowel = std::find_if(Phonemes.rbegin(), Phonemes.rend(), std::mem_fn(&Phoneme::IsVowelLike));
    return vowel == Phonemes.rend() ? 0 : vowel->Duration;
}

Value Syllable::ToValue() const
{
    Value value = Value::CreateObject(
        {{"a", Accent}, {"i", Intonation}, {"ig", IsAccentProvisional}, {"s", Text.Get()}, {"u", IsUserAccent}});
    value["p"] = ToValueArray(Phonemes);
    return value;
}

Syllable Syllable::FromValue(const Value& value)
{
    return {
        .Text = value["s"].AsString(),
        .Accent = ReadInt(value["a"]),
        .Intonation = ReadFloat(value["i"]),
        .IsAccentProvisional = value["ig"].ToBool(),
        .IsUserAccent = value["u"].ToBool(),
        .Phonemes = FromValueArray<Phoneme>(value["p"]),
    };
}

}

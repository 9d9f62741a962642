/*
 * Converts words to and from the value form and applies readings and predictions to them. A
 * retyped reading marks the word as edited, and that mark decides in MergePrediction whether a
 * prediction with another reading may replace it. Taking a word whole from a prediction ends in
 * ClearProsody, since the numbers of a prediction are absolute and those of an edit are relative
 * to it.
 */
#include "QuillonLib/Model/KanteloModel/TokenInfo.h"

#include "QuillonLib/Model/KanteloModel/Kana.h"
#include "ZorlinCore/Property/ValueLists.h"

namespace Quillon::KanteloModel {

using namespace Zorlin;
using namespace Zorlin::Property;

namespace {

Value writeRange(TokenInfo::Range range)
{
    return Value::CreateArray({range.Start, range.End});
}

TokenInfo::Range readRange(const Value& value)
{
    // Anything but an array of at least two elements reads as the range from 0 to 0; elements
    // after the second are ignored.
    if (!value.IsArray() || value.Size() < 2)
        return {};
    return {ReadInt(value[0]), ReadInt(value[1])};
}

bool haveSameReading(const TokenInfo& a, const TokenInfo& b)
{
    // Of the syllables only the texts count, so accents, intonations and phonemes may differ.
    // Lists of different lengths are unequal, which lets MergePrediction use one index for both.
    return a.Text == b.Text && a.Language == b.Language
        && std::ranges::equal(a.Syllables, b.Syllables, {}, &Syllable::Text, &Syllable::Text);
}

}

Value TokenInfo::ToValue() const
{
    Value value
        = Value::CreateObject({{"lang", Language}, {"pe", IsReadingEdited}, {"pos", PartOfSpeech}, {"s", Text}});
    value["r8"] = writeRange(ByteRange);
    value["r32"] = writeRange(CodePointRange);
    value["syl"] = ToValueArray(Syllables);
    return value;
}

TokenInfo TokenInfo::FromValue(const Value& value)
{
    return {
        .Text = value["s"].AsString(),
        .PartOfSpeech = ReadInt(value["pos"]),
        .Language = ReadInt(value["lang"]),
        .IsReadingEdited = value["pe"].ToBool(),
        .ByteRange = readRange(value["r8"]),
        .CodePointRange = readRange(value["r32"]),
        .Syllables = FromValueArray<Syllable>(value["syl"]),
    };
}

Value TokenInfo::ListToValue(const List<TokenInfo>& tokens)
{
    return ToValueArray(tokens);
}

List<TokenInfo> TokenInfo::ListFromValue(const Value& value)
{
    return value.IsArray() ? FromValueArray<TokenInfo>(value) : List<TokenInfo>();
}

String TokenInfo::GetReading() const
{
    String reading;
    for (const Syllable& syllable : Syllables)
        reading += syllable.Text.Get();
    return reading;
}

void TokenInfo::SetReading(StringRef katakana)
{
    List<Syllable> syllables;
    for (const String& mora : SplitMoras(katakana)) {
        // IsUserAccent stays false, so the next prediction with this same reading replaces these
        // accents by its own.
        Syllable syllable{
            .Text = mora,
            .Accent = syllables.IsEmpty() ? Syllable::LowAccent : Syllable::HighAccent,
            .IsAccentProvisional = true,
        };
        List<String> symbols;
        MoraToPhonemes(mora, symbols);
        for (const String& symbol : symbols)
            syllable.Phonemes.Add({.Symbol = symbol});
        syllables.Add(std::move(syllable));
    }
    // Swapped in only when complete, so the old syllables stay if a step above throws.
    Syllables = std::move(syllables);
    IsReadingEdited = true;
}

void TokenInfo::ClearProsody()
{
    for (Syllable& syllable : Syllables) {
        // An offset of 0 and a factor of 1 change nothing in the voice. Accents and their flags
        // stay.
        syllable.Intonation = 0;
        for (Phoneme& phoneme : syllable.Phonemes)
            phoneme.Duration = 1;
    }
}

void TokenInfo::SetFromPrediction(const Value& prediction)
{
    SetFromPrediction(FromValue(prediction));
}

void TokenInfo::SetFromPrediction(const TokenInfo& predicted)
{
    Text = predicted.Text;
    PartOfSpeech = predicted.PartOfSpeech;
    Language = predicted.Language;
    Syllables = predicted.Syllables;
    // Without the mark, a later prediction may replace the reading again.
    IsReadingEdited = false;
    ClearProsody();
}

void TokenInfo::MergePrediction(const Value& prediction)
{
    MergePrediction(FromValue(prediction));
}

void TokenInfo::MergePrediction(const TokenInfo& predicted)
{
    if (!haveSameReading(*this, predicted)) {
        // A reading that the user typed stays as long as the word's text is the same, and then
        // nothing of the prediction is taken, not even its part of speech. An unedited reading, or
        // a word whose text changed, is replaced whole.
        if (!IsReadingEdited || Text != predicted.Text)
            SetFromPrediction(predicted);
        return;
    }

    PartOfSpeech = predicted.PartOfSpeech;
    // The readings match here, so both have the same number of syllables. Intonations and phoneme
    // durations are left alone, as they are the user's edits.
    for (std::size_t i = 0; i < Syllables.size(); ++i) {
        if (!Syllables[i].IsUserAccent)
            Syllables[i].Accent = predicted.Syllables[i].Accent;
    }
}

}

#include "QuillonLib/Views/Panels/TokenValues.h"

#include "QuillonLib/Model/QlnScript.h"

namespace Quillon {

using KanteloModel::Syllable;
using Zorlin::Property::Value;

namespace {

const Value& FindEngineIntonation(const QlnScript& script, const SyllableLayout& cell)
{
    const Value* syllables = script.InitialTokens[cell.token].FindMember("syl");
    const Value* intonation = syllables ? (*syllables)[cell.syllable].FindMember("i") : nullptr;
    return intonation ? *intonation : Value::Null;
}

}

int GetSyllableAccent(const QlnScript& script, const SyllableLayout& cell)
{
    const Syllable* syllable = script.GetSyllable(cell.token, cell.syllable);
    return syllable ? syllable->Accent : Syllable::NoAccent;
}

float GetEngineIntonation(const QlnScript& script, const SyllableLayout& cell)
{
    return FindEngineIntonation(script, cell).ToFloat();
}

float GetSyllableIntonation(const QlnScript& script, const SyllableLayout& cell)
{
    const Syllable* syllable = script.GetSyllable(cell.token, cell.syllable);
    const Value& engine = FindEngineIntonation(script, cell);
    return syllable && (engine.IsNumber() || engine.IsNull()) ? syllable->Intonation + engine.ToFloat() : 0;
}

float GetSyllableDuration(const QlnScript& script, const SyllableLayout& cell)
{
    const Syllable* syllable = script.GetSyllable(cell.token, cell.syllable);
    return syllable ? syllable->GetVowelDuration() : 0;
}

}

/*
 * Looks up the values of one cell by its token and mora index. Accent, duration and the user's
 * intonation offset come from the script's present moras, while the engine's pitch comes from
 * InitialTokenList. The two can differ in length, so each lookup checks its own range.
 */
#include "QuillonLib/Views/Panels/TokenValues.h"

#include "QuillonLib/Model/QlnScript.h"

namespace Quillon {

using KanteloModel::Syllable;
using Zorlin::Property::Value;

namespace {

/// 0 where the speech program gave none.
float FindEngineIntonation(const QlnScript& script, const SyllableLayout& cell)
{
    // The negative checks are needed beside the std::cmp functions, which compare true values: -1
    // is not greater than or equal to any size and would pass as an index.
    const auto& tokens = script.InitialTokenList;
    if (!tokens || cell.token < 0 || std::cmp_greater_equal(cell.token, tokens->size()))
        return 0;
    const auto moras = tokens->GetMoras(cell.token);
    return cell.syllable >= 0 && std::cmp_less(cell.syllable, moras.size()) ? moras[cell.syllable].Intonation : 0;
}

}

int GetSyllableAccent(const QlnScript& script, const SyllableLayout& cell)
{
    const std::optional<Syllable> syllable = script.GetSyllable(cell.token, cell.syllable);
    return syllable ? syllable->Accent : Syllable::NoAccent;
}

float GetEngineIntonation(const QlnScript& script, const SyllableLayout& cell)
{
    return FindEngineIntonation(script, cell);
}

// An offset of -0.5 on an engine pitch of 1.25 gives 0.75. A mora that the engine did not have
// shows its offset alone.
float GetSyllableIntonation(const QlnScript& script, const SyllableLayout& cell)
{
    const std::optional<Syllable> syllable = script.GetSyllable(cell.token, cell.syllable);
    return syllable ? syllable->Intonation + FindEngineIntonation(script, cell) : 0;
}

float GetSyllableDuration(const QlnScript& script, const SyllableLayout& cell)
{
    const std::optional<Syllable> syllable = script.GetSyllable(cell.token, cell.syllable);
    return syllable ? syllable->GetVowelDuration() : 0;
}

}

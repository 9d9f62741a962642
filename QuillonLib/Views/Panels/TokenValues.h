#pragma once

#include "QuillonLib/Views/Panels/TokenRow.h"

// What a block holds for the mora of a cell. The row follows the last prediction and these follow every edit, so a
// cell may have no mora for a moment.
namespace Quillon {

class QlnScript;

/// KanteloModel::Syllable::NoAccent without a mora.
int GetSyllableAccent(const QlnScript& script, const SyllableLayout& cell);

/// The pitch that the speech program gave the mora before any edit; 0 for one that it did not have, as in a reading
/// that was retyped longer. Throws Zorlin::InvalidFormatException for a value that is no number.
float GetEngineIntonation(const QlnScript& script, const SyllableLayout& cell);

/// That pitch plus the user's offset; 0 without a mora, or when the pitch is no number.
float GetSyllableIntonation(const QlnScript& script, const SyllableLayout& cell);

/// The factor on the mora's length; 0 without a mora.
float GetSyllableDuration(const QlnScript& script, const SyllableLayout& cell);

}

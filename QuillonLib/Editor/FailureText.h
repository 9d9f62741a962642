#pragma once

#include "ZorlinCore/Files/Path.h"

#include <exception>

namespace Quillon {

/// What the user reads of a failure: a sentence that says what happened and what to do, then the exception's own
/// text on a line of its own. A text that is the user's already is left as it is. `file` is the one that the failed
/// operation read or wrote, when there is one. `failure`, when given, opens the text, also before a text of the user's:
/// a sentence that says what could not be done.
Zorlin::String ExplainFailure(
    const std::exception& exception, const Zorlin::Path& file = {}, Zorlin::StringRef failure = {});

/// A voice that did not come: "音声の合成に失敗しました。" and the reason. A reason in the speech program's own words
/// is put into the user's first, and follows on a line of its own.
Zorlin::String ExplainSynthesisFailure(Zorlin::StringRef reason);

/// Sound that cannot be played, for the sound server did not answer.
Zorlin::String ExplainSoundOutFailure(const std::exception& exception);

}

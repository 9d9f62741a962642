#pragma once

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Files/Path.h"

namespace Zorlin {

/// Why an install into a root, or the lock of a program that removes what installs put there, was refused before
/// anything changed. Its text is the developers'; the program that installs tells the user in its own words.
class StagedInstallRefusedException : public IOException {
public:
    enum class Cause {
        /// Another install or recovery holds the root, or a program that removes what they put there does (EBUSY).
        Busy,
        /// An install holds the root, as LockRoot finds it (EBUSY).
        Installing,
        /// An unfinished install is still there: another process works on it, or its recovery failed (EBUSY).
        Unfinished,
        /// An unfinished install is still there that cannot be taken back, since the root cannot be changed (the
        /// system's error number).
        UnfinishedInReadOnlyRoot,
        /// Nothing is left there, but the root cannot be changed (the system's error number).
        ReadOnlyRoot,
    };

    StagedInstallRefusedException(Cause cause, const Path& root, int code);

    Cause GetCause() const { return m_cause; }
    const Path& GetRoot() const { return m_root; }

private:
    Cause m_cause;
    Path m_root;
};

}

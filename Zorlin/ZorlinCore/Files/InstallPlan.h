#pragma once

#include "ZorlinCore/Files/Path.h"
#include "ZorlinCore/List.h"

namespace Zorlin {

/// What a staged install is about to do, written down before its first move, so that the moves of one that is killed
/// part way can be taken back, or its record be made, by the next.
struct InstallPlan {
    struct Move {
        String Target; ///< Relative to the root.
        String Staged; ///< Relative to the staging folder.
        bool Replaces = false; ///< The file that it replaces waits in the staging folder until the install stands.
    };

    /// Relative to the root, in the order of their creation.
    List<String> Folders;
    List<Move> Moves;
    /// What the install is to leave recorded.
    List<String> Record;

    /// All old or all new, and on the disk when this returns.
    void Write(const Path& file) const;
    /// Throws for a plan that cannot be read.
    static InstallPlan Read(const Path& file);
};

}

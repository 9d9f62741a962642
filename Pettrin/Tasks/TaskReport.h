#pragma once

#include "ZorlinCore/Text/String.h"

namespace Quillon::Setup {

/// Where a task tells how it is getting on, and asks what it must: a window, or the pipe to the process that has the
/// window.
class TaskReport {
public:
    virtual ~TaskReport() = default;

    /// From here on the progress has values.
    virtual void StartMeasuring() = 0;
    /// From 0 to 1.
    virtual void SetProgress(double fraction) = 0;
    virtual void SetMessage(Zorlin::StringRef text) = 0;
    /// A problem that lets the task go on, but makes it fail in the end.
    virtual void AddFailure(Zorlin::StringRef text) = 0;
    /// Asks the user to end the main program, which still runs: false when the user would rather give up.
    virtual bool AskToEndProgram() = 0;
};

}

#pragma once

#include "ZorlinCore/Text/String.h"

namespace Quillon {

class AutoCaptureOperation;

/// What reports call the step: its name, but "NextSlide" for a click that leaves the slide, and "Index 3" for an index.
Zorlin::String GetReportName(const AutoCaptureOperation& step);

/// The text that tells the user when each step of a recording happened and how long it took.
class CaptureReport {
public:
    /// `time` is the step's stamp as a position in the video. Both are in seconds.
    void AddStep(const AutoCaptureOperation& step, double time, double elapsed);
    /// The closing line about the time that went into clicks; there is none without a click.
    void AddClickSummary();

    const Zorlin::String& GetText() const { return m_text; }

private:
    Zorlin::String m_text;
    double m_clickSeconds = 0;
    int m_clickCount = 0;
};

}

/*
 * Builds the report as plain text, one line for each step in the order of the AddStep calls, while
 * a click count and a sum of seconds run alongside. AddClickSummary turns those two into a closing
 * line, so it belongs after the last step.
 */
#include "QuillonLib/Capture/CaptureReport.h"

#include "QuillonLib/Base/TimeText.h"
#include "QuillonLib/Model/AutoCaptureOperation.h"

namespace Quillon {

using Zorlin::String;

namespace {

bool IsClick(const AutoCaptureOperation& step)
{
    return dynamic_cast<const AutoCaptureOperationClick*>(&step) != nullptr;
}

}

String GetReportName(const AutoCaptureOperation& step)
{
    if (const auto* index = dynamic_cast<const AutoCaptureOperationIndex*>(&step))
        return String::Format("Index {}", index->Index);
    if (IsClick(step) && step.LogType == QlnVideoLogType::NextSlide)
        return "NextSlide";
    return step.GetName();
}

void CaptureReport::AddStep(const AutoCaptureOperation& step, double time, double elapsed)
{
    const bool hasPlannedLength = !IsClick(step) && !step.IsIndex();
    const String length = hasPlannedLength
        ? String::Format("{} ({})", FormatTimeCode(step.Duration), FormatTimeCode(elapsed))
        : FormatTimeCode(elapsed);
    m_text += String::Format("{} - {} - {}\n", FormatTimeCode(time), GetReportName(step), length);
    // A position check adds its seconds but no click, so two clicks of 1 s each and a check of 2 s
    // give a total of 4 s and an average of 2 s.
    if (IsClick(step))
        ++m_clickCount;
    // A position check waits for the click before it to take effect.
    if (IsClick(step) || dynamic_cast<const AutoCaptureOperationCheckPostion*>(&step))
        m_clickSeconds += elapsed;
}

void CaptureReport::AddClickSummary()
{
    // Also keeps the average below from dividing by zero.
    if (m_clickCount == 0)
        return;
    m_text += String::Format(
        "Click Time: total {} avg {}\n", FormatTimeCode(m_clickSeconds), FormatTimeCode(m_clickSeconds / m_clickCount));
}

}

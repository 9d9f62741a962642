/*
 * Words what the user is told about sound that cannot be heard: a warning beforehand, from the
 * output's present level, and a message afterwards, from the stretches found inaudible.
 */
#include "QuillonLib/Capture/RecordedOutput.h"

#include "Ostrel/Sound/SoundCapture.h"
#include "QuillonLib/Base/TimeText.h"
#include "ZorlinCore/Diagnostics/Logger.h"

#include <cmath>

namespace Quillon {

using Zorlin::String;

std::optional<OutputWarning> FindRecordedOutputWarning()
{
    try {
        const Ostrel::SoundCapture::OutputLevel level = Ostrel::SoundCapture::GetOutputLevel();
        // Asked first, so that a muted output gets the remedy of unmuting and not the one about
        // volume.
        if (level.IsSilent())
            return OutputWarning{SilentOutputText, "ミュートを解除して"};
        if (level.IsInaudible())
            return OutputWarning{QuietOutputText, "音量を100%にして"};
        return std::nullopt;
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        return std::nullopt;
    }
}

void RestoreRecordedOutput()
{
    Ostrel::SoundCapture::RestoreOutputLevel();
}

String DescribeInaudibleVideo(const std::vector<InaudibleSpan>& spans)
{
    if (spans.empty())
        return {};
    String where;
    // One stretch from the start without an end is the whole video, so no times are named.
    if (spans.size() == 1 && spans.front().Begin <= 0 && !spans.front().End) {
        where = "動画に";
    } else {
        // Later stretches are joined by "、"; one without an end reads "以降", from there on.
        for (const InaudibleSpan& span : spans) {
            where += where.IsEmpty() ? "動画の" : "、";
            // Rounded out, so that a stretch shorter than a second still has one.
            where += span.End ? String::Format("{}から{}まで", FormatMinutesAndSeconds(span.Begin),
                         FormatMinutesAndSeconds(std::ceil(*span.End)))
                              : String::Format("{}以降", FormatMinutesAndSeconds(span.Begin));
        }
        where += "は";
    }
    // `where` ends in "に" or "は", so either form runs on into the closing words.
    return "プレゼンテーションの録画は終わりましたが、音声の出力がミュートされていたか音量が小さすぎたため、" + where
        + "音が聞こえません。";
}

}

/*
 * Puts the report together from independent parts, each made by a function that returns its
 * finished text. CreateProjectReport runs them in a fixed order and appends what they return, so a
 * part that throws costs only its own text. The two timing parts add up durations from zero, so
 * their times count from the start of the project and not of a slide.
 */
#include "QuillonLib/Views/Dialogs/ProjectReport.h"

#include "QuillonLib/Base/TimeText.h"
#include "QuillonLib/Capture/CaptureReport.h"
#include "QuillonLib/Editor/Preview/PictureDeck.h"
#include "QuillonLib/Editor/ProjectEditor.h"
#include "QuillonLib/Model/AutoCaptureOperation.h"
#include "QuillonLib/Model/QlnProject.h"
#include "ZorlinCore/Diagnostics/Logger.h"

#include <chrono>

namespace Quillon {

using namespace Zorlin;

namespace {

String makeHeading(StringRef heading)
{
    constexpr StringRef Rule = "----------------------------------\n";
    return String::Format("\n{}{}\n{}", Rule, heading, Rule);
}

String describePath(StringRef label, const Path& path)
{
    return String::Format("{}:\n {}\n", label, path.ToNativeString());
}

// The file time is local already.
String describeSyncTime(std::int64_t fileTime)
{
    using namespace std::chrono;
    // A tick is 100 nanoseconds, counted from the start of 1601: 864'000'000'000 ticks are 86400
    // seconds and give 1601/1/2 0:0:0. Fractions of a second are cut off, and the numbers get no
    // leading zeros.
    constexpr std::int64_t TicksPerSecond = 10'000'000;
    // A negative time yields no line, while 0 is printed as the first moment of 1601.
    if (fileTime < 0)
        return {};
    const auto time = local_days(1601y / January / 1) + seconds(fileTime / TicksPerSecond);
    const year_month_day date(floor<days>(time));
    const hh_mm_ss clock(time - floor<days>(time));
    return String::Format("同期済みプレゼンテーションの最終更新日時: {}/{}/{} {}:{}:{}\n",
        static_cast<int>(date.year()), static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
        clock.hours().count(), clock.minutes().count(), clock.seconds().count());
}

String describeSlides(const QlnProject& project)
{
    return makeHeading("スライド情報") + describeSyncTime(project.PptSlideLastWriteTime)
        + String::Format("スライド枚数: {}\n", project.Slides.Count());
}

// The slides supply the text themselves: each call gets the same string, and nothing else of it is
// used here.
String describeEffects(const QlnProject& project)
{
    String text = makeHeading("録画情報");
    for (const auto& slide : project.Slides)
        slide->CreateCaptureOperation(text);
    return text;
}

// A script's StartTime counts from the start of its slide, so the slide's start is added: after a
// slide of 10 seconds, a click at 2 is listed at 12.
String describeSlideTimes(const QlnProject& project)
{
    String text = makeHeading("プロジェクトの時刻情報");
    double start = 0;
    for (int number = 1; const auto& slide : project.Slides) {
        // Comes before StartTime and Duration are read below, so that the list shows updated
        // times.
        slide->UpdateTimestamps();
        text += String::Format("{} - Slide Start {}\n", FormatTimeCode(start), number++);
        for (const auto& script : slide->Scripts) {
            if (script->BlockType == QlnScriptBlockType::Click)
                text += String::Format("{} - Click\n", FormatTimeCode(start + script->StartTime));
        }
        start += slide->Duration;
    }
    return text;
}

/// The video in use, of the deck of this copy of the project; without one, where videos were kept before each deck had
/// its own.
Path findVideo(const QlnProject& project)
{
    return FindPreviewVideo(project).value_or(project.GetPreviewVideoPath());
}

// Hidden slides add neither lines nor time, so these times can run earlier than those of
// describeSlideTimes, which counts hidden slides too.
String describeSteps(const ProjectEditor& editor)
{
    String text = makeHeading("録画コマンドの時刻情報");
    double start = 0;
    for (const auto& slide : editor.GetProject()->Slides) {
        if (slide->IsHidden())
            continue;
        for (const auto& step : slide->CreateCaptureOperationWithVoice(editor)) {
            text += String::Format(
                "{} - {} - {}\n", FormatTimeCode(start), GetReportName(*step), FormatTimeCode(step->Duration));
            start += step->Duration;
        }
    }
    return text;
}

}

// Needs an editor that has a project, as ProjectInfoDialog makes sure of before the call.
String CreateProjectReport(const ProjectEditor& editor)
{
    const QlnProject& project = *editor.GetProject();
    String report;
    const auto addPart = [&](const auto& describe) {
        try {
            // The part is finished before it is appended, so a failure cannot leave half of it in
            // the report.
            report += describe();
        } catch (const std::exception& exception) {
            Logger::LogException(exception, "ProjectInfoDialog", __FILE__, __LINE__);
        }
    };

    addPart([&] { return describePath("プレビュー動画ファイル", findVideo(project)); });
    addPart([&] { return describePath("プレビューログファイル", GetPreviewVideoLog(findVideo(project))); });
    addPart([&] { return describePath("スライドサムネイル", project.GetSlideImageDir()); });
    addPart([&] { return describeSlides(project); });
    addPart([&] { return describeEffects(project); });
    addPart([&] { return describeSlideTimes(project); });
    addPart([&] { return describeSteps(editor); });
    if (!project.OperationReport.IsEmpty())
        report += makeHeading("録画の時刻情報") + project.OperationReport;
    return report;
}

}

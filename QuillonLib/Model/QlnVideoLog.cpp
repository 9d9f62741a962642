/*
 * Converts between recording steps, log lines and QlnVideoLog entries. Writing and reading share
 * one table of type names, indexed by the enum's value, so the two directions agree.
 */
#include "QuillonLib/Model/QlnVideoLog.h"

#include "QuillonLib/Model/AutoCaptureOperation.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"

#include <array>
#include <charconv>

namespace Quillon {

using namespace Zorlin;

namespace {

// In the order of QlnVideoLogType.
constexpr std::array<StringRef, 8> TypeNames
    = {"EndTransition", "EndEffect", "NextSlide", "NextEffect", "SE", "BGM", "Title", "Check"};

// The decimal number that the text begins with, or 0.
double parseLeadingNumber(StringRef field)
{
    // from_chars takes neither leading blanks nor a plus sign, so both are removed first.
    StringRef text = field.TrimStart();
    if (text.starts_with('+'))
        text.remove_prefix(1);
    double number = 0;
    // The result is not checked: on failure number keeps its 0, and text after the digits is
    // ignored, so "12.5x" gives 12.5.
    std::from_chars(text.data(), text.data() + text.size(), number);
    // from_chars also accepts "inf" and "nan", which are no times.
    return std::isfinite(number) ? number : 0;
}

QlnVideoLogType parseType(StringRef name)
{
    const auto found = std::ranges::find(TypeNames, name);
    if (found == TypeNames.end())
        ZORLIN_THROW(InvalidFormatException(String::Format("Unknown Log Type: {}", name)));
    return static_cast<QlnVideoLogType>(found - TypeNames.begin());
}

}

std::shared_ptr<QlnVideoLog> QlnVideoLog::Parse(StringRef line)
{
    const List<StringRef> fields = line.Split(",");
    if (fields.size() < 3)
        return nullptr;
    const double time = parseLeadingNumber(fields[0]);
    return std::make_shared<QlnVideoLog>(QlnVideoLog{parseType(fields[2]), time, time, fields[1]});
}

String QlnVideoLog::ToString(double seconds, const AutoCaptureOperation& step)
{
    // A comma left in the text would shift the type out of the third field, where Parse looks for
    // it.
    const String text = step.LogText.Replace(",", " ").Replace("\r", " ").Replace("\n", " ");
    const auto type = static_cast<std::size_t>(step.LogType);
    return String::Format("{},{},{}", seconds, text, type < TypeNames.size() ? TypeNames[type] : "");
}

}

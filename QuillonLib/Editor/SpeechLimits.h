#pragma once

#include "QuillonLib/Model/QlnProject.h"

// What the speech program cannot voice. The user mends it by splitting the block, so it is told where the text is
// typed and before a preview or a recording, with the slide and the line, in place of a voice of no length.
namespace Quillon {

enum class SpeechLimit {
    None,
    /// Its text or its reading is longer than the program takes.
    TooLongText,
    /// Its voice, as predicted, is longer than the client takes.
    TooLongVoice,
};

/// None for a block that is not voiced. As far as is known now: a text too long to send is known at once, a reading or
/// a voice too long once the program has refused or predicted it.
SpeechLimit FindSpeechLimit(const QlnScript& script);
/// The user's words; empty for None.
Zorlin::StringRef DescribeSpeechLimit(SpeechLimit limit);

/// Adds one warning for each block of the slide that cannot be voiced.
void AddSpeechLimitWarnings(const std::shared_ptr<QlnSlide>& slide, Zorlin::List<SlideWarning>& warnings);

/// "スライド3の2行目", as the slide list numbers the slides; empty for a block of no slide of the project.
Zorlin::String DescribeBlockPlace(const std::shared_ptr<QlnProject>& project, const QlnScript& script);

/// A first line, then "スライド3の2行目: …" for each block of the shown slides that cannot be voiced, in their order;
/// empty when every one can.
Zorlin::String ExplainBlocksBeyondSpeechLimits(const std::shared_ptr<QlnProject>& project);

}

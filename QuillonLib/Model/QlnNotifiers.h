#pragma once

#include "ZorlinCore/Graphics/Vector2.h"
#include "ZorlinCore/Serialization/BasicNotifier.h"
#include "ZorlinCore/Text/String.h"

#include <cstdint>
#include <memory>

// The kinds of change that the objects of a project report.
namespace Quillon {

class QlnProject;
class QlnScript;
class QlnScriptSE;
class QlnSlide;
class QlnSlideSE;

/// Its callbacks get the object that changed, then the further arguments.
template <typename Sender, typename... Arguments>
class QlnNotifier : public Zorlin::BasicNotifier<std::shared_ptr<Sender>, Arguments...> {
};

/// The byte offset and the inserted text.
class DoneScriptTextInsertNotifier : public QlnNotifier<QlnScript, std::uint64_t, Zorlin::String> { };
/// The byte offset and the number of bytes that were to go.
class DoneScriptTextRemovedNotifier : public QlnNotifier<QlnScript, std::uint64_t, std::int64_t> { };

// With the name and the new value.
class ScriptGeneralParamChangedNotifier : public QlnNotifier<QlnScript, Zorlin::String, float> { };
class ScriptEmotionParamChangedNotifier : public QlnNotifier<QlnScript, Zorlin::String, float> { };

class ScriptDurationChangedNotifier : public QlnNotifier<QlnScript> { };
class SyllableAccentChangedNotifier : public QlnNotifier<QlnScript> { };
class SyllableIntonationChangedNotifier : public QlnNotifier<QlnScript> { };
class SyllableDurationChangedNotifier : public QlnNotifier<QlnScript> { };
class TokenPronChangedNotifier : public QlnNotifier<QlnScript> { };
class MuteChangedNotifier : public QlnNotifier<QlnScript> { };
class ScriptTtsTokensChangedNotifier : public QlnNotifier<QlnScript> { };

class CurrentSlideChangedNotifier : public QlnNotifier<QlnProject> { };
class TokenEditModeChangedNotifier : public QlnNotifier<QlnProject> { };
class ProjectBlankWaitTimeNotifier : public QlnNotifier<QlnProject> { };
class ProjectWholeParametarChangedNotifier : public QlnNotifier<QlnProject> { };

class ScriptCaretMovedNotifier : public QlnNotifier<QlnSlide, Zorlin::Vector2I> { };
class SlideThumbnailUpdatedNotifier : public QlnNotifier<QlnSlide> { };
class CurrentScriptChangedNotifier : public QlnNotifier<QlnSlide> { };
class ScriptSelectRangeChangedNotifier : public QlnNotifier<QlnSlide> { };
class ActiveScriptsChangedNotifier : public QlnNotifier<QlnSlide> { };
class SlideBgmModeChangedNotifier : public QlnNotifier<QlnSlide> { };
class SlideBgmFilePathChangedNotifier : public QlnNotifier<QlnSlide> { };
class SlideBgmVolumeChangedNotifier : public QlnNotifier<QlnSlide> { };
class SlideBgmDelayChangedNotifier : public QlnNotifier<QlnSlide> { };

// With the index of the line.
class DoneScriptLineInsertNotifier : public QlnNotifier<QlnSlide, std::int64_t> { };
class DoneScriptLineRemovedNotifier : public QlnNotifier<QlnSlide, std::int64_t> { };
class ScriptNarratorChangedNotifier : public QlnNotifier<QlnSlide, std::int64_t> { };

class SeChangedNotifier : public QlnNotifier<QlnScriptSE> { };
class SeWaitTypeChangedNotifier : public QlnNotifier<QlnScriptSE> { };
class SeDurationChangedNotifier : public QlnNotifier<QlnScriptSE> { };
class SeVolumeChangedNotifier : public QlnNotifier<QlnScriptSE> { };

class SlideSeChangedNotifier : public QlnNotifier<QlnSlideSE> { };
class SlideSeWaitTypeChangedNotifier : public QlnNotifier<QlnSlideSE> { };
class SlideSeDurationChangedNotifier : public QlnNotifier<QlnSlideSE> { };
class SlideSeVolumeChangedNotifier : public QlnNotifier<QlnSlideSE> { };

/// The item of a sound effect was looked up in the sound library.
class AudioPathChangedNotifier : public Zorlin::BasicNotifier<> { };

}

#pragma once

#include "QuillonLib/Base/EventListener.h"
#include "ZorlinCore/Graphics/Vector2.h"
#include "ZorlinCore/Text/String.h"

#include <cstdint>

namespace Zorlin {
class Bitmap32;
}

namespace Quillon {

class QlnProject;
class QlnScript;
class QlnScriptSE;
class QlnSlide;
class QlnSlideSE;

using ProjectPtr = std::shared_ptr<QlnProject>;
using SlidePtr = std::shared_ptr<QlnSlide>;
using ScriptPtr = std::shared_ptr<QlnScript>;

/// All that a ProjectEditor announces, always on the GUI thread. A listener removes its callbacks before it ends.
struct EditorEvents {
    /// After a command was performed, undone or redone, and after the history was cleared.
    EventListener<> CommandExecuted;

    // The project.
    /// Posted, not fired within the change. CurrentScriptChanged and ActiveScriptsChanged follow it.
    EventListener<ProjectPtr> CurrentSlideChanged;
    EventListener<ProjectPtr> TokenEditModeChanged;
    EventListener<ProjectPtr> ProjectWholeParameterChanged;
    EventListener<ProjectPtr> ProjectBlankWaitTimeChanged;
    /// UpdateSlideTimes found another total.
    EventListener<> ProjectDurationChanged;
    EventListener<> CurrentSlideBlocksChanged;
    EventListener<> TextSearchResultUpdated;

    // The presentation file and its pictures.
    EventListener<> PptFileStateChanged;
    EventListener<> PptSlidesReloaded;
    EventListener<SlidePtr> SlideThumbnailUpdated;
    /// The preview video was opened or dropped.
    EventListener<ProjectPtr> PreviewVideoUpdated;

    // The preview.
    EventListener<> PreviewVideoTimeChanged;
    /// It started or ended.
    EventListener<> PreviewStateChanged;
    /// The preview time of the current slide was set.
    EventListener<SlidePtr> PreviewPositionChanged;
    /// A frame or a slide image, and the video time that it was made for.
    EventListener<const Zorlin::Bitmap32&, double> PreviewFrameUpdated;

    // The caret and the selection.
    EventListener<> ActiveScriptsChanged;
    EventListener<> CurrentScriptChanged;
    EventListener<SlidePtr, Zorlin::Vector2I> ScriptCaretMoved;
    EventListener<SlidePtr> ScriptSelectRangeChanged;

    // The text. A block comes with a byte offset and the inserted text or the removed length, a slide with a line.
    EventListener<ScriptPtr, std::uint64_t, Zorlin::String> DoneScriptTextInsert;
    EventListener<ScriptPtr, std::uint64_t, std::int64_t> DoneScriptTextRemoved;
    EventListener<SlidePtr, std::int64_t> DoneScriptLineInsert;
    EventListener<SlidePtr, std::int64_t> DoneScriptLineRemoved;

    // The voice.
    EventListener<SlidePtr, std::int64_t> ScriptNarratorChanged;
    EventListener<ScriptPtr, Zorlin::String, float> ScriptGeneralParamChanged;
    EventListener<ScriptPtr, Zorlin::String, float> ScriptEmotionParamChanged;
    EventListener<ScriptPtr> ScriptTtsTokensChanged;
    EventListener<ScriptPtr> ScriptDurationChanged;
    EventListener<ScriptPtr> SyllableAccentChanged;
    EventListener<ScriptPtr> SyllableIntonationChanged;
    EventListener<ScriptPtr> SyllableDurationChanged;
    EventListener<ScriptPtr> TokenPronChanged;
    EventListener<ScriptPtr> MuteChanged;

    // Sound effects.
    /// An effect was looked up in the library.
    EventListener<> AudioPathChanged;
    /// The library of sound effects has been loaded, and the favourites with it.
    EventListener<> FavoriteItemsChanged;
    EventListener<std::shared_ptr<QlnScriptSE>> SeChanged;
    EventListener<std::shared_ptr<QlnScriptSE>> SeWaitTypeChanged;
    EventListener<std::shared_ptr<QlnScriptSE>> SeDurationChanged;
    EventListener<std::shared_ptr<QlnScriptSE>> SeVolumeChanged;
    EventListener<std::shared_ptr<QlnSlideSE>> SlideSeChanged;
    EventListener<std::shared_ptr<QlnSlideSE>> SlideSeWaitTypeChanged;
    EventListener<std::shared_ptr<QlnSlideSE>> SlideSeDurationChanged;
    EventListener<std::shared_ptr<QlnSlideSE>> SlideSeVolumeChanged;

    // Music.
    EventListener<> BgmLibraryLoaded;
    EventListener<SlidePtr> SlideBgmModeChanged;
    EventListener<SlidePtr> SlideBgmFilePathChanged;
    EventListener<SlidePtr> SlideBgmVolumeChanged;
    EventListener<SlidePtr> SlideBgmDelayChanged;
};

}

#pragma once

#include "Ostrel/Speech/NarratorInfo.h"
#include "QuillonLib/Editor/EditorEvents.h"
#include "QuillonLib/Editor/EditorHost.h"
#include "QuillonLib/Editor/TextSearchCondition.h"
#include "QuillonLib/Model/AudioItemSource.h"
#include "QuillonLib/Model/AutoCaptureOperation.h"
#include "QuillonLib/Model/QlnProject.h"
#include "ZorlinCore/Commands/CommandManager.h"
#include "ZorlinCore/Diagnostics/MessageList.h"
#include "ZorlinCore/Graphics/Size.h"
#include "ZorlinGUI/Native/DataFormat.h"

namespace Zorlin {
class ProgressInfo;
}

namespace Quillon {

class EditorPreview;
class ExportContainerFormat;
class KanteloController;
class PresentationSync;
struct ProjectFileText;
class ProjectRecorder;
class SlidePictures;
class SoundLibraries;
class TextSearch;
class VoicePredictor;

/// The editor of one open project: every change that the user makes goes through it, and every view listens to it.
/// It is the front of a few classes that do the work.
///
/// It must be held by a shared_ptr. It belongs to the GUI thread, but for the operations that are marked for a worker:
/// those run under a progress dialog that keeps the user from editing, and may wait for the GUI thread.
class ProjectEditor final : public EditorEvents,
                            public AudioItemSource,
                            public std::enable_shared_from_this<ProjectEditor> {
public:
    using Position = Zorlin::Vector2I; ///< A byte offset and a line.
    using Caret = Zorlin::Vector2I; ///< A column, in grapheme clusters, and a line.
    using AudioItemPtr = std::shared_ptr<AudioItem>;
    using FinishedCallback = std::function<void()>;
    using ErrorCallback = std::function<void(Zorlin::String)>;

    struct CaptureResult {
        Zorlin::Path Video;
        Zorlin::Path Log;
    };

    /// Keeps BeginEditGroup from starting another undo step for as long as it lives. It starts none itself.
    class EditScope {
    public:
        /// Throws Zorlin::InvalidArgumentException for an empty editor.
        explicit EditScope(std::shared_ptr<ProjectEditor> editor);
        EditScope(const EditScope&) = delete;
        EditScope& operator=(const EditScope&) = delete;
        ~EditScope();

    private:
        const std::shared_ptr<ProjectEditor> m_editor;
    };

    /// Without a controller nothing is spoken, and without a sound device the preview is silent.
    explicit ProjectEditor(std::shared_ptr<KanteloController> kanteloController);
    ~ProjectEditor() override;

    /// Empty until the first import or opening.
    const ProjectPtr& GetProject() const { return m_project; }
    /// Counts the editors of a run from 0.
    int GetInstanceNumber() const { return m_editorNumber; }
    Zorlin::CommandManager& GetCommandManager() { return m_commandManager; }
    /// For every model object that is to become a part of the project.
    const std::shared_ptr<Zorlin::NotifyReceiver>& GetNotifyReceiver() const { return m_notifyReceiver; }
    /// That of copied script blocks.
    Zorlin::GUI::DataFormat GetClipboardFormat() const { return m_clipboardFormat; }
    /// The problems that long operations have met.
    Zorlin::MessageList& GetMessages() { return m_messages; }
    /// Why the import could not draw the slide images; empty when it did.
    const Zorlin::String& GetSlideImageFailure() const { return m_slideImageFailure; }
    Zorlin::Property::Value CreateDefaultDockLayout() const;

    // The project file.
    void OpenProject(const Zorlin::Property::Value& document, const Zorlin::Path& file);
    void OpenProject(const ProjectFileText& read, const Zorlin::Path& file);
    /// A failure leaves the old file, and the project still counts as unsaved.
    void SaveProject(const Zorlin::Path& file);
    bool HasUnsavedChanges() const;
    /// For a change that is not an undoable command.
    void MarkModified() { m_isModifiedOutsideCommands = true; }

    // The presentation file.
    /// For a worker, on a new editor that nobody else knows yet. The slides have no script blocks afterwards.
    void ImportPPTFile(const Zorlin::Path& file, Zorlin::ProgressInfo& progress);
    /// Replaces all script blocks by those that the import settings make of the slides.
    void CreateInitialScripts();
    /// Fires PptFileStateChanged when the file has been written since the last check. Never throws.
    void CheckSlideLastWriteTime();
    /// As last checked. It differs from the project's PptSlideLastWriteTime while a synchronisation is due.
    std::int64_t GetPptFileLastWriteTime() const;
    /// Points the project at another presentation, without synchronising.
    void UpdatePPTFile(const Zorlin::Path& file);
    /// For a worker: the first half of a synchronisation, which reads the presentation.
    void ReloadPptSlide(Zorlin::ProgressInfo& progress);
    /// The second half, which merges it into the project. Clear the command manager first.
    void RefreshSlidesAfterSync();

    // Slides.
    SlidePtr CurrentSlide() const;
    void SetCurrentSlide(const SlidePtr& slide);
    void SelectAll();
    /// Edits re-time only their own slide. This also lays the slides end to end, which renews their StartTime.
    void UpdateSlideTimes();
    void RefreshCurrentSlideBlocks();
    /// What was wrong with the current slide at the last refresh.
    const Zorlin::List<SlideWarning>& CurrentSlideBlocks() const { return m_currentSlideBlocks; }

    // Undo steps. The edits below join the open step, and record nothing when they would change nothing.
    /// Starts a new step, unless an EditScope lives.
    void BeginEditGroup();

    // Edits of the text. Those that would give a slide, or all the slides together, more script than a project file
    // may hold throw ScriptTooLongException and change nothing.
    /// For an action of several edits, before its first: refuses a growth of the slide's script by so many bytes, by
    /// the slide's bound and by its project's.
    static void RequireScriptRoom(const QlnSlide& slide, std::int64_t growth);
    void InsertScriptText(const SlidePtr& slide, Position position, Zorlin::StringRef text, Caret caretAfter);
    /// Joins a block of no slide into the position's line.
    void InsertScripts(const SlidePtr& slide, Position position, const ScriptPtr& script, Caret caretAfter);
    void RemoveScriptText(const SlidePtr& slide, Position position, std::int64_t byteLength, Caret caretAfter);
    void InsertScriptNewLine(const SlidePtr& slide, std::int64_t line, Caret caretAfter);
    /// Makes a block of no slide a line of its own, with all that it has.
    void InsertScriptLine(const SlidePtr& slide, std::int64_t line, const ScriptPtr& script, Caret caretAfter);
    void RemoveScriptLine(const SlidePtr& slide, std::int64_t line, Caret caretAfter);
    void ReplaceScriptText(
        const SlidePtr& slide, std::int64_t line, QlnScript::ByteRange range, Zorlin::StringRef text, Caret caretAfter);
    /// Replaces the line's matches of the text search, and answers their number.
    int ReplaceAllInScript(const SlidePtr& slide, std::int64_t line, Zorlin::StringRef text, Caret caretAfter);
    /// Refuses, before the first of them, the replacements of all the matches in the slides of the project when they
    /// would overfill one of them or the project.
    void RequireRoomToReplaceAll(const QlnSlideList& slides, Zorlin::StringRef text);
    void SetEditRangeSelection(const SlidePtr& slide, Caret start, Caret end);
    void ClearEditRangeSelection(const SlidePtr& slide);

    // Edits of the voice.
    void ChangeScriptNarrator(const SlidePtr& slide, std::int64_t line, Zorlin::StringRef narrator);
    void ChangeScriptGeneralParam(const ScriptPtr& script, Zorlin::StringRef name, float value);
    void ChangeScriptEmotionParam(const ScriptPtr& script, Zorlin::StringRef name, float value);
    void SetScriptMute(const ScriptPtr& script, bool mute);
    /// Between these two nothing is predicted, also while they are undone or redone.
    void BeginTokenEdit(const ScriptPtr& script);
    void EndTokenEdit(const ScriptPtr& script);
    void SetSyllableAccent(const ScriptPtr& script, std::int64_t token, std::int64_t syllable, int accent);
    void SetSyllableIntonation(const ScriptPtr& script, std::int64_t token, std::int64_t syllable, float intonation);
    void SetSyllableDuration(const ScriptPtr& script, std::int64_t token, std::int64_t syllable, float factor);
    void SetTokenPron(const ScriptPtr& script, std::int64_t token, Zorlin::StringRef katakana);
    void ResetTokenPron(const ScriptPtr& script, std::int64_t token);

    // Edits of the sounds. An empty item removes the sound.
    void SetScriptSe(const ScriptPtr& script, const AudioItemPtr& item);
    void SetScriptSeWaitType(const ScriptPtr& script, QlnWaitType waitType);
    /// For the effect of a block or of a slide.
    void SetScriptSeVolume(const std::shared_ptr<QlnSeBase>& effect, float volume);
    void SetSlideSe(const SlidePtr& slide, const AudioItemPtr& item);
    void SetSlideSeWaitType(const SlidePtr& slide, QlnWaitType waitType);
    void ChangeBgmMode(const SlidePtr& slide, QlnBgmMode mode);
    void ChangeBgmItem(const SlidePtr& slide, const AudioItemPtr& item);
    void ChangeBgmVolume(const SlidePtr& slide, float volume);
    void ChangeBgmDelay(const SlidePtr& slide, float seconds);

    // Edits of the project.
    void SetProjectBgmVolume(float volume);
    void SetProjectSeVolume(float volume);
    void SetProjectVoiceVolume(float volume);
    void SetProjectBlankWaitTime(float seconds);
    /// Takes a new object; the old one is kept for undo.
    void ChangeImportSetting(const std::shared_ptr<QlnImportSetting>& setting);

    // The text search.
    const TextSearchCondition& GetTextSearchCondition() const;
    /// Renews the Highlights of all blocks, and posts TextSearchResultUpdated.
    void UpdateTextSearchCondition(const TextSearchCondition& condition);
    void UpdateScriptHighlights(const ScriptPtr& script);
    bool FindNext();
    bool FindPrevious();
    bool ReplaceNext(Zorlin::StringRef replacement);
    /// One undo step. Answers the number of replacements.
    int ReplaceAll(Zorlin::StringRef replacement);

    // Predictions.
    Zorlin::List<Ostrel::Kantelo::NarratorInfo> Narrators() const;
    /// The block's narrator, or the first one when that is not on offer. Throws when there is none at all.
    Ostrel::Kantelo::NarratorInfo ResolveNarrator(const ScriptPtr& script) const;
    void StartPredictAll();
    bool IsPredictionComplete() const;
    int GetTokenEditDepth() const;
    // For the commands that enclose a token edit.
    void AddTokenEditDepth(int change);
    void PredictAfterTokenEdit(const ScriptPtr& script);

    // The sound libraries.
    /// Empties the lists and has them scanned again.
    void StartLoadSoundFiles();
    const AudioItemList& GetSeItems() const;
    const AudioItemList& GetBgmItems() const;
    AudioItemList GetUsedSeItems() const;
    AudioItemList GetUsedBgmItems() const;
    AudioItemPtr FindSeItem(Zorlin::StringRef key) const;
    AudioItemPtr FindBgmItem(Zorlin::StringRef key) const override;
    AudioItemPtr FindAudioItem(const QlnSeBase& effect) const override;
    double GetAudioItemLength(const AudioItem& item) const override;
    /// Binds effects to their items: finds their files and lengths, and loads their samples.
    void LoadAudioSE(const std::shared_ptr<QlnSeBase>& effect);
    void LoadAllAudioSE();
    void ResetSEDurations();
    bool IsFavoriteItem(const AudioItemPtr& item) const;
    /// Both hand a changed list to the host, and fire nothing.
    void AddFavoriteItem(const AudioItemPtr& item);
    void RemoveFavoriteItem(const AudioItemPtr& item);

    // Pictures of the slides.
    /// Opens the preview video and its log when they show the presentation as it is, and drops them otherwise.
    void OpenPptVideoAndLogFile();
    void StartUpdateSlideThumbnailes();
    /// True when a slide has no image, as when the project comes from another account or machine, or when its data
    /// folder was removed as a cache.
    bool IsMissingSlideImages() const;
    /// For a worker: draws the images of all slides anew from the presentation file. Then OpenPptVideoAndLogFile shows
    /// them. Throws CanceledException, with the images left as they were, when the user has cancelled meanwhile.
    void RestoreSlideImages(Zorlin::ProgressInfo& progress);
    /// For any thread. Throws when there is no image of that slide.
    void LoadSlideImage(std::int64_t slideNumber, Zorlin::Bitmap32& bitmap) const;
    /// None while no preview video is open.
    std::optional<Zorlin::SizeI> GetPreviewVideoSize() const;
    /// 0 x 0 before the first slide image was delivered.
    Zorlin::SizeI GetLastSlideImageSize() const;
    /// What PreviewFrameUpdated delivered last; empty before. It never changes and needs no lock.
    std::shared_ptr<const Zorlin::Bitmap32> LastPreviewImage() const;
    /// Asks for the picture of the current slide at the preview time.
    void WakePreviewThread();

    // The preview. Times are in seconds. A start is ignored while a preview plays, and every edit stops it.
    /// Plays the shown slides from a time of the project to its end.
    void PlayAll(double from);
    /// Plays one slide between two times of that slide.
    void PlaySlide(const SlidePtr& slide, double from, double to);
    /// Stops, and leaves the caret at the word that is being spoken.
    void StopPreview();
    /// Stops, and leaves the caret alone.
    void RequestPreviewStop();
    bool IsPreviewPlaying() const;
    /// Within the current slide.
    double GetPreviewTime() const;
    void SetSlidePreviewTime(double time);
    /// Makes the slide at that time of the project the current one.
    void SetProjectPreviewTime(double time);
    /// The line of the last block that starts before the preview time, or -1.
    std::int64_t GetScriptAtPreviewTime(const SlidePtr& slide) const;

    // Recording and export. A recording returns at once and calls one of its callbacks later, on the GUI thread. Its
    // progress record must live until then; cancelling that ends it with an empty error text.
    /// Records the preview video.
    void CapturePresentationWithoutVoice(
        FinishedCallback onFinished, ErrorCallback onError, Zorlin::ProgressInfo& progress);
    /// For a worker: the steps of all shown slides, with their voices synthesised.
    AutoCaptureScript CreateAutoCaptureScript(Zorlin::ProgressInfo& progress);
    void CapturePresentation(const Zorlin::Path& file, Zorlin::SizeI size,
        std::shared_ptr<ExportContainerFormat> format, const AutoCaptureScript& steps, FinishedCallback onFinished,
        ErrorCallback onError, Zorlin::ProgressInfo& progress);
    /// For a worker: saves a copy of the presentation that plays its narration by itself. Answers the sentences that
    /// name the effects and music left out of it, as too long or without the memory to decode them; empty when none.
    Zorlin::String ExportEmbeddedAudioPresentation(const Zorlin::Path& file, Zorlin::ProgressInfo& progress);

private:
    void openProject(std::shared_ptr<QlnProject> project, const Zorlin::Path& file);
    /// Tells the states of the undo history apart.
    struct HistoryMark {
        std::uint64_t NewestStamp = 0;
        std::size_t CommandCount = 0;
        bool operator==(const HistoryMark&) const = default;
    };

    void init();
    HistoryMark getHistoryMark() const;
    template <typename Command, typename... Arguments>
    void perform(Arguments&&... arguments);
    template <typename Command>
    void setValue(typename Command::PropertyType property, typename Command::Value value);
    void setProjectParam(Zorlin::StringRef name, float value);

    const int m_editorNumber;
    const Zorlin::GUI::DataFormat m_clipboardFormat;
    const std::shared_ptr<Zorlin::NotifyReceiver> m_notifyReceiver;
    Zorlin::CommandManager m_commandManager;
    HistoryMark m_savedHistory;
    bool m_isModifiedOutsideCommands = false;
    int m_editNesting = 0;
    ProjectPtr m_project;
    Zorlin::MessageList m_messages;
    Zorlin::String m_slideImageFailure;
    Zorlin::List<SlideWarning> m_currentSlideBlocks;

    const std::unique_ptr<VoicePredictor> m_predictor;
    const std::unique_ptr<SoundLibraries> m_sounds;
    const std::unique_ptr<TextSearch> m_search;
    const std::unique_ptr<SlidePictures> m_pictures;
    const std::unique_ptr<PresentationSync> m_sync;
    const std::unique_ptr<ProjectRecorder> m_recorder;
    // Last, so that the player's thread has ended before anything that it uses goes.
    const std::unique_ptr<EditorPreview> m_preview;
};

}

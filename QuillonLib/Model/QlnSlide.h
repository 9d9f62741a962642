#pragma once

#include "QuillonLib/Model/AutoCaptureOperation.h"
#include "QuillonLib/Model/PptObjects/PptSlide.h"
#include "QuillonLib/Model/QlnScript.h"
#include "QuillonLib/Model/QlnSlideSE.h"
#include "ZorlinCore/Graphics/Vector2.h"
#include "ZorlinCore/Ptr.h"

namespace Zorlin {
class Bitmap32;
}

namespace Quillon {

class AudioItemSource;
class QlnImportSetting;
class VideoFrameSource;

/// What happens to the music when a slide starts. A file may hold other numbers; they behave like Continue.
enum class QlnBgmMode : std::int64_t { Stop, Continue, Start };

/// Something about a slide that keeps it from being recorded.
struct SlideWarning {
    /// The last two are about a block that cannot be voiced, as the editor finds them.
    enum class Kind { TooManyClicks, TooFewClicks, TooLongText, TooLongVoice };

    std::shared_ptr<QlnSlide> Slide;
    std::shared_ptr<QlnScript> Script; ///< Empty when it is about the slide as a whole.
    Kind WarningKind = Kind::TooManyClicks;

    bool operator==(const SlideWarning&) const = default;
};

/// One slide of a project: the snapshot of the presentation's slide, and the narration and sounds written for it.
///
/// A position is a column (x) and a line (y), which is an index of Scripts. The columns of text edits are bytes; those
/// of the caret and the selection are grapheme clusters.
class QlnSlide final : public QlnObject, public std::enable_shared_from_this<QlnSlide> {
public:
    static constexpr Zorlin::StringRef TypeName = "QlnSlide";

    /// The effects that one trigger sets off.
    struct EffectSet {
        Zorlin::List<std::shared_ptr<PptObjects::PptEffectInfo>> Effects;

        /// That of the first effect; None without one.
        PptObjects::PptTrigger GetTrigger() const;
        bool IsClick() const { return GetTrigger() == PptObjects::PptTrigger::OnPageClick; }

        /// The estimated playing time in seconds.
        float GetDuration() const;
    };

    /// A moment of the slide, and the moment of the preview video that shows it; both in seconds.
    struct TimePoint {
        double SlideTime = 0;
        double VideoTime = 0;

        bool operator==(const TimePoint&) const = default;
    };

    /// A slide without a project, a snapshot or script blocks. Needs the ModelEnvironment.
    static std::shared_ptr<QlnSlide> Create(std::shared_ptr<Zorlin::NotifyReceiver> receiver);

    /// For readers, which call Initialize next. Others use Create.
    QlnSlide();

    Zorlin::StringRef GetTypeName() const override { return TypeName; }
    void Initialize(std::shared_ptr<Zorlin::NotifyReceiver> receiver) override;
    void FinishReading() override;

    // New blocks. They have this slide as their Owner, but are not put into Scripts.

    std::shared_ptr<QlnScript> NewScript(Zorlin::StringRef text);
    /// One for each line; a line feed at the very end adds none.
    QlnScriptList CreateScriptsFromText(Zorlin::StringRef text);
    /// The narration that an import gives the slide: a wait, its texts and clicks, its notes, a wait.
    QlnScriptList CreateScriptBlocks(const QlnImportSetting& setting);

    /// The slide's texts in reading order with a click marker at each click, every line ended by a line feed.
    /// Throws Zorlin::OutOfRangeException for an effect on a paragraph that its shape does not have.
    static Zorlin::String CreateInitialScriptFromSlide(
        const std::shared_ptr<PptObjects::PptSlide>& snapshot, const QlnImportSetting& setting);

    // Edits. A line or an index outside Scripts does nothing. A block that is handed in must belong to no slide, or
    // Zorlin::InvalidArgumentException is thrown.

    void InsertText(Zorlin::Vector2I position, Zorlin::StringRef text);
    void RemoveText(Zorlin::Vector2I position, std::uint64_t length);
    /// Joins the block into the one on the position's line.
    void InsertScript(Zorlin::Vector2I position, const std::shared_ptr<QlnScript>& script);
    /// Inserts an empty block with the voice of the one above.
    void InsertNewLine(std::int64_t index);
    void InsertLine(std::int64_t index, const std::shared_ptr<QlnScript>& script);
    void RemoveLine(std::int64_t index);
    /// Throws Zorlin::InvalidArgumentException for an index outside Scripts.
    void SetScriptNarrator(std::int64_t index, Zorlin::StringRef name);

    // The caret and the selection.

    Zorlin::Vector2I GetCaret() const { return {static_cast<int>(CursorX), static_cast<int>(CursorLine)}; }
    void SetCaret(Zorlin::Vector2I position);
    bool HasSelection() const { return SelectStart != SelectEnd; }
    /// The positions may come in either order.
    void SetSelectRange(Zorlin::Vector2I first, Zorlin::Vector2I second);
    /// The blocks that the caret or the selection touches.
    QlnScriptList GetActiveScripts() const;

    // The music.

    void SetBgmMode(QlnBgmMode mode);
    void SetBgmItem(Zorlin::StringRef key);
    void SetBgmVolume(float volume);
    void SetBgmDelay(float seconds);
    /// Whether music of an earlier slide still plays when this one begins.
    bool IsPreviousBgmPlaying() const;

    // The snapshot.

    bool IsHidden() const { return PptSlide && PptSlide->Hidden; }
    /// The position among its project's slides; -1 when no project lists it.
    int GetIndexInProject() const;

    /// The first set holds the effects that start by themselves, and may be empty; every other begins with a trigger.
    static Zorlin::List<EffectSet> CreateEffectSets(const std::shared_ptr<PptObjects::PptSlide>& snapshot);
    /// The clicks that the preview recording made or, without its log, those of the snapshot.
    int GetClickCount() const;
    static int GetClickCount(const std::shared_ptr<PptObjects::PptSlide>& snapshot);
    /// The text of the first title placeholder.
    static Zorlin::String GetTitleText(const PptObjects::PptShapeList& shapes);

    /// Classifies the blocks and adds a warning unless there is one click marker for each triggered effect set.
    /// HasClickCountWarning then tells whether the list holds anything.
    void CheckClickCount(Zorlin::List<SlideWarning>& warnings);

    // Times and the preview video.

    /// Computes the blocks' StartTime, Duration and TimeMap. Does nothing without a snapshot.
    void UpdateTimestamps();
    /// The moment of the preview video that shows a moment of the slide.
    double GetVideoTime(double slideTime) const;

    /// The moment of the preview video at which the slide is left; none without a log.
    std::optional<double> GetThumbnailTime() const;
    /// Reads the thumbnail and posts it to the GUI thread; a failed read is only logged. A worker may call it: the
    /// first form while VideoLogs does not change, the second at any time. Throws for an empty reader.
    void UpdateThumbnails(const std::shared_ptr<VideoFrameSource>& videoReader);
    void UpdateThumbnails(const std::shared_ptr<VideoFrameSource>& videoReader, std::optional<double> videoTime);
    /// Throws std::logic_error on any thread but the GUI thread.
    void SetThumbnail(Zorlin::Ptr<Zorlin::Bitmap32> bitmap);

    // The slide's steps in a recording. Both throw std::logic_error on any thread but the GUI thread, and
    // Zorlin::InvalidOperationException without a snapshot.

    /// For the preview video: only the clicks and the waits for their effects, which are also described in `log`.
    AutoCaptureScript CreateCaptureOperation(Zorlin::String& log);
    /// For the final video. Also throws without a project, and for more click markers than the slide has clicks.
    AutoCaptureScript CreateCaptureOperationWithVoice(const AudioItemSource& sounds);

    std::weak_ptr<QlnProject> Owner;
    std::shared_ptr<QlnSlideSE> SE; ///< Never empty.
    std::shared_ptr<PptObjects::PptSlide> PptSlide; ///< May be empty.
    QlnScriptList Scripts;
    std::int64_t CursorX = 0;
    std::int64_t CursorLine = 0;
    Zorlin::String BgmItem; ///< The key of an item of the music library.
    QlnBgmMode BgmMode = QlnBgmMode::Continue;
    float BgmVolume = 1;
    float BgmDelay; ///< Seconds from the slide's start.

    // Not stored.
    Zorlin::Ptr<Zorlin::Bitmap32> Thumbnail;
    Zorlin::List<std::shared_ptr<QlnVideoLog>> VideoLogs;
    Zorlin::Vector2I SelectStart;
    Zorlin::Vector2I SelectEnd;
    double StartTime = 0; ///< Seconds from the project's start; the editor keeps it.
    double Duration = 0;
    Zorlin::List<TimePoint> TimeMap; ///< In playing order, which is not always that of SlideTime.
    bool HasClickCountWarning = false;
    SlideChangeState ChangeState = SlideChangeState::Unchanged;

private:
    void describeMembers(Zorlin::Serialization::MemberList& members) override;

    static void classify(const QlnScriptList& scripts);
    static int countClickMarkers(const QlnScriptList& scripts);
    QlnScriptList createNoteBlocks(const QlnImportSetting& setting);
};

using QlnSlideList = Zorlin::List<std::shared_ptr<QlnSlide>>;

}

#pragma once

#include "QuillonLib/Model/PathInfo.h"
#include "QuillonLib/Model/QlnImportSetting.h"
#include "QuillonLib/Model/QlnProjectInfo.h"
#include "QuillonLib/Model/QlnSlide.h"

#include <chrono>

namespace Zorlin {
class MessageList;
}

namespace Quillon {

/// What the token panel edits.
enum class QlnTokenEditMode : std::int64_t { None = -1, Accent, Intonation, Duration };

/// The root of all that a project file holds. Needs the ModelEnvironment.
class QlnProject final : public QlnObject, public std::enable_shared_from_this<QlnProject> {
public:
    static constexpr Zorlin::StringRef TypeName = "QlnProject";

    explicit QlnProject(std::shared_ptr<Zorlin::NotifyReceiver> receiver = nullptr);

    Zorlin::StringRef GetTypeName() const override { return TypeName; }
    void FinishReading() override;

    void GenerateProjectGUID();

    // Files. The folders are created when missing.

    Zorlin::Path GetFilePath() const { return FilePath; }
    Zorlin::Path GetProjectDataDir() const;
    /// The data folder's SlideImageFolderName.
    Zorlin::Path GetSlideImageDir() const;
    static constexpr Zorlin::StringRef SlideImageFolderName = "Slides";
    /// Where the preview video was kept before each deck had its own (see the editor's FindPreviewVideo).
    Zorlin::Path GetPreviewVideoPath() const;
    Zorlin::Path GetPreviewLogPath() const;

    /// Throws FileNotFoundException, or Zorlin::InvalidArgumentException for an empty record.
    Zorlin::Path ResolvePath(const std::shared_ptr<PathInfo>& path) const;
    /// Where the presentation is or, when it is missing, where it was.
    Zorlin::Path GetPptFilePath() const;
    /// Prepares the stored paths for a project file in that folder.
    void UpdateRelativePaths(const Zorlin::Path& projectFolder);

    /// Whether the preview video is no older than the presentation; also true when that is missing.
    bool IsEditoVideoFileLatest() const;

    /// Hands the entries of the preview video's log, in that file, to their slides. A bad line is reported in
    /// `messages`, and a log that cannot be read throws Zorlin::IOException.
    void LoadPreviewVideoLog(const Zorlin::Path& log, Zorlin::MessageList& messages);

    // Slides.

    /// -1 when there is none.
    std::int64_t GetCurrentSlideIndex() const;
    void SetCurrentSlide(const std::shared_ptr<QlnSlide>& slide);
    /// A negative index chooses none; one beyond the last slide throws Zorlin::OutOfRangeException.
    void SetCurrentSlideIndex(std::int64_t index);
    /// In seconds, without the hidden slides.
    double GetTotalDuration() const;
    /// The seconds of a recording's video: the slides', and the run-out after the last step.
    double EstimateRecordingSeconds() const;
    /// Whether a top-level shape of any slide is a sound or a movie.
    bool HasMediaShapes() const;
    /// How long the recording holds each click back for the mixer's lead (see RecordingTimes::GetClickHold).
    std::chrono::milliseconds GetClickHold() const;
    /// Its recording plays voices, sounds or music of its own: on a shown slide, a line that is spoken, a sound that is
    /// found, or music that starts.
    bool MixesSound() const;
    /// The slide whose music plays during the slide at the index; empty when there is silence or no such slide.
    std::shared_ptr<QlnSlide> FindBgmSlide(int index) const;
    /// The first slide after the index that the show does not hide; empty when the slide at the index is the last
    /// shown.
    std::shared_ptr<QlnSlide> FindNextShownSlide(int index) const;

    // Settings.

    /// Accent is announced even when it is the mode already.
    void SetTokenEditMode(QlnTokenEditMode mode);
    void SetBlankWaitTime(float seconds);
    /// Sets the float field of that name; any other name does nothing.
    void SetFloatParam(Zorlin::StringRef name, float value);
    /// The float field of that name; none for any other name.
    std::optional<float> GetFloatParam(Zorlin::StringRef name) const;

    /// An item's volume times the project's level for its kind, limited to 0 to 2.
    float ScaleBgmVolume(float volume) const;
    float ScaleSeVolume(float volume) const;
    float ScaleVoiceVolume(float volume) const;

    std::shared_ptr<QlnProjectInfo> ProjectInfo; ///< May be empty.
    std::shared_ptr<QlnImportSetting> ImportSetting; ///< Never empty.
    std::shared_ptr<PathInfo> PptFile; ///< May be empty.
    std::int64_t PptSlideLastWriteTime = 0; ///< The presentation's file time when its slides were last read.
    /// The SHA-256 of the presentation file's bytes then, in lower-case hexadecimal. Empty where unknown, as in a
    /// project of an earlier version.
    Zorlin::String PptSlideFileDigest;
    /// The presentation, as last read, plays sounds of its slides' own: a transition's or an effect's.
    bool PlaysSoundsOfItsOwn = false;
    std::int64_t EditVideoPptSlideTime = 0; ///< Its file time when the preview video was recorded; 0 without one.
    Zorlin::String ProjectName;
    QlnSlideList Slides;
    float PreviewPanelLevel = 0.3f; ///< The position of the splitter beside the slide view, from 0 to 1.
    float SlideWidth = 1920; ///< In points.
    float SlideHeight = 1080;
    Zorlin::String LastCaptureFileName; ///< Without folder and extension.
    Zorlin::String LastEmbExportFileName;
    Zorlin::String ProjectGUID; ///< The name of the project's data folder.
    float BgmVolume = 0.7f;
    float SeVolume = 1.1f;
    float VoiceVolume = 0.7f;
    QlnTokenEditMode TokenEdit = QlnTokenEditMode::Accent;
    float BlankWaitTime; ///< The seconds that an empty line stands for.
    std::shared_ptr<QlnSlide> CurrentSlide; ///< One of Slides, or empty.

    // Not stored.
    Zorlin::Path FilePath; ///< Empty until the project is saved.
    Zorlin::String OperationReport; ///< Of the last recording since the project was opened.
    /// What the end of the last recording said of a video that cannot be heard in places; empty where it can.
    Zorlin::String RecordingSoundWarning;

private:
    void describeMembers(Zorlin::Serialization::MemberList& members) override;
};

}

#pragma once

#include "QuillonLib/Capture/AutoCaptureOperator.h"
#include "QuillonLib/Capture/RecordedOutput.h"
#include "QuillonLib/Capture/RecordingStop.h"
#include "QuillonLib/Model/AutoCaptureOperation.h"
#include "QuillonLib/Model/RecordingTimes.h"
#include "QuillonLib/Sounds/MusicPlayer.h"
#include "QuillonLib/Sounds/SoundTroubles.h"
#include "ZorlinCore/Event.h"
#include "ZorlinCore/Files/Path.h"
#include "ZorlinCore/Graphics/Size.h"

#include <atomic>
#include <chrono>
#include <mutex>

namespace Ostrel {
class PowerPointPresentation;
class ScreenCapture;
class SoundCapture;
struct WindowHandle;
}

namespace Zorlin {
class ProgressInfo;
class Thread;
}

namespace Quillon {

class ExportContainerFormat;
class RecordingEncoder;
class ScriptRunner;
class SlideShowDriver;
class VideoClock;

/// Makes one recording: it runs the slide show, plays a script of steps against it, and encodes the show's window and
/// the sound of the default output, which includes that of other programs, into an MP4 file.
///
/// It must be held by a shared_ptr, whose last owner lets go on the GUI thread. Letting go early cancels the
/// recording, and no event fires.
class AutoPresentationCapture final : public AutoCaptureOperator,
                                      public std::enable_shared_from_this<AutoPresentationCapture> {
public:
    enum class LogMode {
        None,
        /// A QlnVideoLog line for each step, in a file named as the video with ".log" appended.
        CaptureLog,
    };

    /// Throws when there is no sound output. `hasMedia` says that the slides hold sound or video of their own.
    AutoPresentationCapture(const Zorlin::Path& presentationFile, bool showAllSlides, bool hasMedia = false);
    ~AutoPresentationCapture() override;

    /// Exactly one of these fires, on the GUI thread, when the file is closed and all threads and programs have ended.
    /// A recording that ends early keeps what it has recorded in a playable file beside the chosen one, and its
    /// message says why it ended, where, and where that file is (see DescribeEarlyEnd). The message is empty when
    /// the user cancelled before anything was recorded.
    /// A handler may release the recorder and the progress record.
    Zorlin::Event<> FinishedEvent;
    Zorlin::Event<const Zorlin::String&> ErrorEvent;

    /// How long the recording goes on after its last step, so that the step's picture and sound reach the file.
    static constexpr std::chrono::milliseconds RunOutTime = RecordingTimes::RunOut;

    /// To be set before Start.
    LogMode OperationLogMode = LogMode::None;
    /// When each step happened and how long it took; filled in before either event fires.
    Zorlin::String OperationReport;
    /// Where the video cannot be heard because the output was muted or turned down, as the end of the recording says
    /// it (DescribeInaudibleVideo), after the slides whose own sounds were found silent only when they were decoded
    /// and the effects and music that were too long or did not fit into memory; empty where it was heard throughout.
    /// Filled in before either event fires.
    Zorlin::String SoundWarning;

    /// Starts the recording, once, from any thread, and returns. An odd width or height is rounded up. An empty format
    /// means the default bit rates. `progress` must outlive the recording, and cancelling it ends the recording.
    void Start(const Zorlin::Path& file, Zorlin::SizeI videoSize, std::shared_ptr<ExportContainerFormat> format,
        AutoCaptureScript steps, Zorlin::ProgressInfo& progress);

private:
    void NextSlide() override;
    void PlayVoiceSamples(Zorlin::Stream& samples, size_t byteCount, float gain) override;
    void PlayVoice(std::shared_ptr<Ostrel::Kantelo::StreamResult> stream, float gain) override;
    void PlaySE(std::shared_ptr<AudioItem> item, float gain) override;
    void StartBGM(const Zorlin::Path& file, float gain) override;
    void StopBGM() override;
    void SetBgmGradient(float rate) override;
    bool CheckSlidePosition(int slideIndex, int clickIndex) override;

    // On the presentation thread.
    void prepareShow(std::shared_ptr<Ostrel::PowerPointPresentation>& presentation, Zorlin::SizeI size);

    // On the operation thread.
    void runOperations();
    void holdForLateAnswer();
    void resumeAfterLateAnswer(Zorlin::StringRef call);
    void logWaits() const;
    EarlyEnd findEarlyEnd(EarlyEnd stepEnd) const;

    // On the GUI thread.
    void startCaptureEncodeOperation(const Ostrel::WindowHandle& window);
    void complete(Zorlin::String error);
    void Stop();

    void endCapture();
    std::vector<InaudibleSpan> findInaudibleSpans() const;
    Zorlin::String describeInaudibleVideo() const;
    std::chrono::milliseconds getMixerLatency() const;
    /// Whether the encoder keeps the captured sound where it was heard, for sounds that the show plays, rather than
    /// where the mixer's were meant to be heard.
    bool keepsSoundWhereHeard() const;
    void post(std::function<void(AutoPresentationCapture&)> call);
    void postCompletion(Zorlin::String error);

    const Zorlin::Path m_presentationFile;
    const bool m_showAllSlides;
    const bool m_hasMedia;
    /// Known once the presentation is open, before capture starts.
    std::atomic<bool> m_playsOwnSounds = false;
    std::mutex m_silenceMutex;
    /// The slides whose sounds were found silent only when they were decoded for the show, as the end tells it.
    Zorlin::String m_unforeseenSilence;
    bool m_mixesSound = false; ///< The script plays voices, effects or music of its own.
    const std::shared_ptr<Ostrel::ScreenCapture> m_screenCapture;
    const std::shared_ptr<Ostrel::SoundCapture> m_soundCapture;
    const std::shared_ptr<Ostrel::SoundOut> m_soundOut;
    MusicPlayer m_music;
    /// The effects and music that could not be played, as the end tells them.
    const std::shared_ptr<SoundTroubles> m_soundTroubles = std::make_shared<SoundTroubles>();

    Zorlin::Path m_file;
    int m_videoBitrate = 0;
    int m_audioBitrate = 0;
    AutoCaptureScript m_steps;
    Zorlin::ProgressInfo* m_progress = nullptr;
    bool m_isStopped = false;

    /// Held by Start, so that what the presentation thread posts cannot overtake it.
    std::mutex m_startMutex;
    std::unique_ptr<SlideShowDriver> m_show;
    std::shared_ptr<VideoClock> m_clock;
    std::unique_ptr<RecordingEncoder> m_encoder;
    std::unique_ptr<ScriptRunner> m_runner;
    std::unique_ptr<Zorlin::Thread> m_operationThread;
};

}

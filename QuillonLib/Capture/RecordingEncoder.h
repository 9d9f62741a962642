#pragma once

#include "Ostrel/Sound/SoundCapture.h"
#include "Ostrel/Video/ScreenCapture.h"
#include "Ostrel/Video/VideoFileWriter.h"
#include "QuillonLib/Capture/GrabbedFrames.h"
#include "QuillonLib/Capture/RecordingStop.h"
#include "QuillonLib/Capture/VideoClock.h"
#include "ZorlinCore/Files/Path.h"
#include "ZorlinCore/Graphics/Bitmap32.h"
#include "ZorlinCore/Threads/Thread.h"

#include <deque>
#include <optional>

namespace Zorlin {
class ProgressInfo;
}

namespace Quillon {

/// Captures a window and the sound output, and writes them into a video file on its encoder thread.
/// The video takes the place of an earlier file only once it is finalized. A failure cancels the progress.
///
/// A recording that is cut short, by a cancellation or a failure, is finalized all the same wherever the writer still
/// can, so that what was recorded stays playable.
class RecordingEncoder {
public:
    struct Devices {
        std::shared_ptr<Ostrel::ScreenCaptureTarget> Target;
        std::shared_ptr<Ostrel::ScreenCapture> Screen;
        std::shared_ptr<Ostrel::SoundCapture> Sound;
        std::shared_ptr<Ostrel::VideoFileWriter> Writer;
    };

    struct Output {
        Zorlin::Path File;
        /// In bits per second.
        int VideoBitrate = 0;
        int AudioBitrate = 0;
        /// How long after it was started a sound reaches the output. It goes into the file that much earlier.
        Ostrel::MediaTime SoundLatency{};
        /// How far ahead of the output the recorder's own mixer works. Its sound is held with the picture, and so
        /// reaches the output that much after the hold.
        Ostrel::MediaTime MixerLatency{};
        /// What the video leaves out; without, a clock of its own that is never held.
        std::shared_ptr<const VideoClock> Clock;
        /// Whether a recording that was cut short goes beside the file, as "NAME (中断 1).mp4", and not in its place.
        /// Without, only a cancelled one takes its place, and a failed one is discarded.
        bool KeepsEarlierFile = true;
    };

    static constexpr int FramesPerSecond = VideoFrames::period::den;
    /// A change of the window is grabbed as it is drawn, and then waits half a frame in the mean for the next frame of
    /// the video, which shows the picture from its grab. The captured sound is held back to match.
    static constexpr Ostrel::MediaTime PictureLatency = ToMediaTime(VideoFrames(1)) / 2;

    /// Starts at once. When it throws, nothing is left running.
    RecordingEncoder(Devices devices, Output output, Zorlin::ProgressInfo& progress);
    ~RecordingEncoder();

    /// The moment on the media clock at which the video begins.
    Ostrel::MediaTime GetStartTime() const { return m_clock->GetStart(); }

    /// Returns when the window's first picture is being written, or the recording is cancelled.
    void WaitUntilReady() const { m_ready.Wait(); }

    /// Gives the window's program a moment of input that changes nothing. Any thread may call it.
    void NudgeWindow() { m_devices.Target->Nudge(); }

    /// Returns when the file is finalized and the capture has stopped. Does nothing the second time.
    void Finish();

    /// Why the encoder has given up; empty while it has not. Any thread may ask.
    Zorlin::String GetError() const;
    /// What made it give up, or RecordingStop::None.
    RecordingStop GetStop() const;
    /// Where a recording that was cut short was kept, once Finish has returned; empty when it was not.
    const Zorlin::Path& GetSavedPart() const { return m_savedPart; }

private:
    void keepFrame(const Ostrel::ScreenCapture::Frame& frame);
    void run(const Zorlin::Thread& thread);
    void writeFile(const Zorlin::Path& file, const Zorlin::Thread& thread);
    void writeWhileAble(const Zorlin::Thread& thread);
    void openFile(const Zorlin::Path& file);
    void waitForFirstFrame(const Zorlin::Thread& thread);
    void writeUntilStopped(const Zorlin::Thread& thread);
    std::pair<Ostrel::MediaTime, bool> getSettledVideoTime() const;
    bool checkWindow();
    void writeFrame(Ostrel::MediaTime time);
    bool writeCapturedSound();
    void writeKeptSound(const Ostrel::SoundCapture::Buffer& buffer);
    std::vector<std::byte> cutPiece(
        const Ostrel::SoundCapture::Buffer& buffer, const VideoClock::Piece& piece, Ostrel::MediaTime mixed) const;
    void appendSound(std::vector<std::byte> bytes, Ostrel::MediaTime time);
    void overlaySound(std::span<const std::byte> bytes, Ostrel::MediaTime time);
    void writeSoundBefore(Ostrel::MediaTime time);
    Ostrel::MediaTime getSoundSooner() const;
    std::vector<Ostrel::SoundCapture::Buffer> takeSound();
    void writeSilenceUntil(Ostrel::MediaTime time);
    void fail(RecordingStop stop, Zorlin::String error);
    void failWithCurrentException();

    Devices m_devices;
    const Output m_output;
    Zorlin::ProgressInfo& m_progress;
    const std::shared_ptr<const VideoClock> m_clock;

    GrabbedFrames m_frames;
    Zorlin::ManualResetEvent m_firstFrame;
    Zorlin::ManualResetEvent m_ready;

    mutable std::mutex m_errorMutex;
    Zorlin::String m_error;
    RecordingStop m_stop = RecordingStop::None;

    // The encoder thread's own.
    int m_videoStream = -1;
    int m_audioStream = -1;
    /// Where the sound written so far ends, including what waits in m_unwritten.
    Ostrel::MediaTime m_audioPosition{};
    /// Sound is written once it lies further back than getSoundSooner, so that the sound of other programs after a
    /// hold can still be added to it. In order, each with its time in the video.
    std::deque<std::pair<std::vector<std::byte>, Ostrel::MediaTime>> m_unwritten;
    /// The picture that the video shows now.
    Zorlin::Bitmap32 m_frame;
    int m_framesWritten = 0;
    Zorlin::Path m_savedPart;

    std::optional<Zorlin::Thread> m_thread;
};

}

#pragma once

#include "Ostrel/Sound/SoundCapture.h"
#include "Ostrel/Video/ScreenCapture.h"
#include "Ostrel/Video/VideoFileWriter.h"
#include "ZorlinCore/Files/Path.h"
#include "ZorlinCore/Graphics/Bitmap32.h"
#include "ZorlinCore/Threads/Thread.h"

#include <optional>

namespace Zorlin {
class ProgressInfo;
}

namespace Quillon {

/// Captures a window and the sound output, and writes them into a video file on its encoder thread.
/// The video takes the place of an earlier file only once it is finalized. A failure cancels the progress.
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
        /// Whether a cancelled recording goes beside an earlier file, as "NAME (中断 1).mp4", and not in its place.
        bool KeepsEarlierFile = true;
    };

    static constexpr int FramesPerSecond = 30;

    /// Starts at once. When it throws, nothing is left running.
    RecordingEncoder(Devices devices, Output output, Zorlin::ProgressInfo& progress);
    ~RecordingEncoder();

    /// The moment on the media clock at which the video begins.
    Ostrel::MediaTime GetStartTime() const { return m_startTime; }

    /// Returns when the window's first picture is being written, or the recording is cancelled.
    void WaitUntilReady() const { m_ready.Wait(); }

    /// Returns when the file is finalized and the capture has stopped. Does nothing the second time.
    void Finish();

    /// Why the encoder has given up; empty while it has not. Any thread may ask.
    Zorlin::String GetError() const;

private:
    void keepFrame(const Ostrel::ScreenCapture::Frame& frame);
    void run(const Zorlin::Thread& thread);
    void writeFile(const Zorlin::Path& file, const Zorlin::Thread& thread);
    void openFile(const Zorlin::Path& file);
    void waitForFirstFrame(const Zorlin::Thread& thread);
    void writeUntilStopped(const Zorlin::Thread& thread);
    bool checkWindow() const;
    void writeFrame(Ostrel::MediaTime time);
    bool writeCapturedSound();
    void writeSilenceUntil(Ostrel::MediaTime time);
    void fail(Zorlin::String error);

    Devices m_devices;
    const Output m_output;
    Zorlin::ProgressInfo& m_progress;
    const Ostrel::MediaTime m_startTime = Ostrel::MediaNow();

    std::mutex m_frameMutex;
    Zorlin::Bitmap32 m_frame;
    Zorlin::ManualResetEvent m_firstFrame;
    Zorlin::ManualResetEvent m_ready;

    mutable std::mutex m_errorMutex;
    Zorlin::String m_error;

    // The encoder thread's own.
    int m_videoStream = -1;
    int m_audioStream = -1;
    Ostrel::MediaTime m_audioPosition{};

    std::optional<Zorlin::Thread> m_thread;
};

}

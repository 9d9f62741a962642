#include "QuillonLib/Capture/RecordingEncoder.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/ScopeGuard.h"
#include "ZorlinCore/Threads/ProgressInfo.h"

#include <algorithm>
#include <cstring>

namespace Quillon {

using namespace std::chrono_literals;
using namespace Zorlin;
using Ostrel::MediaTime;

namespace {

// Frame times are counted, not added up from a rounded interval, so they stay on the video's own grid.
using Frames = VideoFrames;

constexpr Ostrel::PcmFormat FileSoundFormat{.BitsPerSample = 16, .SampleRate = 44'100, .Channels = 2};
constexpr Pixel InitialColour{.b = 255, .g = 247, .r = 240, .a = 255};
constexpr uint64_t FirstFramePollMilliseconds = 10;

// Sound counts as missing only after this long. Silence written sooner would displace sound that is merely late.
constexpr MediaTime SoundDeliveryAllowance = 1s;
constexpr MediaTime LongestFilledGap = 500ms;

// While the video is held, the encoder looks this often whether it goes on.
constexpr MediaTime HeldPollInterval = 5ms;

// The sound fades out this long before a hold and in again after it, so that the join makes no click. The mixer
// fades its own streams in as well, wherever in the first block after the hold it goes on.
constexpr MediaTime JoinFade = 10ms;

// Scales the sound of a piece that begins at `begin` to silence at the holds around it. The capture's samples are
// floats; sound of any other kind goes unfaded.
void FadeAtHolds(
    std::span<std::byte> bytes, const Ostrel::PcmFormat& format, MediaTime begin, const VideoClock::Piece& piece)
{
    if (format.BitsPerSample != 32)
        return;
    const auto gainAt = [&](MediaTime time) {
        MediaTime fromHold = JoinFade;
        if (piece.HeldUntil)
            fromHold = std::min(fromHold, time - *piece.HeldUntil);
        if (piece.HeldFrom)
            fromHold = std::min(fromHold, *piece.HeldFrom - time);
        return std::clamp(Ostrel::ToSeconds(fromHold) / Ostrel::ToSeconds(JoinFade), 0.0, 1.0);
    };
    const size_t blockSize = format.GetBlockSize();
    for (size_t block = 0; block * blockSize < bytes.size(); ++block) {
        const double gain = gainAt(begin + format.GetDuration(block * blockSize));
        if (gain == 1)
            continue;
        for (size_t channel = 0; channel < format.Channels; ++channel) {
            std::byte* sample = bytes.data() + block * blockSize + channel * sizeof(float);
            float value;
            std::memcpy(&value, sample, sizeof value);
            value = static_cast<float>(value * gain);
            std::memcpy(sample, &value, sizeof value);
        }
    }
}

constexpr StringRef UnknownError = "Unknown error at video capture";

// Leaves a replacement undone: the new file has another name by now, or is not to be kept.
struct LeaveTarget : std::exception { };

/// Gives the recorded part the first free name beside the chosen file, and returns it. A name that something takes
/// meanwhile is never replaced: the next number is taken instead.
Path KeepPartBeside(const Path& file, const Path& part)
{
    const Path folder = FileSystem::GetCanonicalPath(file.GetParent());
    for (int number = 1;; ++number) {
        Path name = folder
            / String::Format("{} (中断 {}).{}", file.GetFileNameWithoutExtension(), number, file.GetExtension());
        if (FileSystem::RenameWithoutReplacing(part, name))
            return name;
    }
}

}

RecordingEncoder::RecordingEncoder(Devices devices, Output output, ProgressInfo& progress)
    : m_devices(std::move(devices))
    , m_output(std::move(output))
    , m_progress(progress)
    , m_clock(m_output.Clock ? m_output.Clock : std::make_shared<VideoClock>())
    , m_frames(*m_clock)
    , m_frame(m_devices.Target->GetSize(), InitialColour)
{
    ScopeGuard stopOnFailure([this] { Finish(); });
    m_devices.Screen->Start(m_devices.Target, [this](const auto& frame) { keepFrame(frame); });
    m_devices.Sound->Open();
    m_devices.Sound->Start();
    m_thread.emplace([this](const Thread* thread) { run(*thread); });
    stopOnFailure.Dismiss();
}

RecordingEncoder::~RecordingEncoder()
{
    Finish();
}

void RecordingEncoder::Finish()
{
    m_thread.reset();
    m_devices.Screen->Stop();
    m_devices.Sound->Stop();
}

String RecordingEncoder::GetError() const
{
    const std::scoped_lock lock(m_errorMutex);
    return m_error;
}

void RecordingEncoder::keepFrame(const Ostrel::ScreenCapture::Frame& frame)
{
    m_frames.Keep(frame);
    m_firstFrame.Set();
}

void RecordingEncoder::run(const Thread& thread)
{
    try {
        FileSystem::ReplaceAtomically(m_output.File, [&](const Path& file) { writeFile(file, thread); });
    } catch (const LeaveTarget&) {
        // The earlier file stays.
    } catch (...) {
        failWithCurrentException();
    }
    m_devices.Writer.reset();
}

void RecordingEncoder::writeFile(const Path& file, const Thread& thread)
{
    openFile(file);
    waitForFirstFrame(thread);
    m_ready.Set();
    if (m_firstFrame.IsSet())
        writeWhileAble(thread);
    m_progress.SetMessage("動画ファイルの書き出し中");
    const bool isCutShort = m_progress.IsCanceled();
    if (isCutShort && m_framesWritten == 0)
        throw LeaveTarget();
    m_devices.Writer->Finalize();
    if (!isCutShort)
        return;
    if (m_output.KeepsEarlierFile) {
        m_savedPart = KeepPartBeside(m_output.File, file);
        throw LeaveTarget();
    }
    if (GetStop() != RecordingStop::None)
        throw LeaveTarget();
}

// What the writer has taken so far is finalized after its failure all the same, when it can be.
void RecordingEncoder::writeWhileAble(const Thread& thread)
{
    try {
        writeUntilStopped(thread);
    } catch (...) {
        failWithCurrentException();
    }
}

// Takes the exception being handled for what ended the recording.
void RecordingEncoder::failWithCurrentException()
{
    try {
        throw;
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        fail(ClassifyFailure(exception, RecordingStop::Failed), exception.what());
    } catch (...) {
        ZORLIN_ERROR(UnknownError);
        fail(RecordingStop::Failed, UnknownError);
    }
}

void RecordingEncoder::openFile(const Path& file)
{
    Ostrel::VideoFileWriter& writer = *m_devices.Writer;
    const SizeI size = m_devices.Target->GetSize();
    writer.Open(file);
    m_videoStream = writer.AddVideoStream({.Width = size.width,
        .Height = size.height,
        .FrameRateNumerator = FramesPerSecond,
        .FrameRateDenominator = 1,
        .Bitrate = m_output.VideoBitrate});
    m_audioStream = writer.AddAudioStream(
        m_devices.Sound->GetMixFormat(), {.Format = FileSoundFormat, .Bitrate = m_output.AudioBitrate});
    writer.BeginWriting();
}

void RecordingEncoder::waitForFirstFrame(const Thread& thread)
{
    while (!m_firstFrame.WaitFor(FirstFramePollMilliseconds)) {
        if (thread.IsStopRequested() || m_progress.IsCanceled() || !checkWindow())
            return;
    }
}

// Each slot of the video is written once the pictures grabbed before it have come, with the latest of them.
void RecordingEncoder::writeUntilStopped(const Thread& thread)
{
    Frames next(0);
    do {
        const auto [settled, isHeld] = getSettledVideoTime();
        if (isHeld ? ToMediaTime(next) >= settled : ToMediaTime(next) > settled) {
            if (!isHeld) {
                std::this_thread::sleep_for(ToMediaTime(next) - settled);
                continue;
            }
            std::this_thread::sleep_for(HeldPollInterval);
        } else {
            // A frame is late only once even the longest wait for its pictures is over, so that the frames that a
            // shrinking wait lets through at once are written, not skipped.
            const MediaTime overdue = m_clock->ToNearestVideoTime(Ostrel::MediaNow() - GrabbedFrames::MaxAllowance);
            if (overdue > ToMediaTime(next + GrabbedFrames::MaxLateness))
                next = std::chrono::floor<Frames>(overdue);
            writeFrame(ToMediaTime(next));
            ++next;
        }
        if (!writeCapturedSound())
            writeSilenceUntil(ToMediaTime(next - Frames(1)) - m_output.SoundLatency - SoundDeliveryAllowance);
    } while (!thread.IsStopRequested() && checkWindow() && GetStop() == RecordingStop::None);
    // The video goes on to where it was stopped, with the pictures that have come.
    for (const MediaTime end = m_clock->ToNearestVideoTime(Ostrel::MediaNow()); ToMediaTime(next) < end; ++next)
        writeFrame(ToMediaTime(next));
    writeSilenceUntil(ToMediaTime(next));
    writeSoundBefore(MediaTime::max());
}

// The moment in the video before which every picture has come, and whether the video is held there. A moment in a
// hold lies where the hold begins, and a picture at that moment may still come until the hold ends.
std::pair<MediaTime, bool> RecordingEncoder::getSettledVideoTime() const
{
    const MediaTime settled = Ostrel::MediaNow() - m_frames.GetAllowance();
    return {m_clock->ToNearestVideoTime(settled), !m_clock->ToVideoTime(settled)};
}

// False when the window has gone. Its going before a cancellation is a failure.
bool RecordingEncoder::checkWindow()
{
    if (m_devices.Target->IsValid())
        return true;
    if (!m_progress.IsCanceled())
        fail(RecordingStop::ProgramEnded, "Lost Capture Window");
    return false;
}

void RecordingEncoder::writeFrame(MediaTime time)
{
    m_frames.Take(time, m_frame, m_framesWritten == 0);
    m_devices.Writer->WriteVideoFrame(m_videoStream, m_frame, time);
    ++m_framesWritten;
}

bool RecordingEncoder::writeCapturedSound()
{
    const auto buffers = takeSound();
    for (const auto& buffer : buffers)
        writeKeptSound(buffer);
    return !buffers.empty();
}

// What the mixer made while the video was held is left out with the picture, so that the sound goes on where it
// stopped.
//
// Other programs' sound reaches the output sooner than the mixer's when the mixer works further ahead than the
// sound is moved back, as for a deck with media of its own. Then the last part of a hold, which is silence from the
// mixer, holds what LibreOffice played as soon as it went on, such as a clip's first moments. That part is added to the
// sound before the hold, where the picture after the hold begins. It goes on unbroken into the sound after the hold,
// which is not faded in: the mixer's own fade begins in it.
void RecordingEncoder::writeKeptSound(const Ostrel::SoundCapture::Buffer& buffer)
{
    const Ostrel::PcmFormat format = m_devices.Sound->GetMixFormat();
    const MediaTime mixed = buffer.Time - m_output.MixerLatency;
    const MediaTime mixedEnd = mixed + format.GetDuration(buffer.Bytes.size());
    const MediaTime sooner = getSoundSooner();
    const MediaTime shift = m_output.MixerLatency - m_output.SoundLatency + PictureLatency;
    for (VideoClock::Piece piece : m_clock->Keep(mixed, mixedEnd)) {
        if (sooner > MediaTime::zero())
            piece.HeldUntil.reset();
        if (const MediaTime time = piece.VideoTime + shift; time >= MediaTime::zero())
            appendSound(cutPiece(buffer, piece, mixed), time);
    }
    if (sooner > MediaTime::zero()) {
        for (const VideoClock::Piece& piece : m_clock->KeepEndsOfHolds(mixed, mixedEnd, sooner))
            overlaySound(cutPiece(buffer, piece, mixed), piece.VideoTime + shift);
    }
    writeSoundBefore(m_audioPosition - sooner);
}

// The piece's part of the buffer, faded at the holds around it.
std::vector<std::byte> RecordingEncoder::cutPiece(
    const Ostrel::SoundCapture::Buffer& buffer, const VideoClock::Piece& piece, MediaTime mixed) const
{
    const Ostrel::PcmFormat format = m_devices.Sound->GetMixFormat();
    const MediaTime mixedEnd = mixed + format.GetDuration(buffer.Bytes.size());
    const size_t first = format.GetByteCount(piece.Begin - mixed);
    const size_t end = piece.End == mixedEnd ? buffer.Bytes.size() : format.GetByteCount(piece.End - mixed);
    std::vector<std::byte> bytes(
        buffer.Bytes.begin() + static_cast<ptrdiff_t>(first), buffer.Bytes.begin() + static_cast<ptrdiff_t>(end));
    if ((piece.HeldUntil && piece.Begin - *piece.HeldUntil < JoinFade)
        || (piece.HeldFrom && *piece.HeldFrom - piece.End < JoinFade))
        FadeAtHolds(bytes, format, mixed + format.GetDuration(first), piece);
    return bytes;
}

void RecordingEncoder::appendSound(std::vector<std::byte> bytes, MediaTime time)
{
    if (bytes.empty())
        return;
    m_audioPosition = time + m_devices.Sound->GetMixFormat().GetDuration(bytes.size());
    m_unwritten.emplace_back(std::move(bytes), time);
}

// Adds the sound to what has not been written yet at that time. What lies outside it is lost.
void RecordingEncoder::overlaySound(std::span<const std::byte> bytes, MediaTime time)
{
    const Ostrel::PcmFormat format = m_devices.Sound->GetMixFormat();
    if (format.BitsPerSample != 32)
        return;
    const MediaTime end = time + format.GetDuration(bytes.size());
    for (auto& [unwritten, unwrittenTime] : m_unwritten) {
        const MediaTime from = std::max(time, unwrittenTime);
        const MediaTime to = std::min(end, unwrittenTime + format.GetDuration(unwritten.size()));
        if (from >= to)
            continue;
        const size_t target = format.GetByteCount(from - unwrittenTime);
        const size_t source = format.GetByteCount(from - time);
        const size_t count
            = std::min({format.GetByteCount(to - from), unwritten.size() - target, bytes.size() - source});
        for (size_t offset = 0; offset + sizeof(float) <= count; offset += sizeof(float)) {
            float sum, added;
            std::memcpy(&sum, unwritten.data() + target + offset, sizeof sum);
            std::memcpy(&added, bytes.data() + source + offset, sizeof added);
            sum += added;
            std::memcpy(unwritten.data() + target + offset, &sum, sizeof sum);
        }
    }
}

// Writes the pieces that end before the time; MediaTime::max() writes all.
void RecordingEncoder::writeSoundBefore(MediaTime time)
{
    const Ostrel::PcmFormat format = m_devices.Sound->GetMixFormat();
    while (!m_unwritten.empty()) {
        auto& [bytes, start] = m_unwritten.front();
        if (time != MediaTime::max() && start + format.GetDuration(bytes.size()) > time)
            return;
        m_devices.Writer->WriteAudioSamples(m_audioStream, bytes, start);
        m_unwritten.pop_front();
    }
}

// How much sooner other programs' sound reaches the recording than the mixer's, for its place in the video.
MediaTime RecordingEncoder::getSoundSooner() const
{
    return std::max(MediaTime::zero(), m_output.MixerLatency - m_output.SoundLatency);
}

// Nothing once the sound server has gone, which ends the recording.
std::vector<Ostrel::SoundCapture::Buffer> RecordingEncoder::takeSound()
{
    try {
        return m_devices.Sound->TakeBuffers();
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        fail(RecordingStop::SoundServerLost, exception.what());
        return {};
    }
}

void RecordingEncoder::writeSilenceUntil(MediaTime time)
{
    if (time <= m_audioPosition)
        return;
    // The writer makes up for what is skipped before this.
    const MediaTime start = std::max(m_audioPosition, time - LongestFilledGap);
    appendSound(std::vector<std::byte>(m_devices.Sound->GetMixFormat().GetByteCount(time - start)), start);
    m_audioPosition = time;
    writeSoundBefore(m_audioPosition - getSoundSooner());
}

RecordingStop RecordingEncoder::GetStop() const
{
    const std::scoped_lock lock(m_errorMutex);
    return m_stop;
}

// The first failure is the cause, and those that follow from it are left out.
void RecordingEncoder::fail(RecordingStop stop, String error)
{
    {
        const std::scoped_lock lock(m_errorMutex);
        if (m_stop == RecordingStop::None) {
            m_stop = stop;
            m_error = std::move(error);
        }
    }
    m_progress.Cancel();
    m_ready.Set();
}

}

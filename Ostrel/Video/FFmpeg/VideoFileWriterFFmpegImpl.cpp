/*
 * Writes bitmaps and sound samples into an MP4 file as H.264 and AAC. The calls must come in the
 * order Open, the streams, BeginWriting, the frames and samples, Finalize; the stage enforces
 * this, and a call out of turn throws. Each stream has a track that turns input into encoder
 * frames, and the queue takes these as jobs that encode them into the file.
 */
#include "Ostrel/Utility/HrException.h"
#include "Ostrel/Video/EncodingQueue.h"
#include "Ostrel/Video/FFmpeg/AudioTrack.h"
#include "Ostrel/Video/FFmpeg/Encoders.h"
#include "Ostrel/Video/FFmpeg/Mp4File.h"
#include "Ostrel/Video/FFmpeg/VideoTrack.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Files/Path.h"

#include <map>
#include <optional>

namespace Ostrel {

namespace {

using namespace FFmpeg;

// About two seconds of video and sound frames.
constexpr size_t ThrottledQueueLength = 150;

// Video and sound have maps of their own, so the index of a sound stream is refused for a video
// frame, and the other way round.
template <typename Track>
Track& FindTrack(std::map<int, Track>& tracks, int stream)
{
    const auto found = tracks.find(stream);
    if (found == tracks.end())
        ZORLIN_THROW(Zorlin::InvalidArgumentException("invalid stream index"));
    return found->second;
}

class VideoFileWriterFFmpegImpl final : public VideoFileWriter {
public:
    void Open(const Zorlin::Path& file) override
    {
        require(Stage::Created);
        m_switches = EncoderSwitches::Load(EncoderSwitches::GetUserFile());
        m_file.emplace(file);
        // Set last, so a file that could not be opened leaves the stage at Created.
        m_stage = Stage::Opened;
    }

    int AddVideoStream(const VideoParams& params) override
    {
        require(Stage::Opened);
        auto encoder = OpenH264Encoder(params, m_switches);
        // The track reads the encoder's settings, so it must be made before the encoder is moved
        // into the file.
        VideoTrack track(*encoder);
        return m_videoTracks.emplace(m_file->AddStream(std::move(encoder)), std::move(track)).first->first;
    }

    int AddAudioStream(const PcmFormat& input, const AudioParams& params) override
    {
        require(Stage::Opened);
        auto encoder = OpenAacEncoder(params);
        AudioTrack track(input, *encoder);
        return m_audioTracks.emplace(m_file->AddStream(std::move(encoder)), std::move(track)).first->first;
    }

    void BeginWriting() override
    {
        require(Stage::Opened);
        m_file->WriteHeader();
        // SIZE_MAX amounts to no limit on the queue.
        m_queue.emplace(m_switches.DisableThrottling ? SIZE_MAX : ThrottledQueueLength);
        m_stage = Stage::Writing;
    }

    void WriteVideoFrame(int stream, const Zorlin::Bitmap32& bitmap, MediaTime time) override
    {
        require(Stage::Writing);
        requireRoom();
        // There is no frame when the bitmap falls on a frame time that has been used already; it
        // is then dropped without an error.
        if (auto frame = FindTrack(m_videoTracks, stream).MakeFrame(bitmap, time))
            encode(stream, std::move(frame));
    }

    void WriteAudioSamples(int stream, std::span<const std::byte> bytes, MediaTime time) override
    {
        require(Stage::Writing);
        requireRoom();
        AudioTrack& track = FindTrack(m_audioTracks, stream);
        track.Append(bytes, time);
        encodeSound(stream, track);
    }

    void Finalize() override
    {
        require(Stage::Writing);
        // Set before the work, so nothing can be written any more and a Finalize that fails cannot
        // be repeated. The room on the disk is not asked for here, so a full disk does not keep
        // the file from being ended.
        m_stage = Stage::Ended;
        for (auto& [stream, track] : m_audioTracks) {
            track.End();
            encodeSound(stream, track);
        }
        // The jobs still write into the file, so they must be done before it is finalized.
        m_queue->WaitUntilDone();
        m_file->Finalize();
    }

private:
    enum class Stage { Created, Opened, Writing, Ended };

    void require(Stage stage) const
    {
        if (m_stage != stage)
            ZORLIN_THROW(Zorlin::InvalidOperationException("VideoFileWriter is called out of order"));
    }

    // Once the disk is full, what is left of it is kept for the end of the file.
    void requireRoom() const
    {
        if (m_file->IsDiskFull())
            throw HrException(ENOSPC, "WriteSample");
    }

    void encodeSound(int stream, AudioTrack& track)
    {
        // One piece of sound may fill no frame, one or several; what does not fill one waits in
        // the track.
        while (auto frame = track.TakeFrame())
            encode(stream, std::move(frame));
    }

    void encode(int stream, std::shared_ptr<const AVFrame> frame)
    {
        // The shared pointer keeps the frame alive until the job has run, and lets the job be
        // copied.
        m_queue->Push([this, stream, frame = std::move(frame)] { m_file->Encode(stream, *frame); });
    }

    Stage m_stage = Stage::Created;
    EncoderSwitches m_switches;
    std::optional<Mp4File> m_file;
    std::map<int, VideoTrack> m_videoTracks;
    std::map<int, AudioTrack> m_audioTracks;
    // Declared after m_file, so that it is destroyed first: its jobs use the file.
    std::optional<EncodingQueue> m_queue;
};

}

std::shared_ptr<VideoFileWriter> VideoFileWriter::Create()
{
    return std::make_shared<VideoFileWriterFFmpegImpl>();
}

}

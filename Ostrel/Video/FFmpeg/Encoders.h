#pragma once

#include "Ostrel/Sound/FFmpeg/FFmpeg.h"
#include "Ostrel/Video/EncoderSwitches.h"
#include "Ostrel/Video/VideoFileWriter.h"

namespace Ostrel::FFmpeg {

/// Both are set up for an MP4 file that ordinary players take, and throw HrException.
/// The time base is one frame for the video and one sample for the sound.
Pointer<AVCodecContext> OpenH264Encoder(const VideoFileWriter::VideoParams& params, const EncoderSwitches& switches);
Pointer<AVCodecContext> OpenAacEncoder(const VideoFileWriter::AudioParams& params);

}

#pragma once

#include "ZorlinCore/List.h"
#include "ZorlinCore/Property/Value.h"

namespace Testing {

// Runs the ffmpeg command with arguments that are separated by spaces, then the output file. Throws when it fails.
void RunFFmpeg(const Zorlin::String& arguments, const std::string& output);

// What ffprobe says about the file's "video" or "audio" stream; null when it cannot read one.
Zorlin::Property::Value ProbeStream(const std::string& path, const std::string& kind);

}

#pragma once

namespace Zorlin {
class Path;
}

namespace Ostrel {

/// Ways around encoding trouble that a user can choose in the TOML file "sprevik_video.txt" on the desktop.
struct EncoderSwitches {
    /// "hardware": encode on the graphics card where it can.
    bool Hardware = false;
    /// "low_latency": the encoder holds no pictures back to look ahead.
    bool LowLatency = false;
    /// "disable_throttling": a writer never waits for the encoder, however much piles up in memory.
    bool DisableThrottling = false;

    static Zorlin::Path GetUserFile();

    /// A missing file gives the defaults. So does a malformed one, which is logged.
    static EncoderSwitches Load(const Zorlin::Path& file);
};

}

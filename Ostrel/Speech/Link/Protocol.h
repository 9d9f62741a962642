#pragma once

#include "ZorlinCore/Files/Path.h"
#include "ZorlinCore/Property/Value.h"

#include <cstdint>
#include <span>
#include <vector>

// What the client and the speech program agree on. Docs/speech-protocol.md describes it in full.
namespace Ostrel::Kantelo {

inline constexpr int ProtocolVersion = 1;
inline constexpr int SampleRate = 48'000;
inline constexpr std::uint32_t MaxPayloadBytes = 64 << 20;
/// The longest text that the program reads or voices, in bytes of UTF-8 and in moras of its reading. They keep the
/// answer within a message, and its making within the client's patience. 64 KiB are some 21,000 kana or kanji.
inline constexpr std::size_t MaxTextBytes = 64 << 10;
inline constexpr std::size_t MaxTextMoras = 50'000;
/// The member of a refusal that says that the text, or its reading, is longer than those limits.
inline constexpr const char* TooLongMember = "too-long";

/// The exit code of a speech program that leaves the work to one that is running or starting.
inline constexpr int AlreadyRunningExitCode = 3;
/// The exit code of one that may not open as many files as it needs, as under a low `ulimit -n`.
inline constexpr int TooFewFilesExitCode = 4;

enum class Command : std::uint32_t {
    Hello = 1,
    ListNarrators = 2,
    Predict = 3,
    Synthesize = 4,
    Samples = 5,
    End = 6,
    Leave = 7
};
enum class Status : std::uint32_t { Ok = 0, BadRequest = 1, UnknownCommand = 2, NoVoice = 3, Failed = 4 };

struct Message {
    Command command = Command::Hello;
    Status status = Status::Ok;
    Zorlin::Property::Value payload;
};

/// In the user's private runtime folder.
Zorlin::Path GetControlSocketPath();

Zorlin::String EncodeBase64(std::span<const std::byte> bytes);

/// Samples travel as the Base64 text of little-endian 32-bit floats.
Zorlin::String EncodeSamples(std::span<const float> samples);
/// Throws InvalidFormatException.
std::vector<float> DecodeSamples(const Zorlin::String& text);

}

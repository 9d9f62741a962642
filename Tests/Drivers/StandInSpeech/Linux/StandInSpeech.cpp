// A speech program that speaks the protocol but misbehaves on purpose. "StandInSpeech endless" streams a voice without
// end, "StandInSpeech spoilt" sends samples that are no numbers or beyond full scale, "StandInSpeech mute" takes a
// synthesis and sends nothing, "StandInSpeech chatty" greets with more than 64 KiB, "StandInSpeech wordy" answers a
// synthesis with as much, "StandInSpeech astray" streams from a socket in another folder, "StandInSpeech burst"
// sends one message for each length in seconds that the request's text lists, such as "3 1.5", and "StandInSpeech
// vanishing" hangs up a stream without its end and then answers nothing more on the connection that asked for it,
// which it closes two seconds later, as a program does that has died while a worker of it still holds that connection.
// Some go wrong at the start: "StandInSpeech foreign" greets in another protocol, as "StandInSpeech stubborn" does,
// which also goes on when it is asked to end, "StandInSpeech speechless" answers nothing, "StandInSpeech failing"
// exits with an error once it listens in the background, "StandInSpeech lingering" never returns to its starter, and
// "StandInSpeech impostor ID" greets as the process of that id. Like the real program, it ends when its socket is
// removed; unlike it, also on SIGUSR1, so that a test program that keeps it on quitting leaves none running.
// Each prediction announces a voice of one second, except that "StandInSpeech long" announces 31 minutes; its one
// narrator is "SLT". Its greeting counts the clients, and it refuses a request that it does not know, as a program of
// an earlier version refuses one that came after it.
#include "Ostrel/Speech/Link/Listener.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/ScopeGuard.h"
#include "ZorlinCore/Threads/Process.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <limits>
#include <map>
#include <thread>
#include <unistd.h>

namespace {

using namespace Ostrel::Kantelo;
using namespace std::chrono_literals;
using Zorlin::Property::Value;

constexpr auto Timeout = 30s;
constexpr auto IdleTimeout = 120s;
/// How often it looks whether its socket is still there.
constexpr auto CheckInterval = 1s;
constexpr std::size_t SamplesPerMessage = SampleRate / 10;

enum class Misbehaviour {
    Endless,
    Spoilt,
    Mute,
    Chatty,
    Wordy,
    Astray,
    Burst,
    Long,
    Vanishing,
    Foreign,
    Stubborn,
    Speechless,
    Failing,
    Lingering,
    Impostor
};

/// The id that "impostor" greets with.
int claimedId = 0;
/// The connections that are being served.
std::atomic<int> clientCount = 0;

/// With the rest of the answer, just more than a greeting or the answer to a synthesis may have.
constexpr std::size_t ChattyBytes = 64 << 10;
constexpr double LongSeconds = 31 * 60;

Message MakeSamples(std::size_t count)
{
    const std::vector<float> samples(count, 0.5f);
    return {Command::Samples, Status::Ok, Value::CreateObject({{"samples", EncodeSamples(samples)}})};
}

/// The lengths in seconds in a text such as "3 1.5".
std::vector<std::size_t> ReadBurst(const std::string& text)
{
    std::vector<std::size_t> counts;
    const char* const end = text.data() + text.size();
    for (const char* next = text.data(); next < end;) {
        double seconds = 0;
        const auto [after, error] = std::from_chars(next, end, seconds);
        if (error != std::errc())
            break;
        counts.push_back(static_cast<std::size_t>(std::lround(seconds * SampleRate)));
        next = after + 1;
    }
    return counts;
}

void sendVoice(Connection stream, Misbehaviour misbehaviour, const std::vector<std::size_t>& burst)
{
    if (misbehaviour == Misbehaviour::Burst) {
        for (const std::size_t count : burst)
            stream.Send(MakeSamples(count), Timeout);
        stream.Send({Command::End}, Timeout);
        return;
    }
    std::vector<float> samples(SamplesPerMessage, 0.5f);
    if (misbehaviour == Misbehaviour::Spoilt) {
        samples[0] = std::numeric_limits<float>::quiet_NaN();
        samples[1] = std::numeric_limits<float>::infinity();
        samples[2] = -std::numeric_limits<float>::infinity();
        samples[3] = 2;
        samples[4] = -3;
    }
    const Message message{Command::Samples, Status::Ok, Value::CreateObject({{"samples", EncodeSamples(samples)}})};
    if (misbehaviour == Misbehaviour::Vanishing) {
        stream.Send(message, Timeout);
        return;
    }
    if (misbehaviour == Misbehaviour::Mute) {
        stream.WaitForMessage();
        return;
    }
    // The client hangs up when it has had enough, and sending then fails.
    do
        stream.Send(message, Timeout);
    while (misbehaviour == Misbehaviour::Endless);
    stream.Send({Command::End}, Timeout);
}

Value startStream(Misbehaviour misbehaviour, const Value& request)
{
    static std::atomic<int> streamCount = 0;
    const Zorlin::String folder = misbehaviour == Misbehaviour::Astray ? "elsewhere/" : "";
    const auto name = Zorlin::String::Format("{}stand-in-stream-{}", folder, ++streamCount);
    Zorlin::FileSystem::CreateDirectories(GetControlSocketPath().GetParent() / folder);
    auto listener = std::make_shared<Listener>(GetControlSocketPath().GetParent() / name);
    std::thread([listener, misbehaviour, burst = ReadBurst(request["text"].AsString())] {
        try {
            if (auto stream = listener->Accept(Timeout))
                sendVoice(std::move(*stream), misbehaviour, burst);
        } catch (const std::exception&) {
            // The client has hung up, which must not end the program.
        }
    }).detach();
    return Value::CreateObject({{"stream", name}});
}

Value answer(const Message& request, Misbehaviour misbehaviour)
{
    switch (request.command) {
    case Command::Hello: {
        const Zorlin::String version(misbehaviour == Misbehaviour::Chatty ? ChattyBytes : 1, '0');
        const bool isForeign = misbehaviour == Misbehaviour::Foreign || misbehaviour == Misbehaviour::Stubborn;
        const int protocol = isForeign ? ProtocolVersion + 1 : ProtocolVersion;
        const int id = misbehaviour == Misbehaviour::Impostor ? claimedId : Zorlin::Process::GetCurrentId();
        return Value::CreateObject(
            {{"protocol", protocol}, {"version", version}, {"pid", id}, {"clients", clientCount.load()}});
    }
    case Command::ListNarrators: {
        const Value narrator = Value::CreateObject({{"name", "SLT"}, {"color", Value::CreateArray({0.5f, 0.5f, 0.5f})},
            {"icon", ""}, {"emotions", Value::CreateArray()}});
        return Value::CreateObject({{"narrators", Value::CreateArray({narrator})}});
    }
    case Command::Predict:
        return Value::CreateObject({{"adur", misbehaviour == Misbehaviour::Long ? LongSeconds : 1.0},
            {"tokens", Value::CreateArray()}, {"itokens", Value::CreateArray()}});
    case Command::Synthesize: {
        Value stream = startStream(misbehaviour, request.payload);
        if (misbehaviour == Misbehaviour::Wordy)
            stream["detail"] = Zorlin::String(ChattyBytes, '0');
        return stream;
    }
    default:
        return {};
    }
}

Message reply(const Message& request, Misbehaviour misbehaviour)
{
    switch (request.command) {
    case Command::Hello:
    case Command::ListNarrators:
    case Command::Predict:
    case Command::Synthesize:
        return {request.command, Status::Ok, answer(request, misbehaviour)};
    default:
        return {request.command, Status::UnknownCommand, Value::CreateObject({{"error", "unknown command"}})};
    }
}

void serve(Connection connection, Misbehaviour misbehaviour)
{
    ++clientCount;
    const Zorlin::ScopeGuard served([] { --clientCount; });
    bool hasStreamed = false;
    try {
        while (connection.WaitForMessage()) {
            const Message request = connection.Receive(Timeout);
            if (misbehaviour == Misbehaviour::Speechless)
                continue;
            if (hasStreamed) {
                std::this_thread::sleep_for(2s);
                return;
            }
            connection.Send(reply(request, misbehaviour), Timeout);
            hasStreamed = misbehaviour == Misbehaviour::Vanishing && request.command == Command::Synthesize;
        }
    } catch (const std::exception&) {
        // The client has gone.
    }
}

}

int main(int argc, char** argv)
{
    const std::string_view name = argc > 1 ? argv[1] : "";
    using enum Misbehaviour;
    const std::map<std::string_view, Misbehaviour> names
        = {{"endless", Endless}, {"spoilt", Spoilt}, {"chatty", Chatty}, {"wordy", Wordy}, {"astray", Astray},
            {"burst", Burst}, {"long", Long}, {"vanishing", Vanishing}, {"foreign", Foreign}, {"stubborn", Stubborn},
            {"speechless", Speechless}, {"failing", Failing}, {"lingering", Lingering}, {"impostor", Impostor}};
    const auto named = names.find(name);
    const Misbehaviour misbehaviour = named != names.end() ? named->second : Mute;
    if (misbehaviour == Misbehaviour::Impostor && argc > 2)
        claimedId = std::atoi(argv[2]);
    if (misbehaviour == Misbehaviour::Stubborn)
        std::signal(SIGTERM, SIG_IGN);
    // As the real program does when it is started, it answers once it listens, and goes on in the background.
    Listener listener(GetControlSocketPath());
    if (fork() != 0) {
        if (misbehaviour == Misbehaviour::Lingering)
            pause();
        if (misbehaviour == Misbehaviour::Failing) {
            std::fputs("broken on purpose\n", stderr);
            return 1;
        }
        return 0;
    }
    setsid();
    // Its starter reads the errors until they end.
    const int nothing = open("/dev/null", O_RDWR);
    for (const int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
        dup2(nothing, descriptor);
    // As the real program does, it ends when its socket is removed, as it is with the folder of a test that has ended;
    // it also ends when it has been idle for long.
    auto idleUntil = std::chrono::steady_clock::now() + IdleTimeout;
    while (Zorlin::FileSystem::Exists(GetControlSocketPath()) && std::chrono::steady_clock::now() < idleUntil) {
        if (auto connection = listener.Accept(CheckInterval)) {
            std::thread(serve, std::move(*connection), misbehaviour).detach();
            idleUntil = std::chrono::steady_clock::now() + IdleTimeout;
        }
    }
}

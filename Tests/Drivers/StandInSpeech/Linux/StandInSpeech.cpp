// A speech program that speaks the protocol but misbehaves on purpose. "StandInSpeech endless" streams a voice without
// end, "StandInSpeech nan" sends samples that are no numbers, "StandInSpeech mute" takes a synthesis and sends nothing,
// "StandInSpeech chatty" greets with a megabyte, "StandInSpeech wordy" answers a synthesis with one, and "StandInSpeech
// forgetful" hangs up on the first request after the greeting of its first connection, as a program would that ended
// meanwhile. Each prediction announces a voice of one second; its one narrator is "SLT".
#include "Ostrel/Speech/Link/Listener.h"
#include "ZorlinCore/Threads/Process.h"

#include <cmath>
#include <fcntl.h>
#include <limits>
#include <thread>
#include <unistd.h>

namespace {

using namespace Ostrel::Kantelo;
using namespace std::chrono_literals;
using Zorlin::Property::Value;

constexpr auto Timeout = 30s;
constexpr auto IdleTimeout = 120s;
constexpr std::size_t SamplesPerMessage = SampleRate / 10;

enum class Misbehaviour { Endless, NotANumber, Mute, Chatty, Wordy, Forgetful };

constexpr std::size_t ChattyBytes = 1 << 20;

void sendVoice(Connection stream, Misbehaviour misbehaviour)
{
    std::vector<float> samples(SamplesPerMessage, 0.5f);
    if (misbehaviour == Misbehaviour::NotANumber) {
        samples[0] = std::numeric_limits<float>::quiet_NaN();
        samples[1] = std::numeric_limits<float>::infinity();
        samples[2] = -std::numeric_limits<float>::infinity();
    }
    const Message message{Command::Samples, Status::Ok, Value::CreateObject({{"samples", EncodeSamples(samples)}})};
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

Value startStream(Misbehaviour misbehaviour)
{
    static std::atomic<int> streamCount = 0;
    const auto name = Zorlin::String::Format("stand-in-stream-{}", ++streamCount);
    auto listener = std::make_shared<Listener>(GetControlSocketPath().GetParent() / name);
    std::thread([listener, misbehaviour] {
        try {
            if (auto stream = listener->Accept(Timeout))
                sendVoice(std::move(*stream), misbehaviour);
        } catch (const std::exception&) {
            // The client has hung up, which must not end the program.
        }
    }).detach();
    return Value::CreateObject({{"stream", name}});
}

Value answer(Command command, Misbehaviour misbehaviour)
{
    switch (command) {
    case Command::Hello: {
        const Zorlin::String version(misbehaviour == Misbehaviour::Chatty ? ChattyBytes : 1, '0');
        return Value::CreateObject(
            {{"protocol", ProtocolVersion}, {"version", version}, {"pid", Zorlin::Process::GetCurrentId()}});
    }
    case Command::ListNarrators: {
        const Value narrator = Value::CreateObject({{"name", "SLT"}, {"color", Value::CreateArray({0.5f, 0.5f, 0.5f})},
            {"icon", ""}, {"emotions", Value::CreateArray()}});
        return Value::CreateObject({{"narrators", Value::CreateArray({narrator})}});
    }
    case Command::Predict:
        return Value::CreateObject(
            {{"adur", 1.0f}, {"tokens", Value::CreateArray()}, {"itokens", Value::CreateArray()}});
    case Command::Synthesize: {
        Value stream = startStream(misbehaviour);
        if (misbehaviour == Misbehaviour::Wordy)
            stream["detail"] = Zorlin::String(ChattyBytes, '0');
        return stream;
    }
    default:
        return Value::CreateObject({{"error", "unknown command"}});
    }
}

void serve(Connection connection, Misbehaviour misbehaviour, bool isFirst)
{
    try {
        while (connection.WaitForMessage()) {
            const Message request = connection.Receive(Timeout);
            if (misbehaviour == Misbehaviour::Forgetful && isFirst && request.command != Command::Hello)
                return;
            connection.Send({request.command, Status::Ok, answer(request.command, misbehaviour)}, Timeout);
        }
    } catch (const std::exception&) {
        // The client has gone.
    }
}

}

int main(int argc, char** argv)
{
    const std::string_view name = argc > 1 ? argv[1] : "";
    const Misbehaviour misbehaviour = name == "endless" ? Misbehaviour::Endless
        : name == "nan"                                 ? Misbehaviour::NotANumber
        : name == "chatty"                              ? Misbehaviour::Chatty
        : name == "wordy"                               ? Misbehaviour::Wordy
        : name == "forgetful"                           ? Misbehaviour::Forgetful
                                                        : Misbehaviour::Mute;
    // As the real program does when it is started, it answers once it listens, and goes on in the background.
    Listener listener(GetControlSocketPath());
    if (fork() != 0)
        return 0;
    setsid();
    // Its starter reads the errors until they end.
    const int nothing = open("/dev/null", O_RDWR);
    for (const int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
        dup2(nothing, descriptor);
    // A test that has ended without ending it leaves it idle.
    for (bool isFirst = true; auto connection = listener.Accept(IdleTimeout); isFirst = false)
        std::thread(serve, std::move(*connection), misbehaviour, isFirst).detach();
}

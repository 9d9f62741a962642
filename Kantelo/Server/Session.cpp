/*
 * Serves one client by answering its requests one after another, each with one reply. A synthesis
 * reply only names a new socket; a forked worker sends the samples there while this loop takes the
 * next request. A request that fails is refused and the session goes on, but a failure of the
 * connection itself ends it.
 */
#include "Kantelo/Server/Session.h"

#include "Kantelo/System/Processes.h"
#include "Ostrel/Speech/Link/Listener.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Threads/Process.h"

namespace Kantelo {

using namespace Ostrel::Kantelo;
using Zorlin::Property::Value;

namespace {

constexpr std::chrono::seconds Timeout(30);
constexpr std::size_t SamplesPerMessage = SampleRate / 2;
/// The server answers at once, unless it is busy with starting a session.
constexpr std::chrono::seconds LeaveTimeout(5);

Message Refusal(Command command, Status status, const char* reason)
{
    return {command, status, Value::CreateObject({{"error", reason}})};
}

void SendVoice(Connection& stream, const Engine::Synthesis& synthesis)
{
    // Goes out unchanged after success, and is replaced by a refusal when the synthesis throws.
    Message end{Command::End};
    try {
        synthesis([&](std::span<const float> samples) {
            while (!samples.empty()) {
                // Splits whatever the synthesis delivers. If the limit were 12000, 30000 samples
                // would go out as 12000, 12000 and 6000.
                const auto block = samples.first(std::min(samples.size(), SamplesPerMessage));
                stream.Send(
                    {Command::Samples, Status::Ok, Value::CreateObject({{"samples", EncodeSamples(block)}})}, Timeout);
                samples = samples.subspan(block.size());
            }
        });
    } catch (const Zorlin::IOException&) {
        // This catch must precede the general one, which would go on to send an End over the
        // broken stream.
        return; // Hanging up is how a client cancels.
    } catch (const std::exception& exception) {
        end = Refusal(Command::End, Status::Failed, exception.what());
    }
    stream.Send(end, Timeout);
}

}

Session::Session(Connection connection, Engine& engine, int serverId)
    : m_connection(std::move(connection))
    , m_engine(engine)
    , m_serverId(serverId)
{
}

void Session::Run()
{
    try {
        serveRequests();
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
    }
    // Hanging up first lets the client see the end without waiting for its streams. The process
    // must still outlast its workers, because RunChild has them killed when their parent dies.
    m_connection.reset();
    WaitForWorkers();
}

void Session::serveRequests()
{
    // The wait has no time limit, so a client may stay idle; the timeout applies only once a
    // message has come.
    while (m_connection->WaitForMessage()) {
        const Message request = m_connection->Receive(Timeout);
        const Message reply = answer(request);
        m_connection->Send(reply, Timeout);
        // The program is leaving, and its client wants no more of it.
        if (reply.command == Command::Leave && reply.payload.GetBool("left", false))
            return;
    }
}

Message Session::answer(const Message& request)
{
    const Command command = request.command;
    // Both commands end in chooseNarrator, which needs at least one narrator. The others work
    // without a voice.
    if ((command == Command::Predict || command == Command::Synthesize) && !m_engine.HasVoice())
        return Refusal(command, Status::NoVoice, "no voice is installed");

    try {
        switch (command) {
        case Command::Hello:
            return {command, Status::Ok,
                Value::CreateObject({{"protocol", ProtocolVersion}, {"version", KANTELO_VERSION}, {"pid", m_serverId},
                    // The server has one worker for each client that is connected.
                    {"clients", CountWorkers(m_serverId)}})};
        case Command::ListNarrators:
            return {command, Status::Ok, m_engine.ListNarrators()};
        case Command::Predict:
            return {command, Status::Ok, m_engine.Predict(request.payload)};
        case Command::Synthesize:
            return {command, Status::Ok, startStream(request.payload)};
        case Command::Leave:
            return {command, Status::Ok, Value::CreateObject({{"left", AskToLeave(m_serverId, LeaveTimeout)}})};
        default:
            return Refusal(command, Status::UnknownCommand, "unknown command");
        }
    } catch (const TextTooLongError& exception) {
        // TextTooLongError is also a logic_error, so it must be caught before that one or the
        // reply would lack its mark.
        Message refusal = Refusal(command, Status::BadRequest, exception.what());
        refusal.payload[TooLongMember] = true;
        return refusal;
    } catch (const Zorlin::InvalidFormatException& exception) {
        return Refusal(command, Status::BadRequest, exception.what());
    } catch (const std::logic_error& exception) {
        // Covers the std::invalid_argument that DecodeUtf8 throws for text that is not UTF-8.
        return Refusal(command, Status::BadRequest, exception.what());
    } catch (const std::exception& exception) {
        return Refusal(command, Status::Failed, exception.what());
    }
}

Value Session::startStream(const Value& request)
{
    // Done before any socket exists, so a bad request is refused in the reply itself.
    const Engine::Synthesis synthesis = m_engine.PrepareSynthesis(request);
    // The process id separates sessions and the counter separates streams: the third stream of
    // process 4711 is "kantelo-stream-4711-3".
    const auto name = Zorlin::String::Format("kantelo-stream-{}-{}", Zorlin::Process::GetCurrentId(), ++m_streamCount);
    const Zorlin::Path path = GetControlSocketPath().GetParent() / name;

    // Listens before the reply is sent, so the client can connect as soon as it knows the name.
    Listener listener(path);
    StartWorker([&] {
        // The worker's inherited copy would keep the control connection open after the session
        // hangs up.
        m_connection.reset();
        std::optional<Connection> stream = listener.Accept(Timeout);
        // The name serves one connection. An accepted stream goes on without it, and after a
        // timeout no socket file is left behind.
        Zorlin::FileSystem::RemoveAll(path);
        if (stream)
            SendVoice(*stream, synthesis);
    });
    return Value::CreateObject({{"stream", name}});
}

}

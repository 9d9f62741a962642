#include "Ostrel/Speech/KanteloAPI.h"

#include "ZorlinCore/Files/FileIdentity.h"
#include "ZorlinCore/Files/MemoryStream.h"
#include "ZorlinCore/Graphics/BitmapLoader.h"
#include "ZorlinCore/Graphics/DrawableBitmap.h"
#include "ZorlinCore/ScopeGuard.h"

#include <cerrno>

namespace Ostrel::Kantelo {

using namespace Zorlin;
using namespace std::chrono_literals;
using Property::Value;

namespace {

constexpr auto RequestTimeout = 60s;
constexpr auto ConnectInterval = 20ms;
/// How long a start that gave way waits for the other program before it tries again, at first and at most. Each start
/// reads all processes, so a slow start of another program is waited for longer each time.
constexpr std::chrono::milliseconds FirstGiveWayInterval = 250ms;
constexpr std::chrono::milliseconds MaxGiveWayInterval = 1s;
constexpr float MaxVolume = 2;
constexpr int IconMipmapCount = 2;

/// A voice may run over the length that its prediction announced by this share, and by this much besides.
constexpr double VoiceMargin = 0.25;
constexpr double VoiceMarginSeconds = 2;

/// What an answer to each command can need. Narrators carry icons, and predictions the syllables of long texts.
std::uint32_t GetMaxAnswerBytes(Command command)
{
    constexpr std::uint32_t SmallAnswerBytes = 64 << 10;
    return command == Command::Hello || command == Command::Synthesize ? SmallAnswerBytes : MaxPayloadBytes;
}

Connection::Duration GetRemaining(std::chrono::steady_clock::time_point deadline)
{
    return std::max(Connection::Duration(0),
        std::chrono::duration_cast<Connection::Duration>(deadline - std::chrono::steady_clock::now()));
}

[[noreturn]] void ThrowNoAnswer(const IOException& exception)
{
    ZORLIN_THROW(KanteloNotAnsweringException(String::Format("kantelo does not answer: {}", exception.what())));
}

/// Nothing when none listens before the deadline.
std::optional<Connection> WaitForProgram(std::chrono::steady_clock::time_point deadline)
{
    while (std::chrono::steady_clock::now() < deadline) {
        if (auto connection = Connection::Open(GetControlSocketPath()))
            return connection;
        std::this_thread::sleep_for(ConnectInterval);
    }
    return std::nullopt;
}

/// A narrator can do without an icon.
Ptr<DrawableBitmap> DecodeIcon(const String& base64)
{
    if (base64.empty())
        return {};
    try {
        MemoryStream image;
        base64.DecodeBase64(image);
        image.Seek(0, SeekOrigin::Begin);
        const auto loader = BitmapLoader::Create(image);
        if (!loader)
            ZORLIN_THROW(InvalidFormatException("icon is not an image"));
        const auto bitmap = MakePtr<Bitmap32>();
        loader->Load(image, *bitmap);
        bitmap->PremultiplyAlpha();
        return MakePtr<DrawableBitmap>(bitmap, IconMipmapCount);
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        return {};
    }
}

NarratorInfo ReadNarrator(const Value& value)
{
    NarratorInfo narrator{value["name"].AsString(), value["color"].ToColor(), {}, DecodeIcon(value["icon"].AsString())};
    for (const Value& emotion : value["emotions"].AsArray())
        narrator.Emotions.Add({emotion["n"].AsString(), emotion["k"].AsString()});
    return narrator;
}

/// The length of the voice from the request's start time, as the prediction announces it; none without a usable one.
std::optional<double> GetAnnouncedSeconds(const Value& prediction, const Value& request)
{
    const Value* announced = prediction.FindMember("adur");
    if (!announced || !announced->IsNumber() || !std::isfinite(announced->ToFloat()))
        return std::nullopt;
    const double start = request["start-time"].IsNumber() ? std::max(0.0f, request["start-time"].ToFloat()) : 0;
    return std::max(0.0, announced->ToFloat() - start);
}

/// The program refuses such a text all the same, but only after it has been sent, and it may be far too long to send.
void RequireTextWithinLimit(const Value& request)
{
    if (request["text"].IsString() && request["text"].AsString().size() > MaxTextBytes)
        ZORLIN_THROW(KanteloTooLongException());
}

float GetVolume(const Value& request)
{
    const Value* volume = request["params"].FindMember("volume");
    return volume && !std::isnan(volume->ToFloat()) ? std::clamp(volume->ToFloat(), 0.0f, MaxVolume) : 1.0f;
}

}

std::size_t GetMaxVoiceSamples(const Value& prediction, const Value& request)
{
    const auto announced = GetAnnouncedSeconds(prediction, request);
    const double seconds = announced ? *announced * (1 + VoiceMargin) + VoiceMarginSeconds : MaxVoiceSeconds;
    return static_cast<std::size_t>(std::min(seconds, MaxVoiceSeconds) * SampleRate);
}

void KanteloAPI::Connect()
{
    m_control.reset();
    m_isControlToStarted = false;
    const auto deadline = std::chrono::steady_clock::now() + StartTimeout;
    // A program that we started and then gave up on would otherwise go on with nobody to end it.
    bool isStarted = false;
    ScopeGuard abandon([&] {
        if (isStarted)
            endStartedProcess();
    });
    try {
        auto connection = Connection::Open(GetControlSocketPath());
        // A start gives way to a program that is starting, and also to one that has just stopped listening, as it
        // leaves. So it is tried again as long as none answers.
        auto giveWayInterval = FirstGiveWayInterval;
        while (!connection) {
            if (std::chrono::steady_clock::now() >= deadline)
                ZORLIN_THROW(KanteloNotAnsweringException("kantelo does not answer"));
            const bool hasStarted = launch(GetRemaining(deadline));
            isStarted = isStarted || hasStarted;
            connection = WaitForProgram(
                hasStarted ? deadline : std::min(deadline, std::chrono::steady_clock::now() + giveWayInterval));
            giveWayInterval = std::min(giveWayInterval * 2, MaxGiveWayInterval);
        }
        greet(*connection, deadline);
        m_control = std::move(connection);
        // The socket that ours made is there only while ours listens on it; any other may be another program's.
        const std::lock_guard lock(m_stateMutex);
        m_isControlToStarted = m_startedSocket && FileIdentity::Of(GetControlSocketPath()) == m_startedSocket;
        abandon.Dismiss();
    } catch (const StartKanteloFailedException&) {
        throw;
    } catch (const InvalidKanteloVersionException&) {
        throw;
    } catch (const SystemCallException& exception) {
        // This program's limit of open files, or the system's, is what the start lacked, not the speech program.
        if (exception.GetCode() == EMFILE || exception.GetCode() == ENFILE)
            ZORLIN_THROW(KanteloTooFewFilesException(exception.what()));
        ZORLIN_THROW(StartKanteloFailedException(exception.what()));
    } catch (const std::exception& exception) {
        ZORLIN_THROW(StartKanteloFailedException(exception.what()));
    }
}

Value KanteloAPI::listNarrators()
{
    try {
        return call(Command::ListNarrators, {}, StartTimeout);
    } catch (const IOException& exception) {
        ThrowNoAnswer(exception);
    }
}

List<NarratorInfo> KanteloAPI::GetNarrators()
{
    const Value answer = listNarrators();
    List<NarratorInfo> narrators;
    for (const Value& narrator : answer["narrators"].AsArray())
        narrators.Add(ReadNarrator(narrator));
    if (narrators.empty())
        ZORLIN_THROW(KanteloNoVoiceException("kantelo has no voice"));
    return narrators;
}

List<LeftOutVoiceInfo> KanteloAPI::GetLeftOutVoices()
{
    const Value answer = listNarrators();
    List<LeftOutVoiceInfo> leftOut;
    // A program of an earlier version does not tell them.
    if (const Value* files = answer.FindMember("leftOut"); files && files->IsArray()) {
        for (const Value& file : files->AsArray())
            leftOut.Add({file.GetString("file", ""), file.GetString("reason", "")});
    }
    return leftOut;
}

int KanteloAPI::CountClients()
{
    return static_cast<int>(call(Command::Hello, {}, StartTimeout).GetInt("clients", 1));
}

Value KanteloAPI::Predict(Value request)
{
    RequireTextWithinLimit(request);
    return call(Command::Predict, std::move(request), RequestTimeout);
}

std::shared_ptr<StreamResult> KanteloAPI::SynthesizeAsync(Value request)
{
    const float volume = GetVolume(request);
    RequireTextWithinLimit(request);
    const Value prediction = call(Command::Predict, request, RequestTimeout);
    // Such a voice would fail only once the bound has come, and for a reason that would blame the program. The user
    // can mend this one, so it is said in the user's words.
    if (GetAnnouncedSeconds(prediction, request).value_or(0) > MaxVoiceSeconds) {
        ZORLIN_THROW(KanteloTooLongException(KanteloTooLongException::VoiceTooLong));
    }
    const std::size_t maxSamples = GetMaxVoiceSamples(prediction, request);
    const Value answer = call(Command::Synthesize, std::move(request), RequestTimeout);

    const String& name = answer["stream"].AsString();
    auto stream = name.Contains("/") ? std::nullopt : Connection::Open(GetControlSocketPath().GetParent() / name);
    if (!stream)
        ZORLIN_THROW(KanteloRequestException("cannot open the stream " + name));
    return std::make_shared<StreamResult>(
        std::move(*stream), volume, maxSamples, [hungUp = m_streamHungUp] { *hungUp = true; });
}

std::shared_ptr<StreamResult> KanteloAPI::Synthesize(Value request)
{
    auto result = SynthesizeAsync(std::move(request));
    result->WaitUntilFinished();
    return result;
}

String KanteloAPI::GetVersion() const
{
    const std::lock_guard lock(m_stateMutex);
    return m_version;
}

bool KanteloAPI::HasStartedKantelo() const
{
    const std::lock_guard lock(m_stateMutex);
    return m_startedProcess && !m_startedProcess->HasEnded();
}

bool KanteloAPI::EndKantelo()
{
    // Whatever happens, this client keeps the program no longer.
    const ScopeGuard hangUp([this] { m_control.reset(); });
    {
        const std::lock_guard lock(m_stateMutex);
        m_isTerminated = true;
        if (!m_startedProcess || m_startedProcess->HasEnded()) {
            m_startedProcess.reset();
            return true;
        }
    }
    // Only the program knows which clients it serves, and it decides as it accepts them, so none is cut off.
    std::optional<bool> leaves;
    try {
        leaves = askToLeave();
    } catch (const KanteloRequestException& exception) {
        // A program of an earlier version refuses the request. Its greeting still tells whether others use it, and
        // one that we started ends by itself after its last client.
        ZORLIN_LOG_EXCEPTION(exception);
        leaves = countClients() > 1 ? std::optional(false) : std::nullopt;
    }
    const std::lock_guard lock(m_stateMutex);
    // Another program's answer, or the silence of none at the socket while ours serves those that came as it left,
    // says nothing of ours: it is left to end by itself after its last client.
    if (!m_isControlToStarted) {
        m_startedProcess.reset();
        return false;
    }
    if (m_startedProcess && leaves == false) {
        m_startedProcess.reset();
        return false;
    }
    if (m_startedProcess && leaves)
        m_startedProcess->WaitForEnd();
    else if (m_startedProcess)
        m_startedProcess->Terminate();
    m_startedProcess.reset();
    return true;
}

std::optional<bool> KanteloAPI::askToLeave()
{
    Value answer;
    try {
        answer = call(Command::Leave, {}, StartTimeout);
    } catch (const KanteloRequestException&) {
        throw;
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        return std::nullopt;
    }
    if (const Value* left = answer.FindMember("left"); left && left->IsBool())
        return left->ToBool();
    return std::nullopt;
}

int KanteloAPI::countClients() noexcept
{
    try {
        return CountClients();
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        return 1;
    }
}

void KanteloAPI::KeepKantelo()
{
    const std::lock_guard lock(m_stateMutex);
    if (m_startedProcess)
        m_startedProcess->Keep();
}

bool KanteloAPI::launch(Connection::Duration timeout)
{
    constexpr const char* Terminated = "kantelo was terminated";
    {
        const std::lock_guard lock(m_stateMutex);
        if (m_isTerminated)
            ZORLIN_THROW(StartKanteloFailedException(Terminated));
    }
    std::optional<KanteloProcess> started = KanteloProcess::Launch(timeout);
    // When it gave way, the one that answers may still be the one that we started before.
    if (!started)
        return false;

    const std::lock_guard lock(m_stateMutex);
    if (m_isTerminated) {
        started->Terminate();
        ZORLIN_THROW(StartKanteloFailedException(Terminated));
    }
    // One that we started before has ended, since this one could start.
    m_startedProcess = std::move(started);
    m_startedSocket = FileIdentity::Of(GetControlSocketPath());
    return true;
}

void KanteloAPI::endStartedProcess()
{
    const std::lock_guard lock(m_stateMutex);
    if (m_startedProcess)
        m_startedProcess->Terminate();
    m_startedProcess.reset();
}

void KanteloAPI::greet(Connection& connection, std::chrono::steady_clock::time_point deadline)
{
    Value answer;
    try {
        connection.Send({Command::Hello, Status::Ok, {}}, GetRemaining(deadline));
        answer = connection.Receive(GetRemaining(deadline), GetMaxAnswerBytes(Command::Hello)).payload;
    } catch (const IOException& exception) {
        ThrowNoAnswer(exception);
    }

    const std::lock_guard lock(m_stateMutex);
    m_version = answer.GetString("version", "");
    if (answer.GetInt("protocol", 0) != ProtocolVersion)
        ZORLIN_THROW(InvalidKanteloVersionException("unsupported kantelo version " + m_version));
}

Value KanteloAPI::call(Command command, Value request, Connection::Duration timeout)
{
    // A stream that the program hung up says that it has gone, even while a worker of it, dying too, still holds the
    // control connection for a moment.
    const bool hasLostStream = m_streamHungUp->exchange(false);
    if (!m_control || hasLostStream || m_control->HasHungUp())
        Connect();

    // An answer that comes too late must not be taken for that of the next request.
    ScopeGuard disconnect([this] { m_control.reset(); });
    m_control->Send({command, Status::Ok, std::move(request)}, timeout);
    Message answer = m_control->Receive(timeout, GetMaxAnswerBytes(command));
    if (answer.command == command)
        disconnect.Dismiss();

    if (answer.status == Status::NoVoice)
        ZORLIN_THROW(KanteloNoVoiceException("kantelo has no voice"));
    if (answer.status == Status::BadRequest && answer.payload.GetBool(TooLongMember, false)) {
        ZORLIN_WARNING(answer.payload.GetString("error", ""));
        ZORLIN_THROW(KanteloTooLongException());
    }
    if (answer.status != Status::Ok || answer.command != command)
        ZORLIN_THROW(KanteloRequestException(answer.payload.GetString("error", "unexpected answer")));
    return std::move(answer.payload);
}

}

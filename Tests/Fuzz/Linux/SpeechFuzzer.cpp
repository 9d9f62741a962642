// Takes a speech message, or its payload alone, both as a request to the speech program and as an answer from it.

#include "Kantelo/Server/Engine.h"
#include "Ostrel/Speech/Link/Connection.h"
#include "QuillonLib/Base/Preferences.h"
#include "QuillonLib/Model/ModelEnvironment.h"
#include "QuillonLib/Model/QlnScript.h"
#include "Tests/Fuzz/JsonMutation.h"
#include "ZorlinCore/Threads/GuiThread.h"

#include <sys/socket.h>

namespace Fuzzing {

using namespace Zorlin;
using Property::Value;

namespace {

// Speaking is slow, so only short voices are spoken.
constexpr double MaxSpokenSeconds = 1;

Value receive(StringRef message)
{
    int ends[2];
    // Nothing reads until the whole message has been sent, so on blocking sockets a message larger
    // than the buffer would wait forever.
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, ends) != 0)
        Fail("no sockets");
    Ostrel::Kantelo::Connection connection{FileDescriptor(ends[0])};
    send(FileDescriptor(ends[1]).Get(), message.data(), message.size(), 0);
    return connection.Receive(std::chrono::seconds(1)).payload;
}

void takeAsAnswer(const String& text, const Value& answer)
{
    // Both are built once and shared by all inputs. Statics are destroyed in reverse order, so the
    // environment goes before the preferences.
    static const Quillon::Preferences preferences;
    static const Quillon::ModelEnvironment environment(preferences);
    // Attached once for the process. The function given drops its calls, so work handed to it is
    // never run.
    if (!GuiThread::IsAttached())
        GuiThread::Attach([](GuiThread::Call) {});

    Ostrel::Kantelo::DecodeSamples(answer["samples"].AsString());
    const auto script = Quillon::QlnScript::Create(nullptr);
    script->SetText(text);
    // The second answer meets the tokens that the first has left.
    for (int round = 0; round < 2; ++round)
        script->UpdateTtsTokens(script->StartPrediction(), answer["itokens"], answer["tokens"], answer);
    Quillon::KanteloModel::TokenInfo token;
    // Half the estimated duration asks for a moment in the middle of the script.
    script->GetCharTime(script->GetCharIndexAtTime(script->EstimatedDuration() / 2, token));
}

void takeAsRequest(const Value& request)
{
    static Kantelo::Engine engine(
        Kantelo::Dictionary(), Kantelo::VoiceFolders("/usr/share", GetHomeFolder()).FindNarrators());
    if (!engine.HasVoice())
        Fail("no voice is installed");

    // The program may refuse the request by throwing here. Once it has answered, the script has to
    // accept that answer, so a refusal below is a finding.
    const Value answer = engine.Predict(request);
    RequireSuccess("taking the program's own answer",
        [&] { takeAsAnswer(request["text"].AsString(), Value::ParseJson(answer.ToJsonString())); });
    // With an adur of 0.8 the text is spoken, with 1 it is not. A duration that is not a number
    // fails the comparison and is skipped as well.
    if (request.HasMember("start-time") && answer["adur"].ToFloat() < MaxSpokenSeconds) {
        engine.PrepareSynthesis(request)([](std::span<const float> samples) {
            if (!std::ranges::all_of(samples, [](float sample) { return std::isfinite(sample); }))
                Fail("a sample is no number");
        });
    }
}

}

void Consume(StringRef input)
{
    // An opening brace marks a bare payload. Anything else goes through a socket pair as a whole
    // message, so that the connection's own reading is tested too.
    const Value payload = input.starts_with('{') ? Value::ParseJson(input) : receive(input);
    // The member "tokens" tells an answer from a request.
    if (payload.HasMember("tokens"))
        takeAsAnswer(payload["text"].AsString(), payload);
    else
        takeAsRequest(payload);
}

String Mutate(StringRef input, Random& random)
{
    // A message that does not parse as JSON gets its bytes changed instead.
    return MutateJson(input, random);
}

}

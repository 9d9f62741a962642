/*
 * Answers requests by picking a narrator, reading the text into tokens, applying the client's
 * edits and checking the length before the narrator's speaker is put to work. Predict returns its
 * result at once, while PrepareSynthesis returns a function that speaks later. That function
 * refers to a speaker reached through the narrator list, so the narrators must not be replaced
 * until it has run.
 */
#include "Kantelo/Server/Engine.h"

#include "Kantelo/Reading/Reader.h"
#include "Kantelo/Server/NarratorLook.h"
#include "Kantelo/Server/Values.h"

#include "Ostrel/Speech/Link/Protocol.h"

#include <fmt/format.h>

#include <algorithm>

namespace Kantelo {

namespace {

void CheckLength(const std::vector<Token>& tokens)
{
    std::size_t moras = 0;
    for (const Token& token : tokens)
        moras += token.moras.size();
    if (moras > Ostrel::Kantelo::MaxTextMoras)
        throw TextTooLongError(
            fmt::format("the reading has {} moras, more than {}", moras, Ostrel::Kantelo::MaxTextMoras));
}

}

Engine::Engine(Dictionary dictionary, std::vector<Narrator> narrators)
    : m_dictionary(std::move(dictionary))
    , m_narrators(std::move(narrators))
{
}

Engine::Value Engine::ListNarrators() const
{
    Value list = Value::CreateArray();
    for (const Narrator& narrator : m_narrators)
        list.Append(DescribeNarrator(narrator.name, narrator.emotions));
    Value leftOut = Value::CreateArray();
    for (const auto& [file, reason] : m_leftOut)
        leftOut.Append(Value::CreateObject({{"file", Zorlin::String(file)}, {"reason", Zorlin::String(reason)}}));
    return Value::CreateObject({{"narrators", std::move(list)}, {"leftOut", std::move(leftOut)}});
}

Engine::Value Engine::Predict(const Value& request)
{
    Narrator& narrator = chooseNarrator(request);
    const Delivery delivery = ReadDelivery(request, narrator.emotions);
    std::vector<Token> initial = read(request);
    std::vector<Token> edited = initial;
    const bool hasEdits = ApplyEdits(edited, ReadEdits(request["edit"]));
    CheckLength(initial);
    CheckLength(edited);

    Value answer;
    // This prediction stands unless there are edits, when a second one overwrites it. So "adur"
    // belongs to "tokens", while "itokens" keeps the reading before the edits.
    answer["adur"] = narrator.GetSpeaker().Predict(initial, delivery);
    answer["itokens"] = TokensToValue(initial);
    if (hasEdits)
        answer["adur"] = narrator.GetSpeaker().Predict(edited, delivery);
    answer["tokens"] = TokensToValue(hasEdits ? edited : initial);
    return answer;
}

Engine::Synthesis Engine::PrepareSynthesis(const Value& request)
{
    Narrator& narrator = chooseNarrator(request);
    std::vector<Token> tokens = read(request);
    ApplyEdits(tokens, ReadEdits(request["edit"]));
    CheckLength(tokens);
    const Delivery delivery = ReadDelivery(request, narrator.emotions);
    // A negative start becomes 0, and so does NaN, since max keeps its first argument when the
    // comparison fails.
    const double startTime = std::max(0.0f, request["start-time"].ToFloat());
    Speaker& speaker = narrator.GetSpeaker();
    // The tokens, delivery and start time are copied because they are locals that end with this
    // call.
    return [=, &speaker](const Speaker::SampleSink& sink) { speaker.Speak(tokens, delivery, startTime, sink); };
}

Narrator& Engine::chooseNarrator(const Value& request)
{
    const auto named = std::ranges::find(m_narrators, request["narrator"].AsString().std_str(), &Narrator::name);
    // An unknown name falls back to the first narrator instead of failing. With no narrators,
    // front() is undefined, so callers must ask HasVoice first.
    return named == m_narrators.end() ? m_narrators.front() : *named;
}

std::vector<Token> Engine::read(const Value& request) const
{
    const std::string& text = request["text"].AsString();
    // The limit counts bytes: 100 kana take 300 in UTF-8. It is checked before the text is read,
    // so an overlong one costs no reading.
    if (text.size() > Ostrel::Kantelo::MaxTextBytes) {
        throw TextTooLongError(
            fmt::format("the text has {} bytes, more than {}", text.size(), Ostrel::Kantelo::MaxTextBytes));
    }
    return ReadText(m_dictionary, text);
}

}

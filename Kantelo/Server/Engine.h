#pragma once

#include "Kantelo/Reading/Dictionary.h"
#include "Kantelo/Voice/Narrators.h"
#include "ZorlinCore/Property/Value.h"

namespace Kantelo {

/// Answers the protocol's requests, knowing nothing of sockets. A request that makes no sense throws.
class Engine {
public:
    using Value = Zorlin::Property::Value;
    using Synthesis = std::function<void(const Speaker::SampleSink&)>;

    Engine(Dictionary dictionary, std::vector<Narrator> narrators);

    void SetNarrators(std::vector<Narrator> narrators) { m_narrators = std::move(narrators); }
    bool HasVoice() const { return !m_narrators.empty(); }
    Value ListNarrators() const;

    /// These need a voice.
    Value Predict(const Value& request);
    /// Checks and reads the request now, and returns the slow rest of the work.
    Synthesis PrepareSynthesis(const Value& request);

private:
    Narrator& chooseNarrator(const Value& request);
    std::vector<Token> read(const Value& request) const;

    Dictionary m_dictionary;
    std::vector<Narrator> m_narrators;
};

}

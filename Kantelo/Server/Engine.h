#pragma once

#include "Kantelo/Reading/Dictionary.h"
#include "Kantelo/Voice/Narrators.h"
#include "ZorlinCore/Property/Value.h"

#include <stdexcept>

namespace Kantelo {

/// A text, or its reading, that is longer than the protocol lets a request be. Its client can mend it by splitting it.
class TextTooLongError : public std::length_error {
public:
    using std::length_error::length_error;
};

/// Answers the protocol's requests, knowing nothing of sockets. A request that makes no sense throws.
class Engine {
public:
    using Value = Zorlin::Property::Value;
    using Synthesis = std::function<void(const Speaker::SampleSink&)>;

    Engine(Dictionary dictionary, std::vector<Narrator> narrators);

    void SetNarrators(std::vector<Narrator> narrators) { m_narrators = std::move(narrators); }
    void SetLeftOutVoices(std::vector<LeftOutVoice> leftOut) { m_leftOut = std::move(leftOut); }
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
    std::vector<LeftOutVoice> m_leftOut;
};

}

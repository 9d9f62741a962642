#pragma once

#include "Ostrel/Speech/KanteloAPI.h"

#include <functional>
#include <mutex>

namespace Quillon {

enum class KanteloState { Running, StartFailed, InvalidVersion, NoVoice, NotAnswering, TooFewFiles };

/// The application's access to the speech program. It must be held by a shared pointer.
/// Once StartKantelo has ended, any thread may make requests; they take turns.
class KanteloController : public std::enable_shared_from_this<KanteloController> {
public:
    using NarratorInfo = Ostrel::Kantelo::NarratorInfo;
    using StreamResult = Ostrel::Kantelo::StreamResult;
    using Value = Zorlin::Property::Value;
    using PredictCompletion = std::function<void(std::uint64_t requestId, std::shared_ptr<Value> answer)>;
    /// `isTooLong` when the block's text or its reading is longer than the speech program takes.
    using PredictFailure = std::function<void(std::uint64_t requestId, const Zorlin::String& error, bool isTooLong)>;

    /// Connects to the speech program, starting it when needed, and lists its narrators. On failure it records the
    /// state and throws StartKanteloFailedException (KanteloNotAnsweringException when it is stuck),
    /// InvalidKanteloVersionException or KanteloNoVoiceException.
    void StartKantelo();

    KanteloState GetState() const { return m_state; }

    /// Empty before StartKantelo. For the version and the started process; requests go through the members below.
    const std::shared_ptr<Ostrel::Kantelo::KanteloAPI>& GetClient() const { return m_client; }

    /// In the speech program's order; empty unless StartKantelo has succeeded.
    const Zorlin::List<NarratorInfo>& GetNarrators() const { return m_narrators; }
    std::optional<NarratorInfo> FindNarrator(Zorlin::StringRef name) const;
    /// The voice files that the speech program could not use, found as StartKantelo connected.
    const Zorlin::List<Ostrel::Kantelo::LeftOutVoiceInfo>& GetLeftOutVoices() const { return m_leftOutVoices; }

    /// Predicts on the global thread pool, then calls `completion` or `failure` on the GUI thread.
    /// The parameters are in percent; emotions that the narrator lacks are left out, and `previousTokens` is not sent.
    /// The answer has "tokens", "itokens" and "adur", and echoes "narrator", "params" and "emotions".
    /// Throws std::bad_weak_ptr without a client.
    void PredictAsync(std::uint64_t requestId, Zorlin::StringRef text, const NarratorInfo& narrator,
        const Value& generalParams, const Value& emotionParams, const Value& previousTokens, const Value& editTokens,
        PredictCompletion completion, PredictFailure failure = {});

    /// The client's operations of these names, under the call mutex, which a whole synthesis holds only to begin.
    /// They throw the client's exceptions, and InvalidOperationException without a client.
    std::shared_ptr<StreamResult> SynthesizeAsync(Value request);
    std::shared_ptr<StreamResult> Synthesize(Value request);
    /// How many programs the speech program serves, this one among them. Behind another request it waits no longer than
    /// a start may take, and then throws KanteloNotAnsweringException.
    int CountClients();
    /// Asks the speech program to end if this program started it, which it does unless others use it: see the
    /// client's EndKantelo. False when it went on for them. Behind another request it waits no longer than a start may
    /// take, and then leaves the program to end after its last client, as it does once this program has gone.
    bool EndKantelo();

private:
    std::shared_ptr<Value> predict(const Value& request);

    std::timed_mutex m_callMutex;
    std::shared_ptr<Ostrel::Kantelo::KanteloAPI> m_client;
    Zorlin::List<NarratorInfo> m_narrators;
    Zorlin::List<Ostrel::Kantelo::LeftOutVoiceInfo> m_leftOutVoices;
    std::atomic<KanteloState> m_state = KanteloState::Running;
};

}

#pragma once

#include "Ostrel/Speech/KanteloExceptions.h"
#include "Ostrel/Speech/KanteloProcess.h"
#include "Ostrel/Speech/Link/Connection.h"
#include "Ostrel/Speech/NarratorInfo.h"
#include "Ostrel/Speech/StreamResult.h"
#include "ZorlinCore/Files/FileIdentity.h"

#include <atomic>
#include <chrono>
#include <memory>

namespace Ostrel::Kantelo {

/// The most samples that the synthesis of `request` may send, given `prediction`, the program's answer to the same
/// request: the length that it announced, less the request's start time, a quarter and two seconds more. Never more
/// than 30 minutes, which is also the bound when nothing usable was announced.
std::size_t GetMaxVoiceSamples(const Zorlin::Property::Value& prediction, const Zorlin::Property::Value& request);

/// The client of the speech program. Docs/speech-protocol.md describes the requests and answers.
///
/// One thread at a time may connect or make requests; the other members are safe on any. A request finds its way back
/// to a program that has ended, as Connect does, also when a stream was hung up while the control connection still
/// seemed open. Besides Connect's exceptions it throws KanteloRequestException when it is refused, and IOException when
/// the program ends or stalls meanwhile.
class KanteloAPI {
public:
    /// The program starts in a fraction of a second and lists its narrators at once, so one that has not done all that
    /// in this time, even on a busy machine, is taken for stuck rather than kept waiting for.
    static constexpr std::chrono::seconds StartTimeout{10};

    /// Connects to the program, starting it when none answers, and gives up after a few seconds on one that is stuck.
    /// Throws StartKanteloFailedException or InvalidKanteloVersionException.
    void Connect();

    /// In the program's order. Throws KanteloNoVoiceException in place of an empty list, and
    /// StartKanteloFailedException when the program does not answer within the time of a start.
    Zorlin::List<NarratorInfo> GetNarrators();
    /// The voice files that the program left out, as a pipe in the folder of voices, each named with its reason.
    /// Throws as GetNarrators does when the program does not answer.
    Zorlin::List<LeftOutVoiceInfo> GetLeftOutVoices();

    /// The readings, accents and timings of a request's text.
    Zorlin::Property::Value Predict(Zorlin::Property::Value request);

    /// Returns before the first samples have come. Refuses a voice that is announced as longer than 30 minutes.
    std::shared_ptr<StreamResult> SynthesizeAsync(Zorlin::Property::Value request);
    /// Returns a finished result.
    std::shared_ptr<StreamResult> Synthesize(Zorlin::Property::Value request);

    /// Empty until a program has answered.
    Zorlin::String GetVersion() const;

    /// How many programs the speech program serves now, this one included. Throws as a request does, but gives up on a
    /// program that is stuck as soon as a start does.
    int CountClients();

    /// Whether we started the program, and it still runs, since we have not ended it and it has not died.
    bool HasStartedKantelo() const;
    /// Asks the program to end if we started it. It ends unless another client is connected or a voice of one is
    /// still being sent: then it goes on for them, and ends after the last as it would have without us. False when it
    /// went on. It is asked only over a connection to the program that we started: when the socket has become another
    /// program's, or none answers, ours is left to end by itself after its last client. A program that
    /// does not answer within the time of a start is ended all the same, and one that refuses the request, as an
    /// earlier version does, unless its greeting counts other clients. Either way this client hangs
    /// up, so as to keep it no longer; a later request connects again, but starts no program. This is a request, and
    /// takes its turn with the others.
    bool EndKantelo();
    /// Lets a program that we started go on without clients. Otherwise it ends after the last, also when we are killed.
    void KeepKantelo();

private:
    Zorlin::Property::Value listNarrators();
    void greet(Connection& connection, std::chrono::steady_clock::time_point deadline);
    /// Whether it started a program, which is then ours.
    bool launch(Connection::Duration timeout);
    void endStartedProcess();
    /// Whether the program leaves; none when it does not say. Throws KanteloRequestException when it refuses the
    /// request.
    std::optional<bool> askToLeave();
    /// As CountClients, but 1 when the program does not say.
    int countClients() noexcept;
    Zorlin::Property::Value call(Command command, Zorlin::Property::Value request, Connection::Duration timeout);

    std::optional<Connection> m_control;
    /// The control connection reaches the program that this client started: through the socket that it made, which
    /// is there as long as it listens. One that another program has made since cannot speak for ours.
    std::atomic<bool> m_isControlToStarted = false;
    /// Set by a stream that the program hung up; shared, as a stream may outlive this.
    std::shared_ptr<std::atomic<bool>> m_streamHungUp = std::make_shared<std::atomic<bool>>(false);

    mutable std::mutex m_stateMutex;
    Zorlin::String m_version;
    std::optional<KanteloProcess> m_startedProcess;
    std::optional<Zorlin::FileIdentity> m_startedSocket; ///< The socket of the program that we started.
    bool m_isTerminated = false;
};

}

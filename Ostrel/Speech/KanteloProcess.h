#pragma once

#include "ZorlinCore/Files/FileDescriptor.h"
#include "ZorlinCore/Files/Path.h"
#include "ZorlinCore/List.h"

#include <chrono>
#include <optional>

namespace Ostrel::Kantelo {

/// A handle of a speech program that we started. Left to itself, it ends after its last client.
class KanteloProcess {
public:
    /// In the "InstallLocation" of the "Kantelo_is1" record, else beside our own program; empty when it is in neither.
    static Zorlin::Path FindProgram();

    /// Starts the program and waits, at most for the timeout, until it listens. The program goes on in the
    /// background, in processes that it does not name to its starter; they are known by a descriptor that they
    /// inherit from us, not by anything that they say. None when it gave way to one that someone else is starting.
    /// Ends what it started and throws StartKanteloFailedException when the start fails, or
    /// KanteloNotAnsweringException when it does not end in time.
    static std::optional<KanteloProcess> Launch(std::chrono::milliseconds timeout);

    /// The process of that id, as long as it lives.
    explicit KanteloProcess(int processId);

    /// Asks the program to end, with exit code 0, gives it a moment to do so, and then kills it. Harmless once it is
    /// gone.
    void Terminate();
    /// Gives a program that is leaving the moment that Terminate gives, and then ends it as Terminate does.
    void WaitForEnd();
    /// Asks the program to go on without clients.
    void Keep();
    /// Whether it has ended, or was gone before it could be held.
    bool HasEnded() const;

private:
    explicit KanteloProcess(Zorlin::List<Zorlin::FileDescriptor> handles);

    void signal(int number) const;
    /// Whether every process has ended within the timeout.
    bool waitForEnd(std::chrono::milliseconds timeout) const;

    /// Each process of the program when it had started.
    Zorlin::List<Zorlin::FileDescriptor> m_handles;
};

}

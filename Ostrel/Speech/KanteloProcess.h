#pragma once

#include "ZorlinCore/Files/FileDescriptor.h"
#include "ZorlinCore/Files/Path.h"

#include <chrono>

namespace Ostrel::Kantelo {

/// A handle of a speech program that we started. Left to itself, it ends after its last client.
class KanteloProcess {
public:
    /// In the "InstallLocation" of the "Kantelo_is1" record, else beside our own program; empty when it is in neither.
    static Zorlin::Path FindProgram();

    /// Starts the program and waits, at most for the timeout, until it listens. False when it gave way to one that
    /// someone else is starting. Throws StartKanteloFailedException.
    static bool Launch(std::chrono::milliseconds timeout);

    explicit KanteloProcess(int processId);

    /// Asks the program to end, with exit code 0, and gives it a moment to do so. Harmless once it is gone.
    void Terminate();
    /// Asks the program to go on without clients.
    void Keep();
    /// Whether it has ended, or was gone before it could be held.
    bool HasEnded() const;

private:
    Zorlin::FileDescriptor m_handle;
};

}

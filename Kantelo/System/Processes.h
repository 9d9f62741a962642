#pragma once

#include <chrono>
#include <functional>
#include <stdexcept>

// The program has no threads. It forks instead, because the engine keeps its state in place and can crash.
namespace Kantelo {

/// The process may not open as many files as it needs.
class TooFewFilesError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Raises the number of files that this process may open to `needed`, as far as it is allowed, and throws
/// TooFewFilesError when it may open fewer: the opening of the dictionary, a voice or a socket would fail later, for a
/// reason that blames another cause.
void RequireOpenFiles(int needed);

/// Runs `work` in a copy of this process, which is killed when this one ends. Throws IOException.
void StartWorker(const std::function<void()>& work);

/// Lets ended workers vanish by themselves from now on.
void ForgetWorkers();
/// Whether a worker is still running. Only after ForgetWorkers.
bool HasWorkers();
/// Returns when all workers of this process have ended.
void WaitForWorkers();
/// How many workers the process of that id has running now. Any process may ask.
int CountWorkers(int processId);
/// Whether that process is a worker of this one.
bool IsOwnWorker(int processId);

/// What `trial` returns in a copy of this process; false when it throws, crashes or is still running at the deadline.
bool TryInChild(std::chrono::steady_clock::time_point deadline, const std::function<bool()>& trial);

/// Goes on in the background, without a terminal or output, while the process that the caller started exits with 0.
void Detach();

/// Makes the signals that ask a program to end set a flag instead.
void CatchEndRequests();
bool IsEndRequested();

/// The same for the signal that asks this program to go on without clients.
void CatchStayRequests();
bool IsStayRequested();

/// Makes the requests of workers to leave, which come as queued signals, wait for TakeLeaveRequest.
void CatchLeaveRequests();
/// The id of a process that asked this one to leave and has had no answer yet; 0 when none has.
int TakeLeaveRequest();
/// Tells the process that asked whether this one leaves.
void AnswerLeaveRequest(int askerId, bool leaves);
/// Asks the process of that id to leave, and whether it does. False when it stays, and when it does not answer within
/// the timeout.
bool AskToLeave(int processId, std::chrono::milliseconds timeout);

}

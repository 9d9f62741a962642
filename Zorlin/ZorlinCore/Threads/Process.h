#pragma once

#include "ZorlinCore/Files/FileDescriptor.h"
#include "ZorlinCore/Files/Path.h"
#include "ZorlinCore/List.h"
#include "ZorlinCore/Text/String.h"

#include <array>
#include <chrono>
#include <map>
#include <optional>

namespace Zorlin {

struct ProcessOptions {
    /// The program, then its arguments. A program without a "/" is looked up in PATH. No shell is involved.
    List<String> arguments;

    /// Changes to our environment; nullopt removes a variable.
    std::map<String, std::optional<String>> environment = {};

    /// Ours when empty.
    Path workingDirectory = {};

    /// The child's descriptor that the pipe is connected to: 1 for its standard output, or for example 3.
    std::optional<int> pipedDescriptor = {};

    /// One of our descriptors that the child holds too, as the next after its standard ones and the piped one. What the
    /// child starts inherits it in turn, unless it closes it, so that it tells the processes that came of the start
    /// from all others.
    std::optional<int> sharedDescriptor = {};

    /// Whether its standard output and error go nowhere, unless piped, instead of to ours. Its input is always empty.
    bool isSilent = false;
};

/// A child process that exists to serve us. It is killed when this object is destroyed and when our process ends in
/// any way, whichever thread started it. It leads a process group of its own, which Terminate and Kill end as a whole.
/// One thread may read while others wait or terminate.
class Process {
public:
    using Duration = std::chrono::milliseconds;
    static constexpr Duration Forever = Duration::max();

    struct Result {
        std::optional<int> exitCode; ///< None when the time ran out.
        String output;
    };

    /// Throws IOException when the program cannot be started.
    explicit Process(const ProcessOptions& options);
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process();

    /// Starts a program that goes on without us. Throws IOException.
    static void StartDetached(const ProcessOptions& options);

    /// Runs a program to its end, collecting the piped descriptor (by default its standard output). Throws IOException.
    static Result Run(ProcessOptions options, Duration timeout = Forever);

    /// The executable file that a name stands for, or an empty path.
    static Path FindProgram(StringRef name);

    static int GetCurrentId();
    static std::optional<String> GetEnvironmentVariable(const String& name);

    int GetId() const { return m_id; }
    bool IsRunning() { return !Wait(Duration::zero()); }

    /// The exit code (128 plus the number of a fatal signal), or nothing when the time ran out.
    std::optional<int> Wait(Duration timeout = Forever);

    /// Asks the process to end, kills it when it has not after `grace`, and waits for it.
    void Terminate(Duration grace = std::chrono::seconds(2));
    void Kill();

    /// The pipe's next line without its line feed; nothing when the pipe has ended or the time ran out.
    std::optional<String> ReadLine(Duration timeout = Forever);

    /// All that comes through the pipe until it ends or the time runs out.
    String ReadToEnd(Duration timeout = Forever);

private:
    class Deadline;

    bool receive(const Deadline& deadline);
    void signalGroup(int signal) const;

    int m_id = 0;
    FileDescriptor m_exitNotifier;
    std::array<FileDescriptor, 2> m_lifeline;
    FileDescriptor m_pipe;
    String m_received;
};

}

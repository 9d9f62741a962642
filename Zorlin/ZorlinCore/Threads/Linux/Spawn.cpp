/*
 * Starts child processes through posix_spawn. The program and environment are settled first, then
 * the descriptor moves and the signal and group attributes are recorded, and the child applies
 * them before the program runs. The file actions take effect in the order in which they were
 * added.
 */
#include "ZorlinCore/Threads/Linux/Spawn.h"

#include "ZorlinCore/Diagnostics/SystemError.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/ScopeGuard.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

namespace Zorlin {

namespace {

// The posix_spawn functions return their error number instead of setting errno.
void check(int errorNumber)
{
    if (errorNumber != 0)
        ThrowIOException(errorNumber);
}

Path resolveProgram(const List<String>& arguments)
{
    if (arguments.empty())
        ThrowIOException(EINVAL);
    const String& name = arguments.front();
    Path program = Process::FindProgram(name);
    // An empty path does not tell why the search failed, so a name with a slash that does exist is
    // reported as not permitted, and everything else as not found.
    if (program.IsEmpty())
        ThrowIOException(name.Contains("/") && FileSystem::Exists(name) ? EACCES : ENOENT);
    return program;
}

List<String> buildEnvironment(const ProcessOptions& options)
{
    List<String> entries;
    for (char** inherited = environ; *inherited; ++inherited) {
        const StringRef entry = *inherited;
        // Every variable named in the options is left out here, and the loop below adds back those
        // with a value. A name without a value thus removes the variable from the child.
        if (!options.environment.contains(entry.substr(0, entry.find('='))))
            entries.Add(entry);
    }
    for (const auto& [name, value] : options.environment) {
        if (value)
            entries.Add(name + "=" + *value);
    }
    return entries;
}

// The pointers lead into the given texts, which must outlive their use. The null at the end marks
// the end of the array.
std::vector<char*> toPointerArray(const List<String>& texts)
{
    std::vector<char*> pointers;
    for (const String& text : texts)
        pointers.push_back(const_cast<char*>(text.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

/// Returns the copy of the shared descriptor that the actions give the child, which must stay open until it starts.
FileDescriptor arrangeDescriptors(posix_spawn_file_actions_t& actions, const ProcessOptions& options, int pipe)
{
    const int piped = pipe >= 0 ? options.pipedDescriptor.value() : -1;
    if (piped >= 0)
        check(posix_spawn_file_actions_adddup2(&actions, pipe, piped));

    // Standard input never comes from us: it is the pipe or empty. The two outputs are inherited
    // unless piped or silenced.
    for (const int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (descriptor != piped && (descriptor == STDIN_FILENO || options.isSilent))
            check(posix_spawn_file_actions_addopen(&actions, descriptor, "/dev/null", O_RDWR, 0));
    }

    // With standard output piped, last is 2: the copy gets number 4 or higher, the child sees it
    // as 3, and everything from 4 up is closed.
    int last = std::max(piped, STDERR_FILENO);
    FileDescriptor shared;
    if (options.sharedDescriptor) {
        // Above every number that the child is given, so that no other move overwrites it before it is moved.
        shared.Reset(fcntl(*options.sharedDescriptor, F_DUPFD_CLOEXEC, last + 2));
        if (!shared)
            ThrowIOException(errno);
        check(posix_spawn_file_actions_adddup2(&actions, shared.Get(), ++last));
    }
    // Not every library that we load opens its files close-on-exec.
    check(posix_spawn_file_actions_addclosefrom_np(&actions, last + 1));
    return shared;
}

void arrangeSignalsAndGroup(posix_spawnattr_t& attributes, SpawnGroup group)
{
    // An empty mask blocks nothing, and the full default set undoes ignored signals, which would
    // otherwise survive the exec.
    sigset_t signals;
    sigemptyset(&signals);
    check(posix_spawnattr_setsigmask(&attributes, &signals));
    sigfillset(&signals);
    check(posix_spawnattr_setsigdefault(&attributes, &signals));

    // The group attribute keeps its initial 0, which makes the child's id its group id as well.
    const short groupFlag = group == SpawnGroup::OwnSession ? POSIX_SPAWN_SETSID : POSIX_SPAWN_SETPGROUP;
    check(posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | groupFlag));
}

}

int SpawnProcess(const ProcessOptions& options, const FileDescriptor& pipe, SpawnGroup group)
{
    // Resolved before the child changes its directory, so a relative name with a slash refers to
    // our own.
    const Path program = resolveProgram(options.arguments);
    const List<String> environment = buildEnvironment(options);

    posix_spawn_file_actions_t actions;
    check(posix_spawn_file_actions_init(&actions));
    const ScopeGuard releaseActions([&] { posix_spawn_file_actions_destroy(&actions); });
    const FileDescriptor shared = arrangeDescriptors(actions, options, pipe.Get());
    if (!options.workingDirectory.IsEmpty())
        check(posix_spawn_file_actions_addchdir_np(&actions, options.workingDirectory.c_str()));

    posix_spawnattr_t attributes;
    check(posix_spawnattr_init(&attributes));
    const ScopeGuard releaseAttributes([&] { posix_spawnattr_destroy(&attributes); });
    arrangeSignalsAndGroup(attributes, group);

    pid_t id = 0;
    check(posix_spawn(&id, program.c_str(), &actions, &attributes, toPointerArray(options.arguments).data(),
        toPointerArray(environment).data()));
    return id;
}

}

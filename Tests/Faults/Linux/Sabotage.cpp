/*
 * Finds the processes of the test's desktop through /proc and freezes, thaws, kills or limits
 * them. A process belongs to that desktop when its environment holds the same SPREVIK_DESKTOP
 * entry as the test's own, so namesakes elsewhere are not touched. To learn whether a process has
 * been asked something, the socket inodes that it holds are matched with those for which the
 * kernel reports queued input.
 */
#include "Tests/Faults/Sabotage.h"

#include "Tests/Support/Basics/Wait.h"
#include "ZorlinCore/Files/FileDescriptor.h"
#include "ZorlinCore/Files/FileSystem.h"

#include <array>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <linux/sock_diag.h>
#include <linux/unix_diag.h>
#include <set>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Testing {

using namespace Zorlin;

namespace {

// Empty once the process has ended.
List<String> readEntries(const std::filesystem::path& file, char separator = '\0')
{
    // A file that cannot be opened gives an empty list, not an exception. With the default
    // separator, "A=1\0B=2\0" gives the entries "A=1" and "B=2".
    std::ifstream stream(file);
    List<String> entries;
    for (std::string entry; std::getline(stream, entry, separator);)
        entries.Add(entry);
    return entries;
}

List<DesktopProcess> signalAll(StringRef name, int signal)
{
    auto victims = ListDesktopProcesses();
    std::erase_if(victims, [&](const DesktopProcess& process) { return process.Name != name; });
    // Without this a test could go on although its fault never struck.
    if (victims.IsEmpty())
        throw std::runtime_error(String::Format("{} is not running", name));
    for (const DesktopProcess& victim : victims)
        kill(victim.Id, signal);
    // The list was made before the signal, so it still has the ids and arguments of processes that
    // the signal ended.
    return victims;
}

// The inode numbers of the sockets that the process holds open.
std::set<std::uint32_t> listSockets(int processId)
{
    std::set<std::uint32_t> inodes;
    std::error_code error;
    for (const auto& entry :
        std::filesystem::directory_iterator(String::Format("/proc/{}/fd", processId).std_str(), error)) {
        const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
        // The link "socket:[4711]" gives 4711. One such as "pipe:[4711]", or the empty path of a
        // link that could not be read, does not match.
        if (std::uint32_t inode = 0; std::sscanf(target.c_str(), "socket:[%u]", &inode) == 1)
            inodes.insert(inode);
    }
    return inodes;
}

// Those local sockets with something queued to be read, as the kernel's socket diagnostics tell it: for a listening
// socket the connections that wait to be taken, for a connected one the bytes that wait to be read.
std::set<std::uint32_t> listSocketsWithUnreadInput()
{
    const FileDescriptor link(socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG));
    if (!link.IsOpen())
        throw std::system_error(errno, std::system_category(), "socket diagnostics");
    struct {
        nlmsghdr header;
        unix_diag_req request;
    } query{};
    // The dump flag asks for every socket that fits the request, not a single one; with all state
    // bits set below, listening sockets are included.
    query.header = {sizeof(query), SOCK_DIAG_BY_FAMILY, NLM_F_REQUEST | NLM_F_DUMP, 1, 0};
    query.request.sdiag_family = AF_UNIX;
    query.request.udiag_states = ~0U;
    query.request.udiag_show = UDIAG_SHOW_RQLEN;
    if (send(link.Get(), &query, sizeof(query), 0) != sizeof(query))
        throw std::system_error(errno, std::system_category(), "socket diagnostics");

    std::set<std::uint32_t> inodes;
    // The messages are read in place through nlmsghdr pointers, so the buffer needs that type's
    // alignment.
    alignas(nlmsghdr) std::array<char, 1 << 16> buffer{};
    for (;;) {
        // One datagram may carry many messages, and a dump may take many datagrams, so reading
        // goes on until NLMSG_DONE. NLMSG_NEXT lowers the length as it advances.
        ssize_t length = recv(link.Get(), buffer.data(), buffer.size(), 0);
        if (length < 0)
            throw std::system_error(errno, std::system_category(), "socket diagnostics");
        for (auto* header = reinterpret_cast<nlmsghdr*>(buffer.data()); NLMSG_OK(header, length);
             header = NLMSG_NEXT(header, length)) {
            if (header->nlmsg_type == NLMSG_DONE)
                return inodes;
            if (header->nlmsg_type == NLMSG_ERROR)
                throw std::runtime_error("socket diagnostics refused the query");
            const auto* message = static_cast<const unix_diag_msg*>(NLMSG_DATA(header));
            // What remains after the header and the fixed part are the attributes; RTA_NEXT counts
            // this down.
            auto attributesLength = static_cast<int>(header->nlmsg_len - NLMSG_LENGTH(sizeof(*message)));
            for (const auto* attribute = reinterpret_cast<const rtattr*>(message + 1);
                 RTA_OK(attribute, attributesLength); attribute = RTA_NEXT(attribute, attributesLength)) {
                if (attribute->rta_type == UNIX_DIAG_RQLEN
                    && static_cast<const unix_diag_rqlen*>(RTA_DATA(attribute))->udiag_rqueue > 0)
                    inodes.insert(message->udiag_ino);
            }
        }
    }
}

}

List<DesktopProcess> ListDesktopProcesses()
{
    const String mark = String::Format("SPREVIK_DESKTOP={}", std::getenv("SPREVIK_DESKTOP"));
    List<DesktopProcess> processes;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        // atoi gives 0 for entries such as "self" or "meminfo", which are no process ids.
        const int id = std::atoi(entry.path().filename().c_str());
        if (id == 0 || !readEntries(entry.path() / "environ").Contains(mark))
            continue;
        // A process can end between the two reads; its name is then empty and it is left out. The
        // kernel cuts names to 15 characters, so longer ones would not match in full.
        if (const auto name = readEntries(entry.path() / "comm", '\n'); !name.IsEmpty())
            processes.Add({id, name.front(), readEntries(entry.path() / "cmdline")});
    }
    return processes;
}

void FreezeDesktopProcess(StringRef name)
{
    // SIGSTOP cannot be caught or ignored. The process keeps its sockets, and the kernel goes on
    // queuing what others send, which is what WaitUntilAsked() looks for.
    signalAll(name, SIGSTOP);
}

void ThawDesktopProcess(StringRef name)
{
    signalAll(name, SIGCONT);
}

void WaitUntilAsked(StringRef name)
{
    // The processes are listed once, but their sockets anew at each poll, so a later connection
    // counts while a later process does not. Freeze the process first: a running one may take its
    // input between two polls.
    auto processes = ListDesktopProcesses();
    std::erase_if(processes, [&](const DesktopProcess& process) { return process.Name != name; });
    const auto isAsked = [&] {
        const auto waiting = listSocketsWithUnreadInput();
        return std::ranges::any_of(processes, [&](const DesktopProcess& process) {
            return std::ranges::any_of(listSockets(process.Id), [&](auto inode) { return waiting.contains(inode); });
        });
    };
    if (!WaitUntil(isAsked))
        throw std::runtime_error(String::Format("{} was not asked anything", name));
}

DesktopProcess KillDesktopProcess(StringRef name)
{
    const auto victims = signalAll(name, SIGKILL);
    for (const DesktopProcess& victim : victims) {
        // The command line of a killed process reads as empty even before its parent has reaped
        // it, so the wait does not depend on the parent.
        if (!WaitUntil([&] { return readEntries(String::Format("/proc/{}/cmdline", victim.Id).c_str()).IsEmpty(); }))
            throw std::runtime_error(String::Format("{} did not end", name));
    }
    return victims.front();
}

void KillAtFileSize(int processId, std::size_t bytes)
{
    // A write past the size limit raises SIGXFSZ, which by default ends the process with a core
    // dump, hence the core limit of 0. The limit holds for each file that the process writes: at
    // 1000 bytes, a longer one stops at 1000.
    const rlimit noCoreFile{0, 0};
    const rlimit size{bytes, bytes};
    if (prlimit(processId, RLIMIT_CORE, &noCoreFile, nullptr) != 0
        || prlimit(processId, RLIMIT_FSIZE, &size, nullptr) != 0)
        throw std::system_error(errno, std::system_category(), "prlimit");
}

}

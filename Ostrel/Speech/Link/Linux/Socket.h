/*
 * Makes the sockets and addresses for both Connection and Listener: Unix stream sockets that do
 * not block and are closed when the process runs another program.
 */
#pragma once

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Diagnostics/SystemError.h"
#include "ZorlinCore/Files/FileDescriptor.h"
#include "ZorlinCore/Files/Path.h"

#include <sys/socket.h>
#include <sys/un.h>

#include <cerrno>

namespace Ostrel::Kantelo {

inline constexpr int SocketFlags = SOCK_CLOEXEC | SOCK_NONBLOCK;

inline Zorlin::FileDescriptor CreateSocket()
{
    Zorlin::FileDescriptor result(socket(AF_UNIX, SOCK_STREAM | SocketFlags, 0));
    if (!result)
        Zorlin::ThrowIOException(errno);
    return result;
}

inline sockaddr_un MakeAddress(const Zorlin::Path& path)
{
    sockaddr_un address{.sun_family = AF_UNIX};
    /* An equal length is refused too, as the terminating zero needs a place: Linux has 108 bytes
       here, so 107 for the path. */
    if (path.ToString().size() >= sizeof address.sun_path)
        ZORLIN_THROW(Zorlin::IOException("socket path is too long: " + path.ToString(), ENAMETOOLONG));
    std::ranges::copy(path.ToString(), address.sun_path);
    return address;
}

}

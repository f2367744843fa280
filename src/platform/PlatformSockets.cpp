/*
 * Wraps the POSIX socket calls so that each outcome comes back as an error number and the details
 * through references. A client goes from SocketCreate through SocketConnect to
 * SocketConnectResult, a listener from SocketCreate through SocketBind and SocketListen to
 * SocketAccept. Calls that would have to wait report 0 with nothing sent, received or accepted,
 * and the owner tries again later. The descriptor is the only state, and its owner closes it.
 */
#include "platform/PlatformSockets.h"
#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace {

sockaddr_in MakeAddress(uint32_t address, uint16_t port) {
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(address);
    sa.sin_port = htons(port);
    return sa;
}

bool WouldBlock() {
    return errno == EAGAIN || errno == EWOULDBLOCK;
}

// The error number of the call that just failed.
int Failed() {
    // A failure must not come back as 0, which callers read as success, so an unset errno becomes
    // EIO.
    return errno ? errno : EIO;
}

// Waiting and interruption are not failures of a non-blocking socket.
int FailedUnlessWaiting() {
    return (WouldBlock() || errno == EINTR) ? 0 : Failed();
}

} // namespace

int ResolveIPv4(const std::string& host, uint32_t& address) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (host.empty() || getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found)
        return EHOSTUNREACH;
    // The AF_INET hint limits the results to IPv4, which makes this cast valid. The address has to
    // be copied out before the list is freed.
    address = ntohl(reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
    freeaddrinfo(found);
    return 0;
}

int SocketCreate(int& fd) {
    fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    return fd >= 0 ? 0 : Failed();
}

int SocketBind(int fd, uint32_t address, uint16_t port) {
    const int on = 1;
    // The option works only when set before bind.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    const sockaddr_in sa = MakeAddress(address, port);
    return bind(fd, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) == 0 ? 0 : Failed();
}

int SocketListen(int fd) {
    return listen(fd, SOMAXCONN) == 0 ? 0 : Failed();
}

int SocketConnect(int fd, uint32_t address, uint16_t port) {
    const sockaddr_in sa = MakeAddress(address, port);
    // A non-blocking connect normally reports EINPROGRESS, which means the attempt has started.
    if (connect(fd, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) == 0 || errno == EINPROGRESS)
        return 0;
    return Failed();
}

int SocketConnectResult(int fd, int& done) {
    pollfd p{fd, POLLOUT, 0};
    done = 0;
    // The zero timeout makes this a look, not a wait. The socket becomes writable when the attempt
    // ends, whether it succeeded or failed.
    if (poll(&p, 1, 0) <= 0)
        return 0;
    done = 1;
    int error = 0;
    socklen_t size = sizeof error;
    // Reading SO_ERROR also clears it, so the reason for a failure can be fetched just once.
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0)
        return Failed();
    return error;
}

int SocketAccept(int fd, int& newFd, uint32_t& peerAddress) {
    sockaddr_in sa{};
    socklen_t size = sizeof sa;
    // The flags are given again because an accepted socket does not inherit them from the listener
    // on Linux.
    newFd = accept4(fd, reinterpret_cast<sockaddr*>(&sa), &size, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (newFd >= 0) {
        peerAddress = ntohl(sa.sin_addr.s_addr);
        return 0;
    }
    // A peer that gave up before it was accepted is no error of the listener.
    return errno == ECONNABORTED ? 0 : FailedUnlessWaiting();
}

int SocketSend(int fd, const void* data, size_t size, size_t& sent) {
    sent = 0;
    // Without MSG_NOSIGNAL, sending to a closed connection would raise SIGPIPE, which ends the
    // process by default.
    const ssize_t n = send(fd, data, size, MSG_NOSIGNAL);
    if (n >= 0) {
        sent = size_t(n);
        return 0;
    }
    return FailedUnlessWaiting();
}

int SocketReceive(int fd, void* data, size_t size, size_t& got, int& closed) {
    got = 0;
    closed = 0;
    const ssize_t n = recv(fd, data, size, 0);
    if (n > 0) {
        got = size_t(n);
        return 0;
    }
    // Ask for at least one byte: a receive of size 0 also returns 0 and would count as the peer's
    // end.
    if (n == 0) {
        closed = 1;
        return 0;
    }
    return FailedUnlessWaiting();
}

int SocketLocalAddress(int fd, uint32_t& address, uint16_t& port) {
    sockaddr_in sa{};
    socklen_t size = sizeof sa;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &size) != 0)
        return Failed();
    address = ntohl(sa.sin_addr.s_addr);
    port = ntohs(sa.sin_port);
    return 0;
}

void SocketClose(int fd) {
    if (fd >= 0)
        close(fd);
}

} // namespace platform

// A peer's bytes on a connection: the framing of messages as the
// application's sockets receive them, over a local socket pair. The first
// two bytes choose where the peer's writes are cut, so that headers and
// payloads also arrive in pieces.
#include <algorithm>
#include <sys/socket.h>
#include <unistd.h>

#include "FuzzSupport.h"
#include "framework/CAppMac.h"
#include "net/CTCPAppSocket.h"

namespace {

void SendAll(int fd, const uint8_t* data, size_t size)
{
    size_t sent = 0;
    while (sent < size) {
        const ssize_t n = send(fd, data + sent, size - sent, MSG_NOSIGNAL);
        if (n <= 0)
            break;
        sent += size_t(n);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const size_t cut = std::min<size_t>(size_t(data[0]) | size_t(data[1]) << 8, size - 2);
    data += 2;
    size -= 2;
    CApp& app = fuzz::App();
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, fds) != 0)
        return 0;
    CTCPAppSocket socket(fds[0], 0x7F000001);
    SendAll(fds[1], data, cut);
    socket.Heartbeat(app);
    SendAll(fds[1], data + cut, size - cut);
    shutdown(fds[1], SHUT_WR);
    for (int beat = 0; beat < 64 && !socket.IsClosing(); ++beat)
        socket.Heartbeat(app);
    close(fds[1]);
    return 0;
}

// A peer's bytes on a connection: the framing of messages as the
// application's sockets receive them, over a local socket pair.
#include <sys/socket.h>
#include <unistd.h>

#include "FuzzSupport.h"
#include "framework/CAppMac.h"
#include "net/CTCPAppSocket.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CApp& app = fuzz::App();
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, fds) != 0)
        return 0;
    size_t sent = 0;
    while (sent < size) {
        const ssize_t n = send(fds[1], data + sent, size - sent, MSG_NOSIGNAL);
        if (n <= 0)
            break;
        sent += size_t(n);
    }
    shutdown(fds[1], SHUT_WR);
    CTCPAppSocket socket(fds[0], 0x7F000001);
    for (int beat = 0; beat < 64 && !socket.IsClosing(); ++beat)
        socket.Heartbeat(app);
    close(fds[1]);
    return 0;
}

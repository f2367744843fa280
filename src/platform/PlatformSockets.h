#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Non-blocking IPv4 TCP sockets over POSIX, polled by their owners. Addresses
// and ports are in host byte order. Every call returns 0, or the system's
// error number (errno) of what failed; none blocks except ResolveIPv4, which
// asks the system's name service.
namespace platform {

constexpr uint32_t kLoopbackAddress = 0x7F000001; // 127.0.0.1

// The first IPv4 address of a host name or dotted address: 0, or
// EHOSTUNREACH when it does not resolve.
int ResolveIPv4(const std::string& host, uint32_t& address);

// A new non-blocking stream socket in fd.
int SocketCreate(int& fd);
// Binds to address:port (port 0 picks a free one), reusing a port in TIME_WAIT.
int SocketBind(int fd, uint32_t address, uint16_t port);
int SocketListen(int fd);
// Starts connecting; the result comes from SocketConnectResult.
int SocketConnect(int fd, uint32_t address, uint16_t port);
// done = 1 once the connection attempt ended: 0 when it succeeded, else the
// reason it failed.
int SocketConnectResult(int fd, int& done);
// A pending connection in newFd (-1 when there is none) and its peer.
int SocketAccept(int fd, int& newFd, uint32_t& peerAddress);
// Sends what the socket takes now; sent may be 0.
int SocketSend(int fd, const void* data, size_t size, size_t& sent);
// Reads what has arrived, up to size; got 0 with closed = 1 at the peer's
// end of stream.
int SocketReceive(int fd, void* data, size_t size, size_t& got, int& closed);
// The address and port the socket is bound to.
int SocketLocalAddress(int fd, uint32_t& address, uint16_t& port);
void SocketClose(int fd);

} // namespace platform

/*
 * Lets a launch pass its files to a program already listening on a Unix socket, or become the
 * listener itself. JoinOrListen takes a file lock, tries HandOver and calls Listen only when no
 * connection could be made. On the other side, Serve accepts the waiting connections, and
 * ReadRequest reads each request up to its end and sends a one-byte answer. The listening
 * descriptor and its path are set together once listening works, and Stop uses both to take the
 * socket away.
 */
#include "platform/PlatformInstance.h"
#include "platform/PlatformOpenRequest.h"
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {

// What the running program answers once it has taken the files.
constexpr char kTaken = 'k';
// How long a launch waits for the running program's answer (it answers
// from its loop, also while it works), and how long the program waits for
// a launch's request once it connected (it writes it at once).
constexpr int kAnswerLimitSeconds = 10;
constexpr int kRequestLimitSeconds = 2;

void SetTimeouts(int fd, int seconds) {
    const timeval limit{seconds, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
}

// The socket's address: false when the path does not fit.
bool Address(const std::string& path, sockaddr_un& address) {
    // Clearing the whole structure supplies the zero byte that ends the path, which is why a path
    // as long as sun_path itself is refused below.
    address = {};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.data(), path.size());
    return true;
}

bool SendAll(int fd, const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL turns a peer that has closed its end into an error return; without it
        // SIGPIPE would by default end the program. A send may take only part of the bytes, so the
        // loop goes on from where it stopped.
        const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        sent += size_t(n);
    }
    return true;
}

std::string ParentFolder(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// The folder under a base folder taken from the environment, when it is set and absolute.
std::string FolderIn(const char* variable, const char* below) {
    const char* base = std::getenv(variable);
    return base && base[0] == '/' ? std::string(base) + below : std::string();
}

} // namespace

void InstanceChannel::Stop() {
    if (m_nListen < 0)
        return;
    // The path is unlinked only when this object was listening, so a launch that handed its files
    // over leaves the running program's socket in place.
    close(m_nListen);
    m_nListen = -1;
    unlink(m_sPath.c_str());
}

std::string InstanceChannel::SessionSocketPath() {
    std::string folder = FolderIn("XDG_RUNTIME_DIR", "");
    if (folder.empty())
        folder = FolderIn("XDG_CACHE_HOME", "");
    if (folder.empty())
        folder = FolderIn("HOME", "/.cache");
    sockaddr_un address;
    const std::string path = folder + "/pictova/instance";
    return !folder.empty() && Address(path, address) ? path : std::string();
}

bool InstanceChannel::JoinOrListen(const std::string& path, const std::vector<std::string>& files) {
    const std::string folder = ParentFolder(path);
    mkdir(ParentFolder(folder).c_str(), 0700);
    mkdir(folder.c_str(), 0700);
    const int lock = open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // The lock covers both the attempt to connect and the start of listening. Otherwise two
    // launches could both find nobody, and the second would unlink the socket the first had just
    // bound. Closing the descriptor releases the lock; when the lock file cannot be opened, the
    // launch goes on without it.
    if (lock >= 0)
        while (flock(lock, LOCK_EX) != 0 && errno == EINTR) {
        }
    const EHandOver result = HandOver(path, files);
    // After kNoAnswer the launch neither listens nor reports its files as taken, so the socket of
    // a program that is there but silent stays untouched.
    if (result == EHandOver::kNobody)
        Listen(path);
    if (lock >= 0)
        close(lock);
    return result == EHandOver::kTaken;
}

InstanceChannel::EHandOver InstanceChannel::HandOver(const std::string& path, const std::vector<std::string>& files) {
    sockaddr_un address;
    if (!Address(path, address))
        return EHandOver::kNoAnswer;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return EHandOver::kNoAnswer;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return EHandOver::kNobody;
    }
    SetTimeouts(fd, kAnswerLimitSeconds);
    char answer = 0;
    ssize_t got = -1;
    // Shutting down the sending side marks the end of the request: ReadRequest reads until recv
    // returns 0 and answers only then. The receiving side stays open for that answer.
    if (SendAll(fd, FormatOpenRequest(files)) && shutdown(fd, SHUT_WR) == 0)
        do
            got = recv(fd, &answer, 1, 0);
        while (got < 0 && errno == EINTR);
    close(fd);
    return got == 1 && answer == kTaken ? EHandOver::kTaken : EHandOver::kNoAnswer;
}

bool InstanceChannel::Listen(const std::string& path) {
    sockaddr_un address;
    if (m_nListen >= 0 || !Address(path, address))
        return false;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    // Nothing answered there: what is left is a socket of a program that ended.
    unlink(path.c_str());
    // The mode is narrowed before listen, so no connection can be accepted while the socket still
    // has the permissions bind gave it.
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || chmod(path.c_str(), 0600) != 0 ||
        listen(fd, 16) != 0) {
        close(fd);
        return false;
    }
    m_nListen = fd;
    m_sPath = path;
    return true;
}

void InstanceChannel::Serve(const FilesHandler& handler) {
    if (m_nListen < 0)
        return;
    for (;;) {
        // The listening socket is non-blocking, so accept4 fails once no launch waits, and that
        // ends the loop. The accepted socket does not inherit this on Linux; its reads block up to
        // the limit ReadRequest sets.
        const int fd = accept4(m_nListen, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        std::vector<std::string> files;
        const bool taken = ReadRequest(fd, files);
        // The launch has its answer and its connection is closed before the handler runs, so it
        // does not wait while the files are opened.
        close(fd);
        if (taken)
            handler(files);
    }
}

bool InstanceChannel::ReadRequest(int fd, std::vector<std::string>& files) {
    ucred peer{};
    socklen_t size = sizeof peer;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != geteuid())
        return false;
    SetTimeouts(fd, kRequestLimitSeconds);
    std::string request;
    char buffer[4096];
    for (;;) {
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR)
            continue;
        // Checking before the append keeps the collected request within kMaxOpenRequestBytes.
        if (n < 0 || request.size() + size_t(n) > kMaxOpenRequestBytes)
            return false;
        if (n == 0)
            break;
        request.append(buffer, size_t(n));
    }
    // A request counts as taken only when the answer was sent as well; if sending fails, Serve
    // does not pass the files on.
    return ParseOpenRequest(reinterpret_cast<const uint8_t*>(request.data()), request.size(), files) &&
           SendAll(fd, std::string(1, kTaken));
}

} // namespace platform

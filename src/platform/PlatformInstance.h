#pragma once
#include <functional>
#include <string>
#include <vector>

namespace platform {

// One running program for each user's session, as a desktop expects: the
// first program listens on a local socket in the session's runtime folder,
// and a later launch hands the files it was given to that program instead
// of starting another. Programs whose sessions have runtime folders of
// their own (other logins, tests side by side) never meet. Requests come
// from the same user only (the folder is the user's own, and the peer's
// credentials are checked) and are read within bounds.
class InstanceChannel {
public:
    using FilesHandler = std::function<void(const std::vector<std::string>& files)>;

    InstanceChannel() = default;
    ~InstanceChannel() { Stop(); }
    InstanceChannel(const InstanceChannel&) = delete;
    InstanceChannel& operator=(const InstanceChannel&) = delete;

    // Where the program of this session listens: pictova/instance in
    // $XDG_RUNTIME_DIR, else in the user's cache folder; empty when there
    // is no such folder or the path is too long for a socket.
    static std::string SessionSocketPath();

    // Hands the files (absolute paths; none for a bare launch) to the
    // program listening at the path: true when it took them. Otherwise
    // listens there itself, in place of what a program that ended left,
    // unless a program there did not answer. Launches at the same moment
    // take turns.
    bool JoinOrListen(const std::string& path, const std::vector<std::string>& files);

    // The listening socket, -1 when not listening: readable when a launch waits.
    int Fd() const { return m_nListen; }
    // Takes the launches waiting, answers each and hands its files to the handler.
    void Serve(const FilesHandler& handler);
    // Stops listening and takes the socket away: a later launch starts a program of its own.
    void Stop();

private:
    enum class EHandOver { kNobody, kTaken, kNoAnswer };
    static EHandOver HandOver(const std::string& path, const std::vector<std::string>& files);
    bool Listen(const std::string& path);
    // One launch's request, read and answered: false when it is not one.
    static bool ReadRequest(int fd, std::vector<std::string>& files);

    int m_nListen = -1;
    std::string m_sPath;
};

} // namespace platform

#pragma once
// An X server of the test's own (Xvfb on a free display) for tests that
// need a real desktop; they skip themselves when Xvfb is not on the PATH.
#include <chrono>
#include <csignal>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace xvfb_support {

inline bool Exists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

inline std::string SocketOf(int display) {
    return "/tmp/.X11-unix/X" + std::to_string(display);
}

// A display number that no server holds: neither its lock file nor its socket exists.
inline int FreeDisplay() {
    for (int n = 90 + getpid() % 100;; ++n)
        if (!Exists("/tmp/.X" + std::to_string(n) + "-lock") && !Exists(SocketOf(n)))
            return n;
}

// An X server of our own for the length of one test.
class Xvfb {
public:
    Xvfb() : m_nDisplay(FreeDisplay()) {
        std::string name = ":" + std::to_string(m_nDisplay);
        std::vector<std::string> args = {"Xvfb", name, "-screen", "0", "800x600x24", "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (auto& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        if (posix_spawnp(&m_nPid, "Xvfb", nullptr, nullptr, argv.data(), environ) != 0)
            m_nPid = -1;
    }
    ~Xvfb() {
        if (m_nPid <= 0)
            return;
        kill(m_nPid, SIGTERM);
        waitpid(m_nPid, nullptr, 0);
    }
    // Waits (boundedly) for the server's socket; false if it never came or the server died.
    bool WaitReady() {
        for (int i = 0; i < 100 && m_nPid > 0; ++i) {
            if (Exists(SocketOf(m_nDisplay)))
                return true;
            if (waitpid(m_nPid, nullptr, WNOHANG) == m_nPid) {
                m_nPid = -1;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    std::string Display() const { return ":" + std::to_string(m_nDisplay); }

private:
    int m_nDisplay;
    pid_t m_nPid = -1;
};

} // namespace xvfb_support

using xvfb_support::Xvfb;

#include "support/Xvfb.h"

#include <charconv>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

constexpr int kReadyMilliseconds = 20000;

} // namespace

Xvfb::Xvfb(int width, int height)
{
    // The server writes the display number it took to its descriptor 3 once
    // it listens: no race with servers that other tests start meanwhile.
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return;
    ChildProcess::Options options;
    options.passAsFd3 = fds[1];
    // It tells of each display it finds taken on its way to a free one.
    options.outputPath = "/dev/null";
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    if (m_Server.Start({"Xvfb", "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp"}, options))
        m_nDisplayFd = fds[0];
    else
        close(fds[0]);
    close(fds[1]);
}

Xvfb::~Xvfb()
{
    if (m_nDisplayFd >= 0)
        close(m_nDisplayFd);
}

bool Xvfb::WaitReady()
{
    if (m_nDisplay >= 0)
        return true;
    std::string text;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kReadyMilliseconds);
    while (m_nDisplayFd >= 0 && text.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        pollfd wait{m_nDisplayFd, POLLIN, 0};
        char buffer[16];
        if (left.count() <= 0 || poll(&wait, 1, int(left.count())) <= 0)
            return false;
        const ssize_t n = read(m_nDisplayFd, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        text.append(buffer, size_t(n));
    }
    int display = -1;
    if (std::from_chars(text.data(), text.data() + text.size(), display).ec != std::errc() || display < 0)
        return false;
    m_nDisplay = display;
    return true;
}

#pragma once
// An X server of the test's own (Xvfb) for tests that need a real desktop.
// Xvfb is a package that scripts/setup installs: a server that does not
// start fails the test (WaitReady is false), it never skips it.
#include "support/ChildProcess.h"

#include <string>

class Xvfb {
public:
    // Starts the server with one screen of that size (24-bit colour) on a
    // display number that it chooses free itself.
    explicit Xvfb(int width = 800, int height = 600);
    ~Xvfb();
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    // Waits (boundedly) until the server takes connections; false when it
    // did not start, died or never said which display it took.
    bool WaitReady();
    // ":N", once WaitReady said true.
    std::string Display() const { return ":" + std::to_string(m_nDisplay); }

private:
    ChildProcess m_Server;
    int m_nDisplayFd = -1;
    int m_nDisplay = -1;
};

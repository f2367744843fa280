// Signals from outside reach the application as a quit request or as the
// session's end, whichever backend runs.
#include "platform/headless/HeadlessBackend.h"
#include <gtest/gtest.h>
#include <csignal>

namespace {

// Counts what the application hears; a handler may deliver a further
// signal while it runs, as a second kill during a long save does.
class SessionEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Backend.SetQuitRequestHandler([this] {
            ++m_nQuitRequests;
            return false;
        });
        m_Backend.SetShutdownHandler([this] {
            ++m_nShutdowns;
            if (m_nWhileRunning)
                m_Backend.HandleSignal(m_nWhileRunning);
        });
    }
    // Runs the loop until the signal has been handled on its first tick, or
    // until the safety tick ends it; true when the signal ended it.
    bool RunAndDeliver(int signo) {
        int ticks = 0;
        unsigned timer = m_Backend.StartTimer(1, [&] {
            if (++ticks == 1)
                m_Backend.HandleSignal(signo);
            else
                m_Backend.Quit();
        });
        m_Backend.Run(0, nullptr, [](const std::vector<std::string>&) {});
        m_Backend.StopTimer(timer);
        return ticks == 1;
    }

    platform::HeadlessBackend m_Backend;
    int m_nQuitRequests = 0;
    int m_nShutdowns = 0;
    int m_nWhileRunning = 0;
};

TEST_F(SessionEndTest, TermAndHangUpEndTheSessionUnasked) {
    for (int signo : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signo);
        m_nShutdowns = 0;
        m_Backend.SetShutdownHandler([this] { ++m_nShutdowns; });
        EXPECT_TRUE(RunAndDeliver(signo)) << "the loop ends";
        EXPECT_EQ(m_nShutdowns, 1);
        EXPECT_EQ(m_nQuitRequests, 0);
    }
}

TEST_F(SessionEndTest, InterruptOnlyAsksToQuit) {
    EXPECT_FALSE(RunAndDeliver(SIGINT)) << "the application said no";
    EXPECT_EQ(m_nQuitRequests, 1);
    EXPECT_EQ(m_nShutdowns, 0);
}

TEST_F(SessionEndTest, ASignalDuringTheShutdownStartsNoSecondOne) {
    m_nWhileRunning = SIGTERM;
    EXPECT_TRUE(RunAndDeliver(SIGHUP));
    EXPECT_EQ(m_nShutdowns, 1);
    m_nWhileRunning = 0;
    EXPECT_TRUE(RunAndDeliver(SIGTERM)) << "the loop still ends";
    EXPECT_EQ(m_nShutdowns, 1) << "nor does one after it";
}

TEST_F(SessionEndTest, WithoutAHandlerTheLoopEnds) {
    m_Backend.SetShutdownHandler({});
    EXPECT_TRUE(RunAndDeliver(SIGTERM));
    EXPECT_EQ(m_nQuitRequests, 0);
}

TEST_F(SessionEndTest, OtherSignalsAreIgnored) {
    EXPECT_FALSE(RunAndDeliver(SIGUSR1));
    EXPECT_EQ(m_nQuitRequests + m_nShutdowns, 0);
}

} // namespace

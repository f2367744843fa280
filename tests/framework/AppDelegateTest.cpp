/*
 * Drives PictovaAppDelegate with a headless backend and a stub application, through launch, timer
 * ticks, quit requests and the end of the session. The delegate is given just the backend, yet its
 * calls reach the application object that the test built before it. TestApp records what arrives
 * in m_aCalls and m_aMessages. Timers are fired by hand with FireTimers, or by the loop inside
 * RunApplication, which runs until something asks the backend to quit.
 */
#include "TestApp.h"
#include "framework/PictovaAppDelegate.h"
#include <gtest/gtest.h>
#include <csignal>

namespace {

// Counts ticks and can run a nested tick from inside one, as a modal loop does.
class TickingApp : public TestApp {
public:
    int OnIdle(uint32_t n) override {
        ++m_nTicks;
        if (m_pNested) {
            PictovaAppDelegate* nested = m_pNested;
            // Cleared before the nested call, so a nested tick that did get through would be
            // counted once and not nest again without end.
            m_pNested = nullptr;
            nested->TimerFire();
        }
        return CAppBase::OnIdle(n);
    }
    int m_nTicks = 0;
    PictovaAppDelegate* m_pNested = nullptr;
};

TEST(AppDelegateTest, LaunchWithFilesStartsOnceWithJoinedPaths) {
    platform::HeadlessBackend& backend = UseHeadlessBackend();
    TickingApp app;
    PictovaAppDelegate delegate(backend);
    // Files that arrive before the launch are held back and handed to Initialize as one string,
    // joined with "%".
    delegate.ApplicationOpenFiles({"a", "b"});
    delegate.ApplicationDidFinishLaunching();
    EXPECT_EQ(app.m_aCalls, (std::vector<std::string>{"Initialize:a%b"}));
    EXPECT_EQ(backend.TimerCount(), 1u);
    // Files opened later reach the running application as a message.
    delegate.ApplicationOpenFiles({"c"});
    EXPECT_EQ(app.m_aMessages, (std::vector<uint32_t>{0xF000000E, 0xF1000304}));
}

TEST(AppDelegateTest, NestedTickIsDropped) {
    platform::HeadlessBackend& backend = UseHeadlessBackend();
    TickingApp app;
    PictovaAppDelegate delegate(backend);
    delegate.ApplicationDidFinishLaunching();
    app.m_pNested = &delegate;
    // The outer tick counts 1 and the one fired from inside it must add nothing. The second round
    // has to reach 2, which shows that the guard is lifted once the outer tick returns.
    backend.FireTimers();
    EXPECT_EQ(app.m_nTicks, 1);
    backend.FireTimers();
    EXPECT_EQ(app.m_nTicks, 2);
}

TEST(AppDelegateTest, NoTicksAfterFailedStart) {
    platform::HeadlessBackend& backend = UseHeadlessBackend();
    TickingApp app;
    // Initialize will report this error, and after that a firing timer must not reach OnIdle.
    app.m_nInitialize = kErrGeneric;
    PictovaAppDelegate delegate(backend);
    delegate.ApplicationDidFinishLaunching();
    backend.FireTimers();
    EXPECT_EQ(app.m_nTicks, 0);
}

TEST(AppDelegateTest, QuitIsCancelledOnlyByTheUser) {
    struct ShutDownApp : TestApp {
        int DoOSShutDown() override { return m_nAnswer; }
        int m_nAnswer = 0;
    };
    platform::HeadlessBackend& backend = UseHeadlessBackend();
    ShutDownApp app;
    PictovaAppDelegate delegate(backend);
    // kErrCancelled is the answer that keeps the application running. Another error, such as
    // kErrGeneric below, doesn't hold up the quit.
    app.m_nAnswer = kErrCancelled;
    EXPECT_EQ(delegate.ApplicationShouldTerminate(), 0);
    app.m_nAnswer = kErrGeneric;
    EXPECT_EQ(delegate.ApplicationShouldTerminate(), 1);
}

TEST(AppDelegateTest, RunQuitsAndClosesEveryWindow) {
    platform::HeadlessBackend& backend = UseHeadlessBackend();
    TickingApp app;
    app.StartHeartbeat();
    PictovaAppDelegate delegate(backend);
    // The test keeps no pointer to this window; closing it is left to the shutdown, which must
    // leave m_awndWindows empty.
    new FakeWindow(app.m_aCalls, "palette");
    int ticks = 0;
    backend.StartTimer(1, [&] {
        // Quitting at the third call lets the loop go round a few times before it ends.
        if (++ticks == 3)
            backend.Quit();
    });
    char name[] = "pictova";
    char* argv[] = {name};
    EXPECT_EQ(delegate.RunApplication(1, argv), 0);
    EXPECT_TRUE(app.IsAppClosing());
    EXPECT_EQ(CAppBase::m_awndWindows.GetSize(), 0);
    EXPECT_EQ(app.TimerOn(), 0);
}

TEST(AppDelegateTest, TheSessionsEndForcesTheShutdownAndQuits) {
    struct ForcedApp : TickingApp {
        int ForceShutdown(int) override {
            ++m_nForced;
            // RunApplication returns once the loop is told to quit, so this override has to ask
            // for that itself.
            DoSystemQuit();
            return kErrNone;
        }
        int DoOSShutDown() override {
            ++m_nAsked;
            return kErrNone;
        }
        int m_nForced = 0, m_nAsked = 0;
    };
    platform::HeadlessBackend& backend = UseHeadlessBackend();
    ForcedApp app;
    app.StartHeartbeat();
    PictovaAppDelegate delegate(backend);
    // The signal is raised from a timer so that it arrives while the loop is running. It must lead
    // to ForceShutdown and pass by DoOSShutDown, which could be answered with a cancel.
    backend.StartTimer(1, [&] { backend.HandleSignal(SIGTERM); });
    char name[] = "pictova";
    char* argv[] = {name};
    EXPECT_EQ(delegate.RunApplication(1, argv), 0);
    EXPECT_EQ(app.m_nForced, 1);
    EXPECT_EQ(app.m_nAsked, 0) << "nobody is asked";
    EXPECT_TRUE(app.IsAppClosing());
    // RunApplication has returned by now, so a second signal must find no application to shut down
    // and the count stays at 1.
    backend.HandleSignal(SIGTERM);
    EXPECT_EQ(app.m_nForced, 1) << "the application that ran is gone from the loop";
}

} // namespace

/*
 * Drives the application object through ticks, start-up, messages and window creation on a
 * headless platform backend, and compares what happened with expected logs. TestApp and its
 * FakeWindow objects write to one shared call list, so a single comparison shows the order of
 * calls across the application and its windows. A test first sets the answers that the fakes
 * should give, then makes one call and reads the result, the log and the recorded alerts. The
 * window list and the main window pointer are static in CAppBase and outlive a single TestApp, so
 * each test has to leave them empty.
 */
#include "TestApp.h"
#include "framework/CThreadPool.h"
#include <atomic>
#include "widgets/CBackdrop.h"
#include <gtest/gtest.h>

namespace {

class RunModelTest : public ::testing::Test {
protected:
    // m_App is a member and is therefore constructed before this body runs.
    void SetUp() override { m_pBackend = &UseHeadlessBackend(); }
    // The loop ends only because DestroyWindow takes the window out of the list. This body runs
    // before m_App is destroyed, while the call list given to the windows still exists.
    void TearDown() override {
        // Windows left over belong to the test's application; release them first.
        while (CAppBase::m_awndWindows.GetSize() > 0)
            CAppBase::m_awndWindows[CAppBase::m_awndWindows.GetSize() - 1]->DestroyWindow();
    }
    // Only a window added while there is no main window becomes the main one, so in a test with
    // "a" and "b" it is "a". Constructing the window already enters it in m_awndWindows.
    FakeWindow* AddWindow(const std::string& name) {
        auto* window = new FakeWindow(m_App.m_aCalls, name);
        if (!CAppBase::m_pMainWnd)
            CAppBase::m_pMainWnd = window;
        return window;
    }

    platform::HeadlessBackend* m_pBackend = nullptr;
    TestApp m_App;
};

// The heartbeat is never started here. Each of the three entry points still counts one tick, but
// the log has neither "Heartbeat" nor an entry of window "w".
TEST_F(RunModelTest, StoppedHeartbeatOnlyCountsTheTick) {
    AddWindow("w");
    EXPECT_EQ(m_App.OnIdle(0), kErrHandled);
    EXPECT_EQ(m_App.AppHeartbeat(), 0);
    EXPECT_EQ(m_App.LoopHeart(1), 0);
    EXPECT_EQ(m_App.TickCount(), 3u);
    EXPECT_EQ(m_App.m_aCalls, (std::vector<std::string>{"KeepAlive"}));
}

TEST_F(RunModelTest, ClosingApplicationTickDoesNothing) {
    AddWindow("w");
    m_App.StartHeartbeat();
    // The qualified name calls the base class version directly, even where TestApp overrides it.
    m_App.CAppBase::DoSystemQuit();
    EXPECT_EQ(m_App.OnIdle(0), 0);
    EXPECT_TRUE(m_App.m_aCalls.empty());
    EXPECT_EQ(m_App.TickCount(), 1u);
}

// A tick runs the application heartbeat, then the rollover of each window, then the heartbeat of
// each window. The first nonzero answer ends the tick and becomes its result: when "a" answers its
// rollover with kErrCompleted, "b" is not asked and no window heartbeat runs.
TEST_F(RunModelTest, TickOrderAndEarlyEnds) {
    struct Case {
        const char* name;
        // The last two are the answers of window "a"; "b" keeps its defaults.
        int heartbeat, rollover0, heartbeat0;
        bool mainWindow;
        int result;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"all run", 0, 0, 0, true, 0,
         {"Heartbeat", "a.Rollover", "b.Rollover", "a.Heartbeat", "b.Heartbeat"}},
        {"app heartbeat ends the tick", kErrBusy, 0, 0, true, kErrBusy, {"Heartbeat"}},
        {"rollover ends the tick", 0, kErrCompleted, 0, true, kErrCompleted, {"Heartbeat", "a.Rollover"}},
        {"window heartbeat ends the tick", 0, 0, kErrCancelled, true, kErrCancelled,
         {"Heartbeat", "a.Rollover", "b.Rollover", "a.Heartbeat"}},
        {"no main window: windows are left alone", 0, 0, 0, false, 0, {"Heartbeat"}},
    };
    // All rows share one application, so the log is cleared and both windows are destroyed in each
    // pass. Otherwise the second row would tick four windows.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_App.m_aCalls.clear();
        FakeWindow* a = AddWindow("a");
        FakeWindow* b = AddWindow("b");
        // The windows stay in the list; only the pointer is cleared. This shows that the tick
        // depends on the main window and not on the list being filled.
        if (!c.mainWindow)
            CAppBase::m_pMainWnd = nullptr;
        a->m_nRollover = c.rollover0;
        a->m_nHeartbeat = c.heartbeat0;
        m_App.m_nHeartbeat = c.heartbeat;
        m_App.StartHeartbeat();
        EXPECT_EQ(m_App.OnIdle(0), c.result);
        EXPECT_EQ(m_App.m_aCalls, c.calls);
        a->DestroyWindow();
        b->DestroyWindow();
    }
}

// An argument of 0 puts KeepAlive before the heartbeat, and 1 leaves it out. The heartbeat's error
// is returned in both cases.
TEST_F(RunModelTest, LoopHeartOrder) {
    m_App.StartHeartbeat();
    m_App.m_nHeartbeat = kErrOutOfMemory;
    EXPECT_EQ(m_App.LoopHeart(1), kErrOutOfMemory);
    EXPECT_EQ(m_App.m_aCalls, (std::vector<std::string>{"Heartbeat"}));
    m_App.m_aCalls.clear();
    EXPECT_EQ(m_App.LoopHeart(0), kErrOutOfMemory);
    EXPECT_EQ(m_App.m_aCalls, (std::vector<std::string>{"KeepAlive", "Heartbeat"}));
}

// The main window role does not pass on: "b" is still listed after "a" is gone, yet the pointer is
// null.
TEST_F(RunModelTest, WindowsUnregisterThemselves) {
    FakeWindow* a = AddWindow("a");
    AddWindow("b");
    EXPECT_EQ(CAppBase::m_awndWindows.GetSize(), 2);
    a->DestroyWindow();
    EXPECT_EQ(CAppBase::m_awndWindows.GetSize(), 1);
    EXPECT_EQ(CAppBase::m_pMainWnd, nullptr) << "the main window clears itself when released";
}

// StartState tells how far MacMain came: 2 after a full start, 1 when Initialize failed, 0 when
// the resource file failed before it.
TEST_F(RunModelTest, SuccessfulStart) {
    gCString commandLine;
    commandLine = u"a.ptg";
    EXPECT_EQ(m_App.MacMain(commandLine), 0);
    EXPECT_EQ(m_App.StartState(), 2);
    EXPECT_EQ(m_App.m_aCalls, (std::vector<std::string>{"Initialize:a.ptg"}));
    EXPECT_EQ(m_App.m_aMessages, (std::vector<uint32_t>{0xF000000E}));
    EXPECT_TRUE(m_pBackend->Alerts().empty());
}

TEST_F(RunModelTest, FailedInitializeStopsTheTimerAndClosesTheMainWindow) {
    m_App.SetTimerOn(1);
    m_App.m_nInitialize = kErrCreateObject;
    AddWindow("main");
    // The result is that of ExitInstance, here 0, and not the kErrCreateObject from Initialize.
    // That error shows only in the alert.
    EXPECT_EQ(m_App.MacMain(gCString()), 0);
    EXPECT_EQ(m_App.StartState(), 1);
    EXPECT_EQ(m_App.TimerOn(), 0);
    EXPECT_EQ(CAppBase::m_pMainWnd, nullptr);
    EXPECT_EQ(CAppBase::m_awndWindows.GetSize(), 0);
    EXPECT_EQ(m_App.m_aCalls, (std::vector<std::string>{"Initialize:", "ExitInstance"}));
    ASSERT_EQ(m_pBackend->Alerts().size(), 1u);
    EXPECT_EQ(m_pBackend->Alerts()[0].title, "Error.");
    EXPECT_EQ(m_pBackend->Alerts()[0].message, "An error occurred on attempting to create an object.");
}

// At this early stage MacMain returns the error itself, and ExitInstance is not called either. The
// timer is stopped all the same.
TEST_F(RunModelTest, FailedResourcesSkipInitialize) {
    m_App.SetTimerOn(1);
    m_App.m_nInitResFile = kErrResourceNotFound;
    EXPECT_EQ(m_App.MacMain(gCString()), kErrResourceNotFound);
    EXPECT_EQ(m_App.StartState(), 0);
    EXPECT_EQ(m_App.TimerOn(), 0);
    EXPECT_TRUE(m_App.m_aCalls.empty());
}

// One alert belongs to Initialize and one to ExitInstance; the later error is the result.
TEST_F(RunModelTest, FailedExitInstanceIsReportedToo) {
    m_App.m_nInitialize = kErrGeneric;
    m_App.m_nExitInstance = kErrFileNotFound;
    EXPECT_EQ(m_App.MacMain(gCString()), kErrFileNotFound);
    EXPECT_EQ(m_pBackend->Alerts().size(), 2u);
}

// The application logs the message once per call, whatever it answers. Its nonzero answer becomes
// the result; with 0 the result is 0, although a window with a backdrop is present.
TEST_F(RunModelTest, PassMessageStopsAtTheFirstAnswer) {
    auto* backdrop = new CBackdrop;
    FakeWindow* window = AddWindow("main");
    window->AttachBackdrop(backdrop, 0);
    m_App.m_nMessageAnswer = kErrCompleted;
    EXPECT_EQ(m_App.PassMessage(0xF0000003, nullptr, 0), kErrCompleted);
    m_App.m_nMessageAnswer = 0;
    EXPECT_EQ(m_App.PassMessage(0xF0000003, nullptr, 0), 0);
    EXPECT_EQ(m_App.m_aMessages.size(), 2u);
}

TEST_F(RunModelTest, VersionText) {
    struct Case { const char16_t* text; const char* version; const char* build; };
    const Case cases[] = {{u"6.2", "6.2", "6.2.0"}, {u"6", "6.0", "6.0.0"}, {u"6.2.1.7", "6.2", "6.2.1"}};
    for (const Case& c : cases) {
        gCString text;
        text = c.text;
        m_App.SetVersionFromText(text);
        EXPECT_EQ(m_App.AppVersionString().Utf8(), c.version);
        EXPECT_EQ(m_App.AppVersionStringBuild().Utf8(), c.build);
    }
}

// The support root is the parent of the program folder. Both keep their trailing slash.
TEST_F(RunModelTest, RootsFromProgramFolder) {
    m_App.SetRootsFromFolder("/opt/pictova/bin/");
    EXPECT_EQ(m_App.ApplicationRoot().Utf8(), "/opt/pictova/bin/");
    EXPECT_EQ(m_App.SupportRoot().Utf8(), "/opt/pictova/");
}

// Two requests are undone by a single end, so the temporary state is a flag and not a counter.
TEST_F(RunModelTest, TemporarySystemCursorDoesNotNest) {
    m_App.HideSystemCursor();
    m_App.DoSystemCursorTemp();
    EXPECT_TRUE(m_App.IsSystemCursorVisible());
    m_App.DoSystemCursorTemp();
    m_App.EndSystemCursorTemp();
    EXPECT_FALSE(m_App.IsSystemCursorVisible());
}

// A window of the size-and-title form records what it was made with.
class SizeRecordingWindow : public FakeWindow {
public:
    using FakeWindow::FakeWindow;
    // Only records its arguments and does not call the base class.
    int MakeWindow(int width, int height, gCString title, int) override {
        m_nWidth = width;
        m_nHeight = height;
        m_sTitle = title.Utf8();
        return 1;
    }
    int m_nWidth = 0, m_nHeight = 0;
    std::string m_sTitle;
};

class SizeRecordingApp : public TestApp {
public:
    // MakeWindow gets its window from here, which is what makes the static_cast in the test below
    // valid.
    CWindowBase* NewWindow() override { return new SizeRecordingWindow(m_aCalls, "w"); }
};

TEST(MakeWindowTest, TakesPositionerSizeAndBackdropName) {
    UseHeadlessBackend();
    SizeRecordingApp app;
    auto* backdrop = new CBackdrop;
    gCString name;
    name = u"Main";
    backdrop->SetName(name);
    // The fractions are cut off and not rounded: 300.7 gives a width of 300.
    backdrop->Positioner().m_rWidth = 300.7f;
    backdrop->Positioner().m_rHeight = 200.2f;
    EXPECT_EQ(app.MakeWindow(backdrop, 0, 0, 0, nullptr, 0), 0);
    auto* window = static_cast<SizeRecordingWindow*>(CAppBase::m_pMainWnd);
    EXPECT_EQ(window->m_nWidth, 300);
    EXPECT_EQ(window->m_nHeight, 200);
    EXPECT_EQ(window->m_sTitle, "Main");
    EXPECT_EQ(window->OSMenuHidden(), 1);
    // There is no fixture to clean up here, so the window is released while app and its call list
    // still exist.
    window->DestroyWindow();
}

TEST_F(RunModelTest, MakeWindowShowsTheBackdrop) {
    auto* backdrop = new CBackdrop;
    gCString name;
    name = u"Main";
    backdrop->SetName(name);
    EXPECT_EQ(m_App.MakeWindow(backdrop, 0, 0x20, gCRPoint{320, 200}, gCRPoint{0, 0}, nullptr, 1), 0);
    platform::HeadlessWindow* shown = m_pBackend->LastWindow();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Title(), "Main");
    EXPECT_TRUE(shown->IsVisible());
    EXPECT_EQ(backdrop->BufferWidth(), 320);
    // A tick is run before the screen is read. It then holds 320 * 200 = 64000 pixels, the first
    // in the background colour.
    m_App.StartHeartbeat();
    EXPECT_EQ(m_App.OnIdle(0), 0);
    ASSERT_EQ(shown->Screen().size(), size_t(320 * 200));
    EXPECT_EQ(shown->Screen()[0], CBackdrop::kBackground);
}

} // namespace

namespace {

TEST(RunThreadTest, JobsRunInlineOrOnThePool) {
    UseHeadlessBackend();
    TestApp app;
    std::atomic<int> sum{0};
    // The lambda captures nothing, so the counter travels through the data pointer. It is atomic
    // because a pool job may run on another thread.
    auto add = [](void* data) { static_cast<std::atomic<int>*>(data)->fetch_add(1); };
    CAppBase::m_fMultiThreadEnabled = 0;
    EXPECT_EQ(app.RunThread(add, &sum), 0);
    EXPECT_EQ(sum.load(), 1) << "with multi-threading off the job runs at once";
    CAppBase::m_fMultiThreadEnabled = 1;
    EXPECT_EQ(app.RunThread(add, &sum), 0);
    // Waits for the job; without it the sum could still be 1 when read.
    app.ThreadPool()->SyncAll();
    EXPECT_EQ(sum.load(), 2);
}

} // namespace

/*
 * Supplies the recording doubles and the fixture that window tests run on. The recording backdrop,
 * the recording windows and the application write to one log, the application's m_aLog, so a test
 * can check the order of calls across them. A test calls MakeMain for a window around a fresh
 * recording backdrop, sends events through the headless desktop and then reads the log. The
 * doubles hold the log by reference, so the windows must be gone before the application is.
 */
#pragma once
#include "TestApp.h"
#include "framework/CMacWindow.h"
#include "widgets/CBackdrop.h"
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// A backdrop that logs what the window passes to it and answers with a set result.
class RecordingBackdrop : public CBackdrop {
public:
    explicit RecordingBackdrop(std::vector<std::string>& log) : m_Log(log) {}
    int PassKeyDown(CWidget*&, unsigned key) override { return Note("KeyDown " + std::to_string(key)); }
    int PassKeyUp(CWidget*&, unsigned key) override { return Note("KeyUp " + std::to_string(key)); }
    int PassTimer(CWidget*&, unsigned id) override { return Note("Timer " + std::to_string(id)); }
    int PassButtonDownL(CWidget*& w, gCPoint& p) override { return NotePoint("LDown", w, p); }
    int PassButtonUpL(CWidget*& w, gCPoint& p) override { return NotePoint("LUp", w, p); }
    int PassButtonDownM(CWidget*& w, gCPoint& p) override { return NotePoint("MDown", w, p); }
    int PassButtonDownR(CWidget*& w, gCPoint& p) override { return NotePoint("RDown", w, p); }
    int PassMouseMove(CWidget*& w, gCPoint& p) override { return NotePoint("Move", w, p); }
    // The delta is put into the text as it arrived, while the point is logged after the base has
    // worked on it. The taker is set first because NotePoint hands w on to the base.
    int PassMouseWheel(CWidget*& w, gCPoint delta, gCPoint& p) override {
        w = m_pTaker;
        return NotePoint("Wheel " + std::to_string(delta.x) + "," + std::to_string(delta.y), w, p);
    }
    void PassRolloverTest() override {
        m_Log.push_back("Rollover");
        SetRollover(m_pUnderMouse);
    }
    int SetSize(int width, int height, int flag) override {
        // Counts failed calls too. A nonzero m_nSetSizeResult is returned without reaching the
        // base, so a test can make sizing fail; zero lets the real sizing run.
        ++m_nSetSizes;
        return m_nSetSizeResult ? m_nSetSizeResult : CBackdrop::SetSize(width, height, flag);
    }

    // What the logged Pass calls answer to the window, whichever event it was.
    int m_nResult = 0;
    int m_nSetSizes = 0;
    int m_nSetSizeResult = 0;
    CWidget* m_pUnderMouse = nullptr; // what the rollover test finds
    CWidget* m_pTaker = nullptr;      // the widget that takes the wheel

private:
    int Note(const std::string& what) {
        m_Log.push_back(what);
        return m_nResult;
    }
    // Presses, releases and the wheel also go through the base's PassMouseMove. Since p is a
    // reference, both the log and the caller get the point as the base left it.
    int NotePoint(const std::string& what, CWidget*& w, gCPoint& p) {
        CBackdrop::PassMouseMove(w, p); // the base scales the point
        return Note(what + " " + std::to_string(p.x) + "," + std::to_string(p.y));
    }
    std::vector<std::string>& m_Log;
};

// A window that logs the calls the view makes on it.
class RecordingWindow : public CAppWindow {
public:
    explicit RecordingWindow(std::vector<std::string>& log) : m_Log(log) {}
    void OnLButtonDown(gCPoint p) override { Note("LDown", p); }
    void OnLButtonUp(gCPoint p) override { Note("LUp", p); }
    void OnMButtonDown(gCPoint p) override { Note("MDown", p); }
    void OnMButtonUp(gCPoint p) override { Note("MUp", p); }
    void OnRButtonDown(gCPoint p) override { Note("RDown", p); }
    void OnRButtonUp(gCPoint p) override { Note("RUp", p); }
    void OnMouseMove(gCPoint p) override { Note("Move", p); }
    void OnMouseWheel(gCPoint d, gCPoint p, int&) override { Note("Wheel " + std::to_string(d.x) + "," + std::to_string(d.y), p); }
    void OnKeyDown(unsigned key) override { m_Log.push_back("Key " + std::to_string(key)); }
    // Logs only the state; the gesture data is kept aside so that a test can look at its fields
    // after the call.
    void OnGesture(const gCPoint&, const CGestureData& data, unsigned state) override {
        m_Log.push_back("Gesture " + std::to_string(state));
        m_LastGesture = data;
    }
    CGestureData m_LastGesture;

private:
    void Note(const std::string& what, gCPoint p) {
        m_Log.push_back(what + " " + std::to_string(p.x) + "," + std::to_string(p.y));
    }
    std::vector<std::string>& m_Log;
};

// An application that makes recording windows and logs what the view and
// the window controller tell it.
class WindowApp : public TestApp {
public:
    // The flag is read as each window is made, so set it before MakeWindow; windows that already
    // exist keep their kind.
    CWindowBase* NewWindow() override { return m_fRecordingWindows ? new RecordingWindow(m_aLog) : TestApp::NewWindow(); }
    void StylusIDChanged(uint64_t id) override { m_aStylusIDs.push_back(id); }
    void StylusFingerWheelChanged(float wheel) override { m_aWheels.push_back(wheel); }
    int OSFilesDropped(gCArray<gCString> names) override {
        for (int i = 0; i < names.GetSize(); ++i)
            m_aDropped.push_back(names[i].Utf8());
        // Samples the raise count during the drop itself, which lets a test tell whether the
        // window was raised before or after the files arrived. With no function set the count is
        // 0.
        m_nRaisesAtDrop = m_nRaisesNow ? m_nRaisesNow() : 0;
        return 0;
    }
    int AppWindowWillHide() override {
        m_aLog.push_back("WillHide");
        return 0;
    }

    bool m_fRecordingWindows = false;
    std::vector<std::string> m_aLog;
    std::vector<uint64_t> m_aStylusIDs;
    std::vector<float> m_aWheels;
    std::vector<std::string> m_aDropped;
    std::function<int()> m_nRaisesNow;
    int m_nRaisesAtDrop = 0;
};

// Each test gets a headless desktop with one 1920 x 1080 screen, a clock
// that moves only when told, and the application above.
class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_pDesktop = &UseHeadlessBackend();
        m_pDesktop->UseClock(&m_Clock);
        m_pApp = std::make_unique<WindowApp>();
    }
    void TearDown() override {
        // Ends only because DestroyWindow takes the window out of the array. It works from the
        // last entry back, and before the application is reset, since that owns the log the
        // recorders refer to.
        while (CAppBase::m_awndWindows.GetSize() > 0)
            CAppBase::m_awndWindows[CAppBase::m_awndWindows.GetSize() - 1]->DestroyWindow();
        m_pApp.reset();
        // The clock is a member of the fixture, so the desktop must let go of it before the
        // fixture is destroyed.
        m_pDesktop->UseClock(nullptr);
    }
    // Makes the main window (320 x 200 at 100, 50) around a recording backdrop.
    CMacWindow* MakeMain(int flags = 0x20, gCRPoint size = {320, 200}) {
        m_pBackdrop = new RecordingBackdrop(m_pApp->m_aLog);
        // EXPECT is used because ASSERT returns without a value and cannot stand in a function
        // that returns a pointer. A failure here therefore doesn't stop the test.
        EXPECT_EQ(m_pApp->MakeWindow(m_pBackdrop, 0, flags, size, gCRPoint{100, 50}, nullptr, 1), 0);
        // Drops what was logged while the window was made, so a test sees only the calls it
        // causes.
        m_pApp->m_aLog.clear();
        return static_cast<CMacWindow*>(CAppBase::m_pMainWnd);
    }
    platform::HeadlessWindow* Shown() { return m_pDesktop->LastWindow(); }

    platform::ManualClock m_Clock;
    platform::HeadlessBackend* m_pDesktop = nullptr;
    std::unique_ptr<WindowApp> m_pApp;
    RecordingBackdrop* m_pBackdrop = nullptr;
};

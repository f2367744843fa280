#pragma once
#include "framework/CTabletPoint.h"
#include "platform/PlatformWindow.h"
#include "framework/CGestureData.h"
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CMacWindow;

// The content of a framework window on the desktop: it turns the desktop's
// input records into calls of the window's On operations and into tablet
// points for the application's tablet services. The window owns its view.
class MainView {
public:
    explicit MainView(CMacWindow* window) : m_pWindow(window) {}

    void Button(const platform::ButtonEvent& event);
    void Motion(const platform::MotionEvent& event);
    void Scroll(const platform::ScrollEvent& event);
    void Proximity(const platform::ProximityEvent& event);
    void Key(const platform::KeyEvent& event);
    // Composed text goes to the widget with the key focus; when none takes
    // it, each of its units is pressed as a key.
    void Commit(const std::string& text);
    void Gesture(const platform::GestureEvent& event);
    void FilesDropped(const std::vector<std::string>& paths);
    // The view's size changed: a drag that goes on begins again with a press.
    void FrameChanged(int width, int height);
    void Activated();

    // The sample a pointer event gives: x and y in back-buffer pixels.
    static CTabletPoint MakeTabletPoint(gCPoint viewPoint, float uiScale, const platform::PenAxes& pen,
                                        float pressureWithoutPen, uint64_t stylusID);

    // Process-wide: the pressure of the last press or release, and the last
    // finger-wheel value reported to the application.
    static float m_rPreviousPressure;
    static float m_rLastWheel;

private:
    void LeftDown(gCPoint point, const platform::PenAxes& pen);
    void LeftUp(gCPoint point, const platform::PenAxes& pen);
    void RightDown(gCPoint point);
    void Moved(gCPoint point, const platform::PenAxes& pen, float pressureWithoutPen);
    CTabletPoint StoreTabletPoint(gCPoint point, const platform::PenAxes& pen, float pressureWithoutPen);
    void KeyDown(const platform::KeyEvent& event);
    static void SetKeyFlags(int commandKey, int numericPad);

    // A window call may destroy the window and this view with it: handlers
    // that go on after one check that this token still lives.
    std::shared_ptr<int> m_pLife = std::make_shared<int>(0);
    CMacWindow* m_pWindow;
    uint64_t m_nStylusID = 0;
    int m_fMouseIsDown = 0;
    int m_fRightMouseIsDown = 0;
    CGestureData m_cgGestureData;
    int m_fGestureCurrent = 0;
};

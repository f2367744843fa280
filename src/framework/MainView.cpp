#include "framework/MainView.h"
#include "framework/CAppMac.h"
#include "framework/CMacWindow.h"
#include "framework/CShortcutManagerBase.h"
#include "framework/CTabletServices.h"
#include "framework/WindowGeometry.h"
#include "framework/CBackdropBase.h"
#include "platform/PlatformBackend.h"
#include <algorithm>
#include <cmath>

float MainView::m_rPreviousPressure = CTabletPoint::kNoPressure;
float MainView::m_rLastWheel = -1.0f;

namespace {

// View points reach the window truncated to integers.
gCPoint ViewPoint(double x, double y) {
    return gCPoint{int(x), int(y)};
}

float UIScaleOf(const CMacWindow* window) {
    const CBackdropBase* backdrop = window->Backdrop();
    return backdrop ? backdrop->UIScale() : 1.0f;
}

// The first unit of the upper-case form of a key's character.
uint32_t UpperUnit(uint32_t key) {
    if (key == 0 || key > 0xFFFF)
        return key;
    char16_t text[2] = {char16_t(key), 0};
    gCString s;
    s = text;
    s.ToUpper();
    return s.Length() > 0 ? uint32_t(s.Units()[0]) : key;
}

CShortcutManagerBase* KeyMapOfApp() {
    return CAppBase::m_pApp ? CAppBase::m_pApp->KeyMap() : nullptr;
}

} // namespace

CTabletPoint MainView::MakeTabletPoint(gCPoint viewPoint, float uiScale, const platform::PenAxes& pen,
                                       float pressureWithoutPen, uint64_t stylusID) {
    CTabletPoint point;
    point.x = float(viewPoint.x) * uiScale;
    point.y = float(viewPoint.y) * uiScale;
    point.pressure = pen.hasPressure ? float(pen.pressure) : pressureWithoutPen;
    const float tx = float(pen.tiltX) * 0.75f, ty = float(pen.tiltY) * 0.75f;
    point.tilt = 1.0f - std::min(1.0f, std::sqrt(tx * tx + ty * ty));
    point.direction = std::atan2(ty, tx) / -6.2831855f + 1.25f;
    point.spare = 0;
    point.rotation = float(pen.rotation) / 360.0f;
    point.wheel = CTabletServices::IsAirbrush(stylusID) ? float(pen.wheel) : 1.0f;
    return point;
}

CTabletPoint MainView::StoreTabletPoint(gCPoint point, const platform::PenAxes& pen, float pressureWithoutPen) {
    CTabletPoint sample = MakeTabletPoint(point, UIScaleOf(m_pWindow), pen, pressureWithoutPen, m_nStylusID);
    m_rPreviousPressure = sample.pressure;
    if (CTabletServices* services = CAppBase::m_pApp ? CAppBase::m_pApp->TabletServices() : nullptr)
        services->SetMacData(sample, pen.hasPressure ? 1 : 0);
    return sample;
}

// --- Buttons and motion. A Control-click stays a left click here: on this
// desktop Control is the shortcut key, and right buttons are everywhere.

void MainView::Button(const platform::ButtonEvent& event) {
    gCPoint point = ViewPoint(event.x, event.y);
    switch (event.button) {
    case platform::kButtonLeft:
        event.down ? LeftDown(point, event.pen) : LeftUp(point, event.pen);
        break;
    case platform::kButtonRight:
        if (event.down) {
            RightDown(point);
        } else {
            m_fRightMouseIsDown = 0;
            m_pWindow->OnRButtonUp(point);
        }
        break;
    case platform::kButtonMiddle:
        event.down ? m_pWindow->OnMButtonDown(point) : m_pWindow->OnMButtonUp(point);
        break;
    default:
        break;
    }
}

void MainView::LeftDown(gCPoint point, const platform::PenAxes& pen) {
    m_rPreviousPressure = CTabletPoint::kNoPressure;
    m_fMouseIsDown = 1;
    StoreTabletPoint(point, pen, 1.0f);
    m_pWindow->OnLButtonDown(point);
}

// The release only remembers its pressure; the tablet services keep the last sample.
void MainView::LeftUp(gCPoint point, const platform::PenAxes& pen) {
    m_rPreviousPressure = pen.hasPressure ? float(pen.pressure) : 0.0f;
    m_fMouseIsDown = 0;
    m_pWindow->OnLButtonUp(point);
}

void MainView::RightDown(gCPoint point) {
    m_fRightMouseIsDown = 1;
    m_pWindow->OnRButtonDown(point);
}

// A drag whose press never arrived (it went down outside the view, or the
// view was resized meanwhile) is given its press first, unless the press
// is another's that a loop follows (a drag that began in another window).
void MainView::Motion(const platform::MotionEvent& event) {
    gCPoint point = ViewPoint(event.x, event.y);
    std::weak_ptr<int> life = m_pLife;
    if ((event.buttons & 1) && !m_fMouseIsDown && !platform::PlatformBackend::Get().Input().PressFollowed())
        LeftDown(point, event.pen);
    else if ((event.buttons & 4) && !(event.buttons & 1) && !m_fRightMouseIsDown)
        RightDown(point);
    if (life.expired())
        return;
    Moved(point, event.pen, event.buttons ? 1.0f : 0.0f);
}

void MainView::Moved(gCPoint point, const platform::PenAxes& pen, float pressureWithoutPen) {
    CTabletPoint sample = StoreTabletPoint(point, pen, pressureWithoutPen);
    bool tilted = float(pen.tiltX) * 0.75f != 0 || float(pen.tiltY) * 0.75f != 0;
    CAppBase* app = CAppBase::m_pApp;
    std::weak_ptr<int> life = m_pLife;
    if (app && CTabletServices::IsAirbrush(m_nStylusID) && m_pWindow == CWindowBase::AppWindow() && tilted &&
        sample.wheel != m_rLastWheel) {
        m_rLastWheel = sample.wheel;
        app->StylusFingerWheelChanged(sample.wheel);
    }
    if (!life.expired())
        m_pWindow->OnMouseMove(point);
}

// --- Scrolling: queued events merge into one wheel call. Each merge keeps
// only the whole part of the sum so far.

void MainView::Scroll(const platform::ScrollEvent& event) {
    if (event.deltas.empty())
        return;
    const auto& first = event.deltas.front();
    double sx, sy;
    if (event.precise) {
        sx = first.dx;
        sy = first.dy;
        for (size_t i = 1; i < event.deltas.size(); ++i) {
            sx = event.deltas[i].dx + std::trunc(sx);
            sy = event.deltas[i].dy + std::trunc(sy);
        }
    } else {
        constexpr double notch = platform::kWheelUnitsPerNotch;
        sx = notch * RoundHalfAway(first.dx);
        sy = notch * RoundHalfAway(first.dy);
        for (size_t i = 1; i < event.deltas.size(); ++i) {
            sx = std::trunc(sx + notch * event.deltas[i].dx);
            sy = std::trunc(sy + notch * event.deltas[i].dy);
        }
    }
    gCPoint delta{int(sx), int(sy)};
    if (delta.x == 0 && delta.y == 0)
        return;
    int handled = 0;
    m_pWindow->OnMouseWheel(delta, ViewPoint(event.x, event.y), handled);
}

// --- The pen's identity and its eraser end.

void MainView::Proximity(const platform::ProximityEvent& event) {
    CTabletPoint::m_fInverted = event.eraser ? 1 : 0;
    if (event.uniqueId == 0)
        return;
    uint64_t id = CTabletServices::StylusIdentity(event.uniqueId, event.deviceId);
    if (id == m_nStylusID)
        return;
    m_nStylusID = id;
    if (CAppBase::m_pApp)
        CAppBase::m_pApp->StylusIDChanged(id);
}

// --- Keys: the shortcuts see a press first; releases only end a shortcut.

void MainView::Key(const platform::KeyEvent& event) {
    if (event.down) {
        KeyDown(event);
        return;
    }
    CShortcutManagerBase* map = KeyMapOfApp();
    if (map && map->Handled())
        map->ClearHandled();
}

// The flags of the key event being handled, which the application's key tests read.
void MainView::SetKeyFlags(int commandKey, int numericPad) {
    if (auto* app = dynamic_cast<CAppMac*>(CAppBase::m_pApp)) {
        app->SetCommandKey(commandKey);
        app->SetNumericPad(numericPad);
    }
}

void MainView::KeyDown(const platform::KeyEvent& event) {
    // Control is this desktop's command key.
    SetKeyFlags((event.modifiers & platform::kModControl) ? 1 : 0, event.keypad ? 1 : 0);
    uint32_t upper = UpperUnit(event.platformKey);
    // Shortcuts are the main window's: in a pane's own window the keys are
    // the pane's (its text fields keep Ctrl+C, Ctrl+V and the like), unless
    // the shortcuts are taking keys under a modal pane (a key being assigned).
    CShortcutManagerBase* map = KeyMapOfApp();
    if (map && m_pWindow != CAppBase::m_pMainWnd && !map->ActiveUnderModal())
        map = nullptr;
    if (upper != 0 && map && map->OSEntry(upper) == kErrHandled) {
        map->ClearHandled();
    } else if (upper != 0) {
        uint32_t key = CShortcutManagerBase::OSKeyToTrevikKey(upper);
        m_pWindow->OnKeyDown(key == upper ? event.character : key);
    }
    SetKeyFlags(0, event.keypad ? 1 : 0);
}

void MainView::Commit(const std::string& text) {
    gCString units;
    units.CopyStringUtf8(text);
    std::weak_ptr<int> life = m_pLife;
    if (units.IsEmpty() || m_pWindow->OnTextCommit(units))
        return;
    for (int64_t i = 0; i < units.Length() && !life.expired(); ++i) {
        platform::KeyEvent key;
        key.platformKey = key.character = units.Units()[i];
        KeyDown(key);
    }
}

// --- Touchpad pinches and swipes: one gesture at a time, from its start to its end.

void MainView::Gesture(const platform::GestureEvent& event) {
    gCPoint point = ViewPoint(event.x, event.y);
    switch (event.phase) {
    case platform::GestureEvent::kBegin:
        if (m_fGestureCurrent)
            return;
        m_fGestureCurrent = 1;
        m_cgGestureData = CGestureData{};
        m_pWindow->OnGesture(point, m_cgGestureData, kGestureBegan);
        break;
    case platform::GestureEvent::kUpdate:
        if (!m_fGestureCurrent)
            return;
        m_cgGestureData.m_rScale = float(event.magnification) * 0.5f + m_cgGestureData.m_rScale;
        m_cgGestureData.m_rRotation = float(event.rotation) + m_cgGestureData.m_rRotation;
        // The offset is in backdrop pixels, as every point the widgets see.
        m_cgGestureData.m_ptOffset.x += float(event.dx) * UIScaleOf(m_pWindow);
        m_cgGestureData.m_ptOffset.y += float(event.dy) * UIScaleOf(m_pWindow);
        m_pWindow->OnGesture(point, m_cgGestureData, kGestureChanged);
        break;
    default: {
        if (!m_fGestureCurrent)
            return;
        m_fGestureCurrent = 0;
        std::weak_ptr<int> life = m_pLife;
        m_pWindow->OnGesture(point, m_cgGestureData, kGestureEnded);
        if (!life.expired() && m_pWindow->Backdrop())
            m_pWindow->Backdrop()->InvalidateClient(1);
        break;
    }
    }
}

// --- Files dropped: the main window comes to the front, then the
// application gets the paths in the order they came.

void MainView::FilesDropped(const std::vector<std::string>& paths) {
    if (paths.empty())
        return;
    gCArray<gCString> names;
    for (const std::string& path : paths) {
        gCString name;
        if (name.CopyStringUtf8(path) == 0)
            names.Add(name);
    }
    if (CWindowBase* main = CWindowBase::AppWindow())
        main->BringToFront();
    if (CAppBase::m_pApp && names.GetSize() > 0)
        CAppBase::m_pApp->OSFilesDropped(names);
}

void MainView::FrameChanged(int width, int height) {
    m_fMouseIsDown = 0;
    m_fRightMouseIsDown = 0;
    m_pWindow->SetViewBackbufferSize(width, height);
}

void MainView::Activated() {
    if (m_pWindow == CWindowBase::AppWindow() && CAppBase::m_pApp)
        CAppBase::m_pApp->BringModalWindowsToFront();
}

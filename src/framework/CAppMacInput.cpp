#include "framework/CAppMac.h"
#include "platform/PlatformBackend.h"
#include "framework/CBackdropBase.h"
#include <cmath>

namespace {

platform::InputState& Input() {
    return platform::PlatformBackend::Get().Input();
}

bool ModifierDown(uint32_t modifier) {
    return (Input().Modifiers() & modifier) != 0;
}

bool ButtonDown(uint32_t button) {
    return (Input().Buttons() & button) != 0;
}

// The key that a number without a modifier of its own tests: letters in
// either case are the letter, the two Return numbers are Return, and every
// number without a key is the A key.
uint32_t TestedKeyNumber(uint32_t key) {
    if (key >= 'a' + 1 && key <= 'z')
        return key - ('a' - 'A');
    if (key == 9 || key == 13 || key == 27 || (key >= '0' && key <= '9') || (key >= 'B' && key <= 'Z'))
        return key;
    if (key == 136 || key == 137)
        return 136;
    if (key >= 140 && key <= 164)
        return key;
    return 'A';
}

} // namespace

int CAppMac::LButtonStillDown() const {
    return ButtonDown(platform::kInputPrimary) && !IsMenuKeyDown();
}

int CAppMac::RButtonStillDown() const {
    return ButtonDown(platform::kInputSecondary) || (ButtonDown(platform::kInputPrimary) && IsMenuKeyDown());
}

int CAppMac::MButtonStillDown() const {
    return ButtonDown(platform::kInputMiddle);
}

int CAppMac::AnyButtonStillDown() const {
    return Input().Buttons() != 0;
}

uint32_t CAppMac::ButtonReleases() const {
    return Input().Releases();
}

uint32_t CAppMac::PressTime() const {
    return Input().PressTime();
}

int CAppMac::IsKeyDown(uint32_t key) const {
    switch (key) {
    case 129: return ModifierDown(platform::kInputShift);
    case 130: return 0; // no key turns a click into a right click here
    case 131:
    case 132: return ModifierDown(platform::kInputAlt);
    case 133: return ModifierDown(platform::kInputCommand) || m_fCommandKey;
    case 134: return ModifierDown(platform::kInputCapsLock);
    default: return Input().IsKeyNumberDown(TestedKeyNumber(key));
    }
}

void CAppMac::FlushKeyboard() {
    platform::PlatformBackend::Get().FlushKeyEvents(200);
}

gCPoint CAppMac::CursorLoc() const {
    // A loop that follows a drag reads the button from the events: the
    // pointer must come from them too, or a program that is behind sees the
    // drag already somewhere else before it sees the release.
    if (Input().PointerFollowsButtons())
        return EventCursorLoc();
    double x = 0, y = 0;
    platform::PlatformBackend::Get().PointerPosition(x, y);
    return gCPoint{int(std::lround(x)), int(std::lround(y))};
}

gCPoint CAppMac::EventCursorLoc() const {
    return gCPoint{int(std::lround(Input().PointerX())), int(std::lround(Input().PointerY()))};
}

int CAppMac::SetCursorLoc(gCPoint point) {
    platform::PlatformBackend::Get().WarpPointer(point.x, point.y);
    return kErrNone;
}

void CAppMac::LowLevelCursorVisible(int show) {
    platform::PlatformBackend& backend = platform::PlatformBackend::Get();
    if (!show) {
        backend.HideCursor();
        ++m_nSystemCursorHides;
        return;
    }
    backend.UnhideCursor();
    for (; m_nSystemCursorHides > 0; --m_nSystemCursorHides)
        backend.UnhideCursor();
    backend.SetArrowCursor();
}

uint32_t CAppMac::GetSystemCursorType() {
    return platform::PlatformBackend::Get().CursorShape();
}

void CAppMac::SetSystemCursorType(uint32_t type) {
    platform::PlatformBackend::Get().SetCursorShape(type);
}

// The cursor comes back even before the main window exists: a hide made
// then (an error report during start-up) must not outlive its show.
void CAppMac::ShowSystemCursor() {
    // The platform's cursor and the one the backdrop draws never show together.
    CBackdropBase* backdrop = MainBackdrop();
    if (backdrop && backdrop->CurrentCursorVisible())
        backdrop->HideCursor();
    LowLevelCursorVisible(1);
}

CPixel CAppMac::GetScreenPixelAtPoint(int x, int y) {
    return CPixel(platform::PlatformBackend::Get().ScreenPixelAt(x, y));
}

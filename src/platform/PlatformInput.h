#pragma once
#include <cstdint>
#include <utility>
#include <vector>

namespace platform {

// Buttons held, as the framework's button state: bit 0 the primary button,
// bit 1 the secondary, bit 2 the middle one.
enum InputButton : uint32_t { kInputPrimary = 1, kInputSecondary = 2, kInputMiddle = 4 };

// Modifiers held. Ctrl is the framework's command key; there is no key that
// turns a click into a right click.
enum InputModifier : uint32_t { kInputShift = 1, kInputCommand = 2, kInputAlt = 4, kInputCapsLock = 8 };

// What the desktop has told about the buttons, modifiers and keys held and
// where the pointer is. The desktop offers no query for these, so the
// backend keeps this record up to date from the input events it sees
// (PlatformBackend::Input); tests set it directly. Main thread only.
//
// Keys held are known by the numbers that the framework can ask about: Tab
// 9, keypad Enter 13, Escape 27, the digits 48-57, the letters 65-90 (upper
// case), Return 136, keypad Clear 140, forward delete 141, backspace 142,
// space 143, the arrows 144-147 (right, left, up, down), Home 148, End 149,
// Page Up 150, Page Down 151, F1-F12 152-163 and Help 164; 0 for any other key.
class InputState {
public:
    uint32_t Buttons() const { return m_nButtons; }
    void SetButton(uint32_t button, bool down);
    // Counts every held button going up, so that a loop that polls the
    // buttons notices a release even when a new press follows it before
    // the loop looks again.
    uint32_t Releases() const { return m_nReleases; }
    // The desktop's time of the last press seen, in milliseconds from a start
    // of its own (it wraps around): two presses are judged by when the user
    // made them, however long the program took over the first.
    void NotePress(uint32_t timeMs) { m_nPressTime = timeMs; }
    uint32_t PressTime() const { return m_nPressTime; }
    uint32_t Modifiers() const { return m_nModifiers; }
    void SetModifiers(uint32_t modifiers) { m_nModifiers = modifiers; }
    // keyCode names the physical key (the desktop's hardware code), so that
    // a release finds its press whatever the modifiers did to the keyval.
    void SetKey(uint32_t keyCode, uint32_t keyNumber, bool down);
    bool IsKeyNumberDown(uint32_t keyNumber) const;
    // Desktop points, y growing downwards.
    void SetPointer(double x, double y);
    double PointerX() const { return m_rPointerX; }
    double PointerY() const { return m_rPointerY; }
    // Whether the pointer above is the one that goes with the buttons: while
    // a button is held (its events all come to the program), and after a
    // release until the pointer is seen to move. A loop that follows a drag
    // takes its last step where the button went up, though the pointer may
    // be elsewhere by the time the program handles the release.
    bool PointerFollowsButtons() const { return m_nButtons != 0 || m_fAtRelease; }
    // Focus left the application: the releases will not be seen.
    void ReleaseAll();
    // A loop of the program follows the press held now (a drag out of one
    // window onto another): while one does, a window that sees the button
    // held without having seen its press makes up no press of its own.
    void FollowPress(bool begin) { m_nPressFollowers += begin ? 1 : -1; }
    bool PressFollowed() const { return m_nPressFollowers > 0; }

private:
    uint32_t m_nButtons = 0;
    uint32_t m_nReleases = 0;
    uint32_t m_nPressTime = 0;
    uint32_t m_nModifiers = 0;
    bool m_fAtRelease = false;
    std::vector<std::pair<uint32_t, uint32_t>> m_aKeys; // (key code, key number)
    double m_rPointerX = 0, m_rPointerY = 0;
    int m_nPressFollowers = 0;
};

// While one event is handled, the modifiers are the ones it came with. An
// input method can hand a key press back after the releases that followed it
// were tracked; Ctrl+Shift+K must still be handled with Ctrl and Shift. What
// a nested loop tracks meanwhile is kept.
class ModifiersOfEvent {
public:
    ModifiersOfEvent(InputState& input, uint32_t modifiers)
        : m_Input(input), m_nSaved(input.Modifiers()), m_nEvent(modifiers)
    {
        m_Input.SetModifiers(modifiers);
    }
    ~ModifiersOfEvent()
    {
        if (m_Input.Modifiers() == m_nEvent)
            m_Input.SetModifiers(m_nSaved);
    }
    ModifiersOfEvent(const ModifiersOfEvent&) = delete;
    ModifiersOfEvent& operator=(const ModifiersOfEvent&) = delete;

private:
    InputState& m_Input;
    uint32_t m_nSaved, m_nEvent;
};

} // namespace platform

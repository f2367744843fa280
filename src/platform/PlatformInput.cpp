/*
 * Folds input events into one polled record of held buttons, keys and pointer position, where a
 * button release ties the pointer to the release point until the pointer moves or ReleaseAll runs.
 */
#include "platform/PlatformInput.h"
#include <algorithm>

namespace platform {

void InputState::SetButton(uint32_t button, bool down) {
    if (down)
        m_nButtons |= button;
    else if (m_nButtons & button) {
        m_nButtons &= ~button;
        ++m_nReleases;
        m_fAtRelease = true;
    }
}

void InputState::SetPointer(double x, double y) {
    if (x != m_rPointerX || y != m_rPointerY)
        m_fAtRelease = false;
    m_rPointerX = x, m_rPointerY = y;
}

void InputState::SetKey(uint32_t keyCode, uint32_t keyNumber, bool down) {
    // Dropping the old entry first keeps one entry per key code, even when a held key repeats its
    // press.
    std::erase_if(m_aKeys, [keyCode](const auto& key) { return key.first == keyCode; });
    if (down && keyNumber != 0)
        m_aKeys.emplace_back(keyCode, keyNumber);
}

bool InputState::IsKeyNumberDown(uint32_t keyNumber) const {
    return std::any_of(m_aKeys.begin(), m_aKeys.end(), [keyNumber](const auto& key) { return key.second == keyNumber; });
}

void InputState::ReleaseAll() {
    if (m_nButtons)
        ++m_nReleases;
    m_nButtons = 0;
    m_fAtRelease = false;
    m_nModifiers = 0;
    m_aKeys.clear();
}

} // namespace platform

#include "platform/PlatformInput.h"
#include <algorithm>
#include <gdk/gdkkeysyms.h>

namespace platform {

namespace {

struct KeyNumberPair {
    uint32_t keyval;
    uint32_t number;
};

constexpr KeyNumberPair kKeyNumbers[] = {
    {GDK_KEY_Tab, 9},          {GDK_KEY_ISO_Left_Tab, 9}, {GDK_KEY_KP_Enter, 13},   {GDK_KEY_Escape, 27},
    {GDK_KEY_Return, 136},     {GDK_KEY_Clear, 140},      {GDK_KEY_KP_Begin, 140},  {GDK_KEY_Delete, 141},
    {GDK_KEY_KP_Delete, 141},  {GDK_KEY_BackSpace, 142},  {GDK_KEY_space, 143},     {GDK_KEY_Right, 144},
    {GDK_KEY_KP_Right, 144},   {GDK_KEY_Left, 145},       {GDK_KEY_KP_Left, 145},   {GDK_KEY_Up, 146},
    {GDK_KEY_KP_Up, 146},      {GDK_KEY_Down, 147},       {GDK_KEY_KP_Down, 147},   {GDK_KEY_Home, 148},
    {GDK_KEY_KP_Home, 148},    {GDK_KEY_End, 149},        {GDK_KEY_KP_End, 149},    {GDK_KEY_Page_Up, 150},
    {GDK_KEY_KP_Page_Up, 150}, {GDK_KEY_Page_Down, 151},  {GDK_KEY_KP_Page_Down, 151}, {GDK_KEY_Help, 164},
};

} // namespace

uint32_t KeyNumberForKeyval(uint32_t keyval) {
    if (keyval >= GDK_KEY_0 && keyval <= GDK_KEY_9)
        return keyval;
    if (keyval >= GDK_KEY_A && keyval <= GDK_KEY_Z)
        return keyval;
    if (keyval >= GDK_KEY_a && keyval <= GDK_KEY_z)
        return keyval - (GDK_KEY_a - GDK_KEY_A);
    if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F12)
        return 152 + (keyval - GDK_KEY_F1);
    for (const KeyNumberPair& pair : kKeyNumbers)
        if (pair.keyval == keyval)
            return pair.number;
    return 0;
}

void InputState::SetButton(uint32_t button, bool down) {
    if (down)
        m_nButtons |= button;
    else
        m_nButtons &= ~button;
}

void InputState::SetKey(uint32_t keyCode, uint32_t keyNumber, bool down) {
    std::erase_if(m_aKeys, [keyCode](const auto& key) { return key.first == keyCode; });
    if (down && keyNumber != 0)
        m_aKeys.emplace_back(keyCode, keyNumber);
}

bool InputState::IsKeyNumberDown(uint32_t keyNumber) const {
    return std::any_of(m_aKeys.begin(), m_aKeys.end(), [keyNumber](const auto& key) { return key.second == keyNumber; });
}

void InputState::ReleaseAll() {
    m_nButtons = 0;
    m_nModifiers = 0;
    m_aKeys.clear();
}

InputState& Input() {
    static InputState state;
    return state;
}

} // namespace platform

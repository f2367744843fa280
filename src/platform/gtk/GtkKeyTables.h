#pragma once
#include <cstdint>

namespace platform {

// The key number that the framework's keyboard map expects for a GDK keyval:
// the function-key character codes of the original platform (0xF700 and up)
// for arrows, Home, End, the page keys, Help, F1-F20 and forward delete; 0x7F
// for BackSpace; the control characters for Escape, Return, Enter and Tab; the
// character itself for a printable key; 0 for a key without a character
// (modifiers, dead keys).
uint32_t KeyvalToPlatformKey(uint32_t keyval);

// The number by which the framework asks whether a key is held (see
// PlatformInput.h); 0 for a key it cannot ask about.
uint32_t KeyNumberForKeyval(uint32_t keyval);

} // namespace platform

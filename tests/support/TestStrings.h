#pragma once
#include "base/gCString.h"
#include <ostream>
#include <string>

// Lets test failures show a string as its UTF-8 text.
inline void PrintTo(const gCString& s, std::ostream* os) {
    *os << '"' << s.Utf8() << '"';
}

// A string holding a UTF-16 literal.
inline gCString S(const char16_t* text) {
    gCString s;
    s = text;
    return s;
}

// A string holding UTF-8 text.
inline gCString Text(const std::string& utf8) {
    gCString s;
    s.CopyStringUtf8(utf8);
    return s;
}

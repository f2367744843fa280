#pragma once
// Script files and windows for the window tests that play scripts.
#include "window/WindowSession.h"

#include <fstream>
#include <string>

// A script as the program writes them: UTF-16 little-endian after its
// byte-order mark, lines ending in CR LF.
inline void WriteScript(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out.put(char(0xFF)).put(char(0xFE));
    for (char c : text) {
        if (c == '\n')
            out.put('\r').put('\0');
        out.put(c).put('\0');
    }
}

// Whether a window of the session has this title.
inline bool WindowTitled(const WindowSession& session, const std::string& title)
{
    for (const WindowInfo& w : session.Windows())
        if (w.title == title)
            return true;
    return false;
}

#pragma once
// The user's folders of a benchmark that starts the program: a private
// temporary folder, so that a run neither reads nor changes the user's own.
#include <cstdio>
#include <cstdlib>
#include <string>

namespace benchhome {

// HOME and the XDG folders below a new folder in /tmp whose name starts
// with the prefix; left as they are when it cannot be made.
inline void UseScratchHome(const char* prefix)
{
    char folder[256];
    if (std::snprintf(folder, sizeof folder, "/tmp/%s-XXXXXX", prefix) >= int(sizeof folder) || !mkdtemp(folder))
        return;
    const std::string home = folder;
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
}

} // namespace benchhome

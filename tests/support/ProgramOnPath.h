#pragma once
#include <cstdlib>
#include <string>
#include <unistd.h>

// Whether an executable of that name lies in a folder of $PATH: a test that
// needs an outside program fails with a clear message without it (the
// packages come from scripts/setup).
inline bool OnPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    const std::string dirs = path ? path : "";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        const std::string dir = dirs.substr(start, end - start);
        if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

/*
 * Asks the system where the program and its resources lie and how many processors are online.
 */
#include "platform/PlatformSystem.h"
#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

std::string ProgramFolder() {
    char path[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
    // readlink writes no terminating zero, so the string below takes its length from n.
    if (n <= 0)
        return ".";
    std::string exe(path, size_t(n));
    size_t slash = exe.find_last_of('/');
    return slash == std::string::npos || slash == 0 ? std::string("/") : exe.substr(0, slash);
}

std::string ApplicationFolder() {
    const std::string program = ProgramFolder();
    char installed[PATH_MAX];
    struct stat info{};
    // realpath fails when the folder is missing and resolves the "..": /opt/bin leads to
    // /opt/share/pictova.
    if (realpath((program + "/../share/pictova").c_str(), installed) &&
        stat((std::string(installed) + "/Resources").c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return installed;
    return program;
}

int ProcessorCount() {
    long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n < 1 ? 1 : int(n);
}

} // namespace platform

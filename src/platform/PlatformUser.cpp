#include "platform/PlatformUser.h"
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace platform {

// getlogin needs a terminal; the password entry of the user serves without one.
std::string LoginName() {
    char name[256];
    if (getlogin_r(name, sizeof name) == 0)
        return name;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        return found->pw_name;
    return {};
}

} // namespace platform

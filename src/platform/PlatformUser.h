#pragma once
#include <string>

namespace platform {

// The login name of the user running the program (UTF-8); empty when unknown.
std::string LoginName();

} // namespace platform

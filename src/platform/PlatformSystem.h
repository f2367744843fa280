#pragma once
#include <string>

namespace platform {

// The folder that holds the running program, without a trailing "/".
std::string ProgramFolder();
// Number of processors online, at least 1.
int ProcessorCount();

} // namespace platform

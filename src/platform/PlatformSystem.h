#pragma once
#include <string>

namespace platform {

// The folder that holds the running program, without a trailing "/".
std::string ProgramFolder();
// The folder that holds the program's Resources/, without a trailing "/":
// share/pictova beside the bin/ of an installed program, else the
// program's own folder (as the build lays it out).
std::string ApplicationFolder();
// Number of processors online, at least 1.
int ProcessorCount();

} // namespace platform

#pragma once
#include <string>
#include <vector>

namespace platform {

// Loads the desktop's font configuration once; false when it cannot be read.
bool InitialiseFonts();

// Replaces the list with the family names of the installed fonts (UTF-8),
// sorted and each once.
// False when the desktop's font set cannot be read.
bool ListFontFamilies(std::vector<std::string>& families);

} // namespace platform

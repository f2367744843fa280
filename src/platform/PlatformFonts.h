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

// The installed family the desktop's font configuration gives for a name
// (its aliases followed): the name itself when it is installed. False, with
// the family untouched, when nothing matches or the configuration cannot be read.
bool ResolveFontFamily(const std::string& name, std::string& family);

} // namespace platform

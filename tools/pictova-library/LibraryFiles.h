#pragma once
// What the parts of pictova-library share: where the library is written and
// how a file of it is written.
#include <cstdint>
#include <string>

#include "base/gCString.h"

class gCMemFile;

namespace library {

// The bytes as the file at the path under the library folder (its folders
// made as needed): false when it cannot be written.
bool WriteLibraryFile(const std::string& library, const std::string& relative, gCMemFile& bytes);

// The UTF-8 text as a string of the program.
gCString Text(const char* utf8);

// A colour's red, green and blue as 0..1.
void ToRGB(uint32_t rgb, float out[3]);

// Each part writes its folder of the library: 0, else an error it has told.
int WriteStickerSheets(const std::string& library);
int WriteGradients(const std::string& library);
int WriteSwatchSets(const std::string& library);
int WriteColourPickers(const std::string& library);
int WriteStarterToolbox(const std::string& library);

} // namespace library

#pragma once
// The custom colour pickers the library ships, which the starter toolbox
// holds too.
#include <vector>

namespace library {

constexpr const char* kColourPickerCategory = "Colour Fields";

struct SColourPicker {
    const char* name;
    int nField;
};

const std::vector<SColourPicker>& ColourPickers();

} // namespace library

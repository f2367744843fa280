#pragma once
#include "base/gCString.h"
#include <cstddef>
#include <cstdint>
#include <vector>

// What one filter property list says of its filter, read from the bytes a
// plug-in file offers. Every property header and length is checked against
// the bytes that are there: a list that claims more is cut off where its
// bytes end.
struct SPiPLEntry {
    uint32_t nModes = 0;  // bit i: image mode i
    int32_t nVersion = 0;
    // Input handling, output handling, flags and a reserved byte for each
    // of the filter cases 1 to 7.
    uint8_t aCases[28] = {1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0};
    gCString sCategory; // with "<" and ">" shown as "[" and "]"
    gCString sName;
    gCString sEntry;    // the function to call
};

namespace pipl {

// Lists longer than this are no property list.
constexpr size_t kMaxBytes = 1u << 20;

// 0 with the entry filled; 22 when the list is no filter module for gray or
// colour images of a non-zero version; 2 when it has no category, name or
// entry point.
int ReadEntry(const uint8_t* bytes, size_t size, SPiPLEntry& entry);

// The keys of the list of incompatible filters, "CATEGORY|NAME" in upper
// case, from a file's bytes: UTF-16 after a byte-order mark, else 8-bit
// text. Lines of "MACOSX|category|name"; "//" starts a comment.
std::vector<gCString> ReadIncompatibleKeys(const uint8_t* bytes, size_t size);

// The key of a category and filter name, as the list's keys are formed.
gCString IncompatibleKey(const gCString& category, const gCString& name);

} // namespace pipl

#pragma once
#include "base/gCString.h"
#include <cstdint>

class CImage;

// An item of a resource collection offered to the toolbox, which lives
// above the collections: UI data kDataAddToToolbox with the record's
// address. Type 0 is a tool preset (of the tool command, with its icon or
// null), type 3 a stencil of the active painting (by its unique id), type 6
// a custom colour picker.
struct SToolboxItemRequest {
    static constexpr int kDataAddToToolbox = int(0xFE000007);
    static constexpr int32_t kTypeStencil = 3;
    int32_t nType = 0;
    uint32_t nToolCommand = 0;
    gCString sCategory;
    gCString sItem;
    const CImage* pIcon = nullptr;
    uint32_t nSourceUID = 0;
    int32_t nResult = 2; // what the toolbox answered; 2 while no toolbox took it
};

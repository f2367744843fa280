#pragma once
#include "base/gCString.h"
#include <cstdint>

class CBackboneTool;
class CStylusState;

// The records that some backbone ids fill in; the caller fills the first
// fields and passes the record's address and size.

// 0xFF0010D3: the recent file at an index (empty past the end).
struct SRecentFileAt {
    int32_t nIndex = 0;
    gCString sText;
};

// 0xFF0011B5: the first state of a pen, unchanged when the pen has none.
struct SStylusStateFind {
    uint64_t nStylusID = 0;
    CStylusState* pState = nullptr;
};

// 0xFF001117: the stored tool of a type, made when the create flag is set.
struct SToolRequest {
    int32_t nType = 0;
    int32_t fCreate = 0;
    CBackboneTool* pTool = nullptr;
};

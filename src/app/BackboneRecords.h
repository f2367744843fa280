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

// The filter menu's records, answered by the filter plug-in manager.
// 0xFF0010E7: the category at an index, its name and number of filters.
struct SFilterCategoryAt {
    int32_t nCategory = 0;
    gCString sName;
    int32_t nCount = 0;
};
// 0xFF0010E8: filter nEntry of category nCategory, its name, command id and hidden flag.
struct SFilterAt {
    int32_t nCategory = 0;
    int32_t nEntry = 0;
    gCString sName;
    int32_t nID = 0;
    int32_t fHidden = 0;
};

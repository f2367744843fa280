#pragma once
#include "base/gCGeometry.h"
#include "base/gCString.h"
#include <cstdint>

class CFrisketWidget;
class gCStream;

// What a stencil is made from: the image to read (null: the user is asked
// for a file), its mode, where it goes ((-1, -1) at random over the view,
// (-2, -2) under the pointer, else a point in window pixels) and its name;
// the command fills in the stencil it made.
struct CFrisketConstructionInfo {
    gCStream* m_pSource = nullptr;
    int32_t m_nMode = 0;
    gCPoint m_ptWhere{-1, -1};
    CFrisketWidget* m_pResult = nullptr;
    gCString m_csName;
};

#pragma once
#include "base/gCString.h"
#include <cstdint>

class CCanvasInfo;

// The description of a new painting: its size in pixels, a tracing image to
// open with it, its resolution and display unit, and its canvas settings
// (null: the defaults).
struct CProjectInfo {
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    gCString m_sTracingPath;
    float m_rResolution = 72.0f;
    int32_t m_nUnit = 0;
    CCanvasInfo* m_pCanvasInfo = nullptr;
};

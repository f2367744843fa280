#pragma once
#include "base/gCFRef.h"
#include "base/gCString.h"
#include <cstdint>

class CCanvasInfo;

// The description of one painting, handed by pointer to everything that
// creates, opens, saves or names a painting: its size in pixels, its name
// and file (empty before the first save and for an imported PSD file), the
// unsaved-changes flag, a tracing image to open with a new painting, its
// canvas settings (not owned; null for the defaults), its resolution and
// the units its size was entered in.
struct CProjectInfo {
    CProjectInfo() { m_sName = u"%%%"; }
    CProjectInfo(const CProjectInfo&) = default;
    CProjectInfo& operator=(const CProjectInfo&) = default;
    virtual ~CProjectInfo() = default;

    int32_t m_nWidth = 800;
    int32_t m_nHeight = 600;
    gCString m_sName;
    gCFRef m_FileRef;
    int32_t m_fModified = 0;
    gCString m_sTracingPath;
    CCanvasInfo* m_pCanvasInfo = nullptr;
    float m_rResolution = 72.0f;
    int32_t m_nUnit = 0;
    int32_t m_nLastValue = 0;
};

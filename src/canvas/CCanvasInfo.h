#pragma once
#include <cstdint>

#include "base/CPixel.h"
#include "base/gCString.h"

class CColouredPaperInfo;
class CImage8;

// The settings of a canvas's surface as they travel between the canvas,
// its base paper, presets and new paintings. The record owns only its
// preset path; the texture and the coloured paper belong to whoever set
// them, and copies share them.
class CCanvasInfo {
public:
    CCanvasInfo() = default;
    CCanvasInfo(const CCanvasInfo& other) { *this = other; }
    CCanvasInfo& operator=(const CCanvasInfo& other);

    // The preset file's name without its folders; empty without a path.
    gCString PresetName() const;

    CPixel m_pxPaperColour{0xFFFFFFFF};
    int32_t m_nPaperOpacity = 255;
    float m_rGrainScale = 0.5f;
    float m_rGrainDepth = 0.5f;
    float m_rShine = 0.3f;
    float m_rReflect = 0.0f;
    int32_t m_fLighting = 1;
    float m_rLightParameter = 1.0f / 3.0f;
    float m_rLightAngle = 0.875f;
    gCString m_sPresetPath;
    CImage8* m_pPaperTexture = nullptr;
    CColouredPaperInfo* m_pColouredPaper = nullptr;
};

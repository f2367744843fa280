#pragma once
#include <cstdint>

#include <memory>

#include "base/gCGeometry.h"
#include "raster/CDistortion.h"

// The parameters of one transform of a layer's cells: rotation, scale,
// offset and mirroring, or a bilinear or perspective quad with the source
// rectangle it shows (and an optional second perspective mapping). The
// transform overlay, the scripts and live collaboration fill it in.
struct CDynamicTransformInfo {
    enum ETransformMode : int32_t { eNormal = 0, eBilinear = 1, ePerspective = 2 };

    float m_rRotation = 0;  // in turns; radians = turns * 6.2831855
    float m_rScaleX = 1;
    float m_rScaleY = 1;
    float m_rOffsetX = 0;   // in cells
    float m_rOffsetY = 0;
    int32_t m_fMirrorH = 0;
    int32_t m_fMirrorV = 0;
    int32_t m_eMode = eNormal;  // any other value behaves as eNormal
    gCRPoint m_aQuad[4];        // destination corners, clockwise from the top left
    gCRRect m_rcSource;         // the part of the source the quad shows
    gCRPoint m_aQuad2[4];       // the second perspective mapping,
    gCRRect m_rcSource2;        // used only when its rectangle is not empty

    // Whether the transform can be applied: every value finite and both
    // scales non-zero. Records come from scripts and peers, so nothing else
    // may be assumed of them.
    bool IsUsable() const;
    // The mapping between the source rectangle (swapped where mirrored)
    // and the quad of a bilinear or perspective transform; null for any
    // other mode.
    std::unique_ptr<CDistortion::CDistortionBase> CornerMapping() const;
};

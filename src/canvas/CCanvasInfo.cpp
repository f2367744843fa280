/*
 * Copies a canvas's surface settings and names their preset; the header's copy constructor goes
 * through this assignment, which lists the fields by hand, so a field added to the class must be
 * added here or copies lose it.
 */
#include "canvas/CCanvasInfo.h"

#include "base/gCFRef.h"

CCanvasInfo& CCanvasInfo::operator=(const CCanvasInfo& other)
{
    if (this == &other)
        return *this;
    m_pxPaperColour = other.m_pxPaperColour;
    m_nPaperOpacity = other.m_nPaperOpacity;
    m_rGrainScale = other.m_rGrainScale;
    m_rGrainDepth = other.m_rGrainDepth;
    m_rShine = other.m_rShine;
    m_rReflect = other.m_rReflect;
    m_fLighting = other.m_fLighting;
    m_rLightParameter = other.m_rLightParameter;
    m_rLightAngle = other.m_rLightAngle;
    m_sPresetPath = other.m_sPresetPath;
    m_pPaperTexture = other.m_pPaperTexture;
    m_pColouredPaper = other.m_pColouredPaper;
    return *this;
}

gCString CCanvasInfo::PresetName() const
{
    if (m_sPresetPath.IsEmpty())
        return gCString();
    return gCFRef(m_sPresetPath).FileName();
}

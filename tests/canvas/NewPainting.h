#pragma once
#include "canvas/CCanvas.h"
#include "app/CProjectInfo.h"

class CCanvasInfo;

// A new painting of that size (with those canvas settings, or the
// defaults), with its first paint layer active.
inline int NewPainting(CCanvas& canvas, int32_t width, int32_t height, CCanvasInfo* info = nullptr)
{
    CProjectInfo project;
    project.m_nWidth = width;
    project.m_nHeight = height;
    project.m_pCanvasInfo = info;
    return canvas.CreateProject(&project);
}

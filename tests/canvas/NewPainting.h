#pragma once
#include "canvas/CCanvas.h"
#include "canvas/CProjectInfo.h"

// A new painting of that size, with its first paint layer active.
inline int NewPainting(CCanvas& canvas, int32_t width, int32_t height)
{
    CProjectInfo project;
    project.m_nWidth = width;
    project.m_nHeight = height;
    return canvas.CreateProject(&project);
}

#include "text/TextEditing.h"

#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "widgets/WidgetRects.h"

int InvertArea(CImage* image, const gCRect& area)
{
    if (IsEmptyArea(area))
        return kErrNone;
    CImNav nav(image, &area);
    if (!nav.m_fLocked)
        return kErrOutOfMemory;
    for (int32_t y = 0; y < nav.m_nHeight; ++y)
        for (int32_t x = 0; x < nav.m_nWidth; ++x)
            nav.Row(y)[x].m_nValue ^= 0xFFFFFF;
    return kErrNone;
}

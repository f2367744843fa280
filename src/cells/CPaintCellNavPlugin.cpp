// The cells' colours into a filter plug-in's planes, scaled to its active area.
#include "cells/CPaintCellNav.h"
#include "cells/PluginScaledCopy.h"

int CPaintCellNav::CopyLocalToPluginChannelData(CPluginFilterTargetImageData* pData)
{
    if (!pData || !pData->m_pBuffer)
        return kErrBadParam;
    return plugin_scaled::CopyScaled(*pData, m_nWidth, m_nHeight,
                                     [this](int32_t x, int32_t y) { return ColourAt(x, y); });
}

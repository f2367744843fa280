/*
 * Ends the warp edit once when an open pane closes or is destroyed, confirming or cancelling.
 */
#include "tools/CWarpToolPanel.h"

#include "base/ErrorCodes.h"
#include "tools/CWarpTool.h"

CWarpToolPanel::~CWarpToolPanel()
{
    (void)Close(0);
}

int CWarpToolPanel::Close(int32_t nResult)
{
    if (!m_fOpen)
        return kErrNone;
    m_fOpen = 0;
    return m_Tool.ProcessOK(nResult == kConfirm ? 1 : 0);
}

/*
 * Defines the watchdog timer and flag that stroke tools share.
 */
#include "canvas/CStrokeTool.h"

CTimer CStrokeTool::m_timWatchdog;
int32_t CStrokeTool::m_fUseWatchdog = 0;

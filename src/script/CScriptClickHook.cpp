/*
 * Passes canvas presses to the waiting script; without one, the answer is false.
 */
#include "script/CScriptClickHook.h"
#include "script/CScriptManager.h"

bool CScriptClickHook::CanvasPressed(CCanvas&, const CTabletPoint& point)
{
    CScriptManager* waiting = CScriptManager::ClickWaiter();
    return waiting && waiting->TakeCanvasClick(point);
}

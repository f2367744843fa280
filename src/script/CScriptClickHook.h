#pragma once
#include "canvas/CCanvasPressHook.h"

// A click on the canvas goes to the script waiting for one, not to the tools.
class CScriptClickHook : public CCanvasPressHook {
public:
    bool CanvasPressed(CCanvas& canvas, const CTabletPoint& point) override;
};

// The deselect and invert buttons of the tool's pane: the mask's own
// operations, each one undo step.
#include "tools/CSelectionTool.h"
#include "tools/CSelectionUtils.h"

int CSelectionTool::DeselectAll(CCanvas* pCanvas)
{
    return CSelectionUtils::DeselectAll(pCanvas);
}

int CSelectionTool::InvertSelection(CCanvas* pCanvas)
{
    return CSelectionUtils::InvertSelection(pCanvas);
}

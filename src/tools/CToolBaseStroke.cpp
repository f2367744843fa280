// Stroke input from tool down to tool up: bodies to come.
#include "tools/CToolBase.h"

int CToolBase::ToolDown(CCanvas*, CLayerNavs*, CTabletPoint&) { return kErrNone; }
int CToolBase::ToolMove(CCanvas*, CLayerNavs*, CTabletPoint&, int) { return kErrNone; }
int CToolBase::ToolUp(CCanvas*, CLayerNavs*, CTabletPoint&) { return kErrNone; }
int CToolBase::MouseMove(CCanvas*, CTabletPoint&) { return kErrNone; }
int CToolBase::ToolUpCompleteStroke(CCanvas*, CLayerNavs*, CTabletPoint&) { return kErrNone; }
int CToolBase::ToolUpStrokeCompleted(CCanvas* c, CLayerNavs* n) { return ToolUpStrokeCompleted(c, n, 0); }
int CToolBase::ToolUpStrokeCompleted(CCanvas*, CLayerNavs*, int) { return kErrNone; }
int CToolBase::ToolMoveScripted(CCanvas*, CLayerNavs*, CTabletPoint&, int) { return kErrNone; }

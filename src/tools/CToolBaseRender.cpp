// Segment rendering on worker threads: bodies to come.
#include "tools/CToolBase.h"

void CToolBase::CreateGaussLut() {}

int CToolBase::RenderSegment(CLayerNavs*, gCRect&) { return kErrNone; }

void CToolBase::CalcPaperExtents(CLayerNavs*, const gCRect&, float, int32_t, int32_t, int32_t) {}

void CToolBase::PaperExtentsThreadEntry(CToolBase*, SPaperExtentsThreadData*) {}

int CToolBase::TraverseSegment(CLayerNavs*, uint32_t, const gCRPoint&) { return kErrNone; }

int CToolBase::TraverseSegmentChunk(CLayerNavs*, uint32_t, const gCRPoint&, int32_t, int32_t) { return kErrNone; }

void CToolBase::TraverseSegmentChunkThreadEntry(CToolBase*, SRenderSegThreadData*) {}

void CToolBase::AATest(int&, int, float, const gCRPoint&, float, CAACalcVar&, float&, float&, float&, float&) {}

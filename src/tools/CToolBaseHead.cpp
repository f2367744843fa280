// The tool head: bodies to come.
#include "tools/CToolBase.h"

void CToolBase::CHeadCell::Blerp(const CHeadCell&, const CHeadCell&, const CHeadCell&, const CHeadCell&, int, int) {}

void CToolBase::LoadToolHead() {}

void CToolBase::PrepareToolHead(CLayerNavs*) {}

void CToolBase::BlurToolHead() {}

void CToolBase::MixFromSurface(CLayerNavs*) {}

void CToolBase::GetToolHeadCell(CPaintCell&, float&, float, float, float) const {}

void CToolBase::GetToolHeadCell(CPaintCell&, float, float, float) const {}

void CToolBase::GetToolHeadCell(float&, float&, float, float) const {}

float CToolBase::GetToolHeadArrayVal(const float*, float, float) const { return 0; }

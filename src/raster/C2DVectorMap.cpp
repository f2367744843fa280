#include "raster/C2DVectorMap.h"

#include "base/ErrorCodes.h"
#include "base/gRound.h"

C2DVectorMap::C2DVectorMap() : CImageBase(8 * sizeof(Pixel), 0)
{
}

C2DVectorMap::C2DVectorMap(int32_t nWidth, int32_t nHeight) : C2DVectorMap()
{
    Create(nWidth, nHeight);
}

int C2DVectorMap::GetFromRes(int, gCFile*, gCResourceIndex*, float)
{
    return kErrNotImplemented;
}

int C2DVectorMap::GetFromRes(const gCString&, gCFile*, gCResourceIndex*, float)
{
    return kErrNotImplemented;
}

namespace {

// One axis of a sample: the cell's first index, its neighbour and the
// fraction between them. Outside the interpolable range both indices are the
// clamped edge and the fraction 0, so the edge value is taken as it is.
struct SAxis {
    int32_t m_n0 = 0;
    int32_t m_n1 = 0;
    float m_rF = 0;
};

SAxis Axis(float v, int32_t nSize)
{
    const int32_t i = TruncToInt(v);
    if (i < 0)
        return {0, 0, 0};
    if (i >= nSize - 1)
        return {nSize - 1, nSize - 1, 0};
    return {i, i + 1, v - float(i)};
}

float Blend(float p00, float p10, float p01, float p11, float fx, float fy)
{
    return ((p11 - p01 - p10 + p00) * fx + p01 - p00) * fy + ((p10 - p00) * fx + p00);
}

} // namespace

gCRPoint C2DVectorMapNav::SubSample(float x, float y) const
{
    if (!m_pData || m_nWidth <= 0 || m_nHeight <= 0)
        return {};
    const SAxis ax = Axis(x, m_nWidth), ay = Axis(y, m_nHeight);
    const gCRPoint& p00 = Row(ay.m_n0)[ax.m_n0];
    const gCRPoint& p10 = Row(ay.m_n0)[ax.m_n1];
    const gCRPoint& p01 = Row(ay.m_n1)[ax.m_n0];
    const gCRPoint& p11 = Row(ay.m_n1)[ax.m_n1];
    return {Blend(p00.x, p10.x, p01.x, p11.x, ax.m_rF, ay.m_rF),
            Blend(p00.y, p10.y, p01.y, p11.y, ax.m_rF, ay.m_rF)};
}

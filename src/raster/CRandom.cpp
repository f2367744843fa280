#include "raster/CRandom.h"
#include "base/ErrorCodes.h"

#include <cstdlib>
#include <ctime>

float CRandom::GetReal()
{
    Step();
    uint32_t n = w0 ^ w1;
    uint32_t r = (n ^ (n << 16)) & 0x0FFFFFFF;
    // The top few values of r round up to 1.0 in single precision; keep
    // the result below 1 so that it can index a table of n entries as r * n.
    float v = float(r) * (1.0f / 268435456.0f);
    return v < 1.0f ? v : 0.99999994f;
}

void CRandom::Randomize()
{
    uint32_t n = uint32_t(uint64_t(std::time(nullptr)) + uint64_t(std::rand()));
    uint32_t a = 18000u * (n & 0xFFFF) + (n >> 16) + 0x9E3779B9u;
    w0 = (a & 0xFFFF) ^ 0x43FD;
    w1 = ((18000u * (a & 0xFFFF) + (a >> 16) + 0x79B9) & 0xFFFF) ^ 0x76C5;
}

void CRandom::CRandomPlace::SetSize(uint32_t nWidth, uint32_t nHeight)
{
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    m_nBits = 0;
    while (m_nBits < 32 && (nWidth >> m_nBits) != 0)
        m_nBits++;
    m_nMask = uint32_t((uint64_t(1) << m_nBits) - 1);
    m_nState = 1;
}

int CRandom::CRandomPlace::GetPlace(gCPoint& place)
{
    // A zero register would never move: count it as a fresh cycle.
    uint32_t nState = m_nState != 0 ? m_nState : 1;
    uint32_t x;
    uint32_t y;
    do {
        nState = (nState >> 1) ^ ((nState & 1) ? 0x1D9D2Au : 0u);
        y = m_nBits < 32 ? nState >> m_nBits : 0;
        x = nState & m_nMask;
    } while (!(y < m_nHeight && x < m_nWidth) && nState != 1);
    m_nState = nState;
    place.x = int32_t(x);
    place.y = int32_t(y);
    return nState == 1 ? kErrCompleted : kErrNone;
}

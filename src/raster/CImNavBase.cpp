#include "raster/CImNavBase.h"

#include <algorithm>
#include <cmath>

namespace {

// Float to int rounding half away from zero.
uint32_t Nearest(float v)
{
    return uint32_t(int32_t(v >= 0 ? v + 0.5f : v - 0.5f));
}

// The image's rectangle for drawing rectangle r: offset by the origin and
// clipped; a rectangle turned inside out by the clip becomes empty.
gCRect ClipToImage(const CImageBase& image, const gCRect& r)
{
    const gCPoint o = image.Origin();
    gCRect rc;
    rc.left = int32_t(std::max<int64_t>(0, int64_t(r.left) + o.x));
    rc.top = int32_t(std::max<int64_t>(0, int64_t(r.top) + o.y));
    rc.right = int32_t(std::min<int64_t>(image.Width(), int64_t(r.right) + o.x));
    rc.bottom = int32_t(std::min<int64_t>(image.Height(), int64_t(r.bottom) + o.y));
    if (rc.left > rc.right || rc.top > rc.bottom)
        rc = gCRect{};
    return rc;
}

} // namespace

CImNavBase::CImNavBase(CImageBase* pImage, const gCRect* pRect)
{
    if (!pImage || !pImage->IsValid())
        return;
    if (pRect) {
        m_rcLock = ClipToImage(*pImage, *pRect);
        m_pLockRect = &m_rcLock;
    } else {
        m_rcLock = gCRect{0, 0, pImage->Width(), pImage->Height()};
    }
    void* p = nullptr;
    if (pImage->Lock(p, m_pLockRect) != 0 || !p) {
        m_pLockRect = nullptr;
        return;
    }
    m_pData = p;
    m_nWidth = m_rcLock.right - m_rcLock.left;
    m_nHeight = m_rcLock.bottom - m_rcLock.top;
    m_nRowPixels = pImage->RowPixels();
    m_nRowBytes = pImage->RowBytes();
    m_nBytesPerPixel = pImage->BytesPerPixel();
    m_pImage = pImage;
    m_fLocked = 1;
}

CImNavBase::~CImNavBase()
{
    Unlock();
}

int CImNavBase::Unlock()
{
    if (m_fLocked && m_pImage)
        m_pImage->Unlock(m_pLockRect);
    m_pImage = nullptr;
    m_fLocked = 0;
    m_pData = nullptr;
    m_pLockRect = nullptr;
    return kErrNone;
}

bool CImNavBase::CellAt(int32_t x, int32_t y, CCell& cell)
{
    cell = CCell{x >> 16, y >> 16, uint32_t(x >> 8) & 0xFF, uint32_t(y >> 8) & 0xFF};
    return true;
}

bool CImNavBase::CellAt(float x, float y, CCell& cell)
{
    // Well inside the int range, so that the neighbour after the floor fits too.
    constexpr float kFar = 1073741824.0f;
    if (!(std::fabs(x) < kFar && std::fabs(y) < kFar))
        return false;
    const float rFloorX = std::floor(x);
    const float rFloorY = std::floor(y);
    cell = CCell{int32_t(rFloorX), int32_t(rFloorY), Nearest((x - rFloorX) * 255.0f),
                 Nearest((y - rFloorY) * 255.0f)};
    return true;
}

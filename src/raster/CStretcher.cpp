#include "raster/CStretcher.h"

#include <cstring>

#include "raster/CStretcherKernels.h"

namespace StretcherKernels {

RowProc ConvertProc(int32_t nDestBytes, int32_t nSourceBytes)
{
    switch (nDestBytes * 16 + nSourceBytes) {
    case 0x12: return ConvertRow<uint8_t, uint16_t, Narrow16To8>;
    case 0x14: return ConvertRow<uint8_t, uint32_t, Grey32To8>;
    case 0x18: return ConvertRow<uint8_t, uint64_t, Grey64To8>;
    case 0x21: return ConvertRow<uint16_t, uint8_t, Widen8To16>;
    case 0x24: return ConvertRow<uint16_t, uint32_t, Grey32To16>;
    case 0x28: return ConvertRow<uint16_t, uint64_t, Grey64To16>;
    case 0x41: return ConvertRow<uint32_t, uint8_t, Grey8To32>;
    case 0x42: return ConvertRow<uint32_t, uint16_t, Grey16To32>;
    case 0x48: return ConvertRow<uint32_t, uint64_t, Narrow64To32>;
    case 0x81: return ConvertRow<uint64_t, uint8_t, Grey8To64>;
    case 0x82: return ConvertRow<uint64_t, uint16_t, Grey16To64>;
    case 0x84: return ConvertRow<uint64_t, uint32_t, Widen32To64>;
    default: return nullptr;
    }
}

void ConvertRows(CImNavBase* pDest, const CImNavBase* pSource, RowProc pProc)
{
    for (int32_t y = 0; y < pDest->m_nHeight; ++y)
        pProc(pDest->RowAddress(y), pSource->RowAddress(y), pDest->m_nWidth);
}

} // namespace StretcherKernels

using namespace StretcherKernels;

namespace {

// Equal depths within one image, destination not above the source: rows in
// the same place move overlap-safely in order; a lower destination is
// copied from the last row up, so that no source row is overwritten unread.
void MoveWithinImage(CImNavBase* pDest, const CImNavBase* pSource)
{
    const size_t nBytes = size_t(pDest->m_nWidth) * size_t(pDest->m_nBytesPerPixel);
    const bool fUpward = pDest->m_rcLock.top > pSource->m_rcLock.top;
    for (int32_t i = 0; i < pDest->m_nHeight; ++i) {
        const int32_t y = fUpward ? pDest->m_nHeight - 1 - i : i;
        std::memmove(pDest->RowAddress(y), pSource->RowAddress(y), nBytes);
    }
}

// The fixed-depth conversions: the checks of every blit, then one pair.
int ConvertBlit(CImNavBase* pDest, CImNavBase* pSource)
{
    const int nResult = CommonChecks(pDest, pSource);
    if (nResult != kGoOn)
        return nResult;
    if (!SameSize(pDest, pSource))
        return kErrBadParam;
    ConvertRows(pDest, pSource, ConvertProc(pDest->m_nBytesPerPixel, pSource->m_nBytesPerPixel));
    return kErrNone;
}

} // namespace

int CStretcher::Blit(CImNavBase* pDest, CImNavBase* pSource)
{
    const int nResult = CommonChecks(pDest, pSource);
    if (nResult != kGoOn)
        return nResult;
    const bool fSameDepth = pDest->m_nBytesPerPixel == pSource->m_nBytesPerPixel;
    if (fSameDepth && (pDest->m_pImage != pSource->m_pImage || pDest->m_rcLock.top < pSource->m_rcLock.top))
        return FastBlit(pDest, pSource);
    if (!SameSize(pDest, pSource))
        return kErrBadParam;
    if (fSameDepth) {
        MoveWithinImage(pDest, pSource);
        return kErrNone;
    }
    if (const RowProc pProc = ConvertProc(pDest->m_nBytesPerPixel, pSource->m_nBytesPerPixel))
        ConvertRows(pDest, pSource, pProc);
    return kErrNone;
}

int CStretcher::FastBlit(CImNavBase* pDest, CImNavBase* pSource)
{
    if (!pDest || !pSource || !pDest->m_fLocked || !pSource->m_fLocked)
        return kErrBadParam;
    // Compressed images are written through their run-length form only.
    if (pDest->m_pImage->IsCompressed())
        return kErrBadParam;
    // A row of one depth copied into a row of another would overrun it.
    if (pDest->m_nBytesPerPixel != pSource->m_nBytesPerPixel)
        return kErrBadParam;
    if (pDest->m_nWidth == 0 || pDest->m_nHeight == 0)
        return kErrNone;
    if (!SameSize(pDest, pSource))
        return kErrBadParam;
    const size_t nBytes = size_t(pDest->m_nWidth) * size_t(pSource->m_nBytesPerPixel);
    for (int32_t y = 0; y < pDest->m_nHeight; ++y)
        std::memmove(pDest->RowAddress(y), pSource->RowAddress(y), nBytes);
    return kErrNone;
}

int CStretcher::Blit(CImNav* pDest, CImNav8* pSource)
{
    return ConvertBlit(pDest, pSource);
}

int CStretcher::Blit(CImNav8* pDest, CImNav* pSource)
{
    return ConvertBlit(pDest, pSource);
}

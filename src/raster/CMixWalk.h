#pragma once
#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>

#include "base/ErrorCodes.h"

// The walk that the mix operations share: destination = fn (top, bottom) for
// every pixel of the area common to the destination and each source, rows
// from the top, pixels from the left, each pixel read before its result is
// stored (so the destination may be a source). A source is a navigator or a
// constant value.

// A navigator read as elements of type T (its own pixel type, or the mono
// reading of a 32-bit navigator).
template <class T, class TNav>
struct TNavSource {
    TNav* m_pNav;
    bool Valid() const { return m_pNav && m_pNav->m_fLocked; }
    int32_t Width() const { return m_pNav->m_nWidth; }
    int32_t Height() const { return m_pNav->m_nHeight; }
    const T* Row(int32_t y) const { return reinterpret_cast<const T*>(m_pNav->RowAddress(y)); }
    T At(const T* pRow, int32_t x) const { return pRow[x]; }
};

// A constant value everywhere.
template <class T>
struct TValueSource {
    T m_value;
    bool Valid() const { return true; }
    int32_t Width() const { return INT32_MAX; }
    int32_t Height() const { return INT32_MAX; }
    const T* Row(int32_t) const { return nullptr; }
    T At(const T*, int32_t) const { return m_value; }
};

template <class T, class TNav, class STop, class SBottom, class F>
int MixWalk(TNav* pDest, const STop& top, const SBottom& bottom, F fn)
{
    const TNavSource<T, TNav> dest{pDest};
    if (!dest.Valid() || !top.Valid() || !bottom.Valid())
        return kErrBadParam;
    const int32_t nWidth = std::min({dest.Width(), top.Width(), bottom.Width()});
    const int32_t nHeight = std::min({dest.Height(), top.Height(), bottom.Height()});
    for (int32_t y = 0; y < nHeight; ++y) {
        T* pOut = reinterpret_cast<T*>(pDest->RowAddress(y));
        const auto* pTop = top.Row(y);
        const auto* pBottom = bottom.Row(y);
        for (int32_t x = 0; x < nWidth; ++x)
            pOut[x] = fn(top.At(pTop, x), bottom.At(pBottom, x));
    }
    return kErrNone;
}

// A piece of a source row for the row walk: the navigator's pixels from x,
// or for a constant a run of its value.
template <class T, class S, size_t N>
const T* RowPiece(const S& source, const T* pRow, int32_t x, std::array<T, N>& aValue)
{
    if (pRow)
        return pRow + x;
    aValue.fill(source.At(nullptr, 0));
    return aValue.data();
}

// Whether n elements at p and at q overlap without being the same elements.
template <class T>
bool PartlyOverlap(const T* p, const T* q, int32_t n)
{
    return p != q && p < q + n && q < p + n;
}

// MixWalk with the mode chosen once: fnRow (dest, top, bottom, n) mixes runs
// of up to kPiece pixels of a row. A destination run that partly overlaps a
// source run goes pixel by pixel through fnPixel instead, so that every
// pixel is still read before a result is stored over it.
template <class T, class TNav, class STop, class SBottom, class FRow, class FPixel>
int MixRowWalk(TNav* pDest, const STop& top, const SBottom& bottom, FRow fnRow, FPixel fnPixel)
{
    constexpr int32_t kPiece = 256;
    const TNavSource<T, TNav> dest{pDest};
    if (!dest.Valid() || !top.Valid() || !bottom.Valid())
        return kErrBadParam;
    const int32_t nWidth = std::min({dest.Width(), top.Width(), bottom.Width()});
    const int32_t nHeight = std::min({dest.Height(), top.Height(), bottom.Height()});
    std::array<T, kPiece> aTopValue, aBottomValue;
    for (int32_t y = 0; y < nHeight; ++y) {
        T* pOut = reinterpret_cast<T*>(pDest->RowAddress(y));
        for (int32_t x = 0; x < nWidth; x += kPiece) {
            const int32_t n = std::min(kPiece, nWidth - x);
            const T* pTop = RowPiece(top, top.Row(y), x, aTopValue);
            const T* pBottom = RowPiece(bottom, bottom.Row(y), x, aBottomValue);
            if (!PartlyOverlap(pOut + x, pTop, n) && !PartlyOverlap(pOut + x, pBottom, n)) {
                fnRow(pOut + x, pTop, pBottom, n);
                continue;
            }
            for (int32_t i = 0; i < n; ++i)
                pOut[x + i] = fnPixel(pTop[i], pBottom[i]);
        }
    }
    return kErrNone;
}

// The image form: 6 for a missing or empty image, 5 when one of the
// whole-image navigators cannot lock, else the navigator form's result.
template <class TNav, class TImage, class F>
int MixImages(TImage* pDest, TImage* pTop, TImage* pBottom, F fnNavForm)
{
    for (TImage* p : {pDest, pTop, pBottom})
        if (!p || !p->IsValid())
            return kErrBadParam;
    TNav navDest(pDest);
    TNav navTop(pTop);
    TNav navBottom(pBottom);
    if (!navDest.m_fLocked || !navTop.m_fLocked || !navBottom.m_fLocked)
        return kErrOutOfMemory;
    return fnNavForm(&navDest, &navTop, &navBottom);
}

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

// A source's run of its constant value for the row walk (a navigator source
// has rows of its own and leaves it unfilled).
template <class T, class S, size_t N>
void FillValue(const S& source, std::array<T, N>& aValue)
{
    if (!source.Row(0))
        aValue.fill(source.At(nullptr, 0));
}

// Whether n elements at p and at q overlap without being the same elements
// (compared as addresses: the two may lie in different images).
template <class T>
bool PartlyOverlap(const T* p, const T* q, int32_t n)
{
    const uintptr_t a = reinterpret_cast<uintptr_t>(p), b = reinterpret_cast<uintptr_t>(q);
    const uintptr_t nBytes = uintptr_t(n) * sizeof(T);
    return a != b && a < b + nBytes && b < a + nBytes;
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
    if (nHeight <= 0)
        return kErrNone;
    std::array<T, kPiece> aTopValue, aBottomValue;
    FillValue(top, aTopValue);
    FillValue(bottom, aBottomValue);
    for (int32_t y = 0; y < nHeight; ++y) {
        T* pOut = reinterpret_cast<T*>(pDest->RowAddress(y));
        const T* pTopRow = top.Row(y);
        const T* pBottomRow = bottom.Row(y);
        for (int32_t x = 0; x < nWidth; x += kPiece) {
            const int32_t n = std::min(kPiece, nWidth - x);
            const T* pTop = pTopRow ? pTopRow + x : aTopValue.data();
            const T* pBottom = pBottomRow ? pBottomRow + x : aBottomValue.data();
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

// The image form: kErrBadParam for a missing or empty image, kErrOutOfMemory when one of the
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

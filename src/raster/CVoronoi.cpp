/*
 * Measures how far pixels lie from the places where a 16-bit field crosses a threshold, working in
 * place on the two halves of 32-bit words. ContourLine finds the crossings along a line and
 * spreads closeness from them; EuclidLine then runs at right angles, treats nonzero closeness as
 * sites and writes the distance to the nearest one. ContourDistE runs this pair once for each
 * half, low half first, and merges the halves into a signed result. SLineView and SSiteAxes let
 * columns and rows share the code.
 */
#include "raster/CVoronoi.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "base/ErrorCodes.h"
#include "raster/CImNav16.h"
#include "raster/CImage.h"
#include "raster/CImage16.h"

namespace {

constexpr uint32_t kEnd = 0xFFFFFFFF;  // end of the site links
constexpr int kHigh = 16;              // shift of the high half
constexpr int kLow = 0;

// One column or row of the navigator as a strided run of pixel words.
struct SLineView {
    // The step counts words, not bytes: a row pitch of 400 bytes gives a column step of 100.
    uint32_t* m_pFirst;
    std::ptrdiff_t m_nStep;
    int32_t m_nCount;

    uint32_t& operator[](int32_t i) const { return m_pFirst[i * m_nStep]; }
};

SLineView ColumnView(const CImNav& nav, int32_t x)
{
    return {reinterpret_cast<uint32_t*>(nav.RowAddress(0)) + x, nav.m_nRowBytes / 4, nav.m_nHeight};
}

SLineView RowView(const CImNav& nav, int32_t y)
{
    return {reinterpret_cast<uint32_t*>(nav.RowAddress(y)), 1, nav.m_nWidth};
}

SLineView LineView(const CImNav& nav, int32_t i, bool fColumn)
{
    return fColumn ? ColumnView(nav, i) : RowView(nav, i);
}

uint32_t GetHalf(uint32_t w, int nShift)
{
    return (w >> nShift) & 0xFFFF;
}

// v is not masked, so it must fit in 16 bits; a larger value would spill out of its half.
void SetHalf(uint32_t& w, int nShift, uint32_t v)
{
    w = (w & ~(0xFFFFu << nShift)) | (v << nShift);
}

// A pixel between two crossings is written for both, and the larger closeness belongs to the
// nearer one.
void RaiseHalf(uint32_t& w, int nShift, uint32_t v)
{
    if (GetHalf(w, nShift) < v)
        SetHalf(w, nShift, v);
}

// The crossing between neighbours i and i + 1 with field values a and b.
void Cross(const SLineView& line, int32_t i, int64_t a, int64_t b, int64_t c, int nShift)
{
    if (a == c) {
        SetHalf(line[i], nShift, 0xFFFF);
        return;
    }
    // Two values on the same side have no crossing between them. Past this test a and b differ, so
    // the division cannot be by zero.
    if ((a - c < 0) == (b - c < 0))
        return;
    // t is the crossing's distance from pixel i in sixteenths, 0 to 16. With a = 100, b = 300 and
    // c = 150 it is 50 * 16 / 200 = 4: pixel i gets 0xFFFB, and pixel i + 1, 12 sixteenths away,
    // gets 0xFFF3.
    const int64_t t = ((c - a) * 16) / (b - a);
    RaiseHalf(line[i], nShift, uint32_t(0xFFFF - t));
    RaiseHalf(line[i + 1], nShift, uint32_t(0xFFEF + t));
}

// Closeness falls by 16 per pixel away from a crossing: down the line, then
// back up it.
void Propagate(const SLineView& line, int nShift)
{
    // Adding 16 before comparing avoids an unsigned wrap, and a half of 0 never spreads. A line
    // without a crossing therefore stays 0, while within kMaxSide pixels closeness drops by less
    // than 32768 and stays above 0. EuclidLine relies on this difference.
    for (int32_t i = 0; i + 1 < line.m_nCount; ++i) {
        const uint32_t here = GetHalf(line[i], nShift);
        if (GetHalf(line[i + 1], nShift) + 16 < here)
            SetHalf(line[i + 1], nShift, here - 16);
    }
    for (int32_t i = line.m_nCount - 2; i >= 0; --i) {
        const uint32_t next = GetHalf(line[i + 1], nShift);
        if (GetHalf(line[i], nShift) + 16 < next)
            SetHalf(line[i], nShift, next - 16);
    }
}

// The contour pass along one line: field values from the high halves,
// closeness into the half nShift. When that is the high half too, each
// field value is read before its half is cleared for the closeness.
void ContourLine(const SLineView& line, int nShift, uint32_t nThreshold)
{
    if (line.m_nCount <= 0)
        return;
    // Without the clearing, RaiseHalf would compare closeness with a leftover field value. The low
    // half is not cleared here, so it must be 0 on entry.
    auto field = [&](int32_t i) {
        const uint32_t v = GetHalf(line[i], kHigh);
        if (nShift == kHigh)
            SetHalf(line[i], kHigh, 0);
        return int64_t(v);
    };
    const int64_t c = nThreshold;
    int64_t a = field(0);
    for (int32_t i = 0; i + 1 < line.m_nCount; ++i) {
        // b is read before Cross writes to pixel i + 1 and is carried over as the next a, because
        // a cleared high half cannot be read again.
        const int64_t b = field(i + 1);
        Cross(line, i, a, b, c, nShift);
        a = b;
    }
    // Cross tests only the first pixel of a pair for equality, which leaves out the line's last or
    // single pixel.
    if (a == c)
        SetHalf(line[line.m_nCount - 1], nShift, 0xFFFF);
    Propagate(line, nShift);
}

// A site's position along the line and its perpendicular offset.
struct SSiteAxes {
    bool m_fColumn;
    int32_t Pos(const CVoronoi::SPoint& s) const { return m_fColumn ? s.m_nY : s.m_nX; }
    int32_t Off(const CVoronoi::SPoint& s) const { return m_fColumn ? s.m_nX : s.m_nY; }
    CVoronoi::SPoint Make(int32_t nPos, int32_t nOff) const
    {
        return m_fColumn ? CVoronoi::SPoint{nOff, nPos} : CVoronoi::SPoint{nPos, nOff};
    }
};

// Where along the line site b (after a) becomes the nearer one, limited to
// 0 .. nLimit. 64-bit: offsets near 0xFFFF overflow 32-bit squares.
int32_t Breakpoint(const SSiteAxes& ax, const CVoronoi::SPoint& a, const CVoronoi::SPoint& b, int32_t nLimit)
{
    // Sites come in rising position, so dp is negative and never 0. The result is the point
    // equally far from both: for a at position 0, offset 16 and b at position 32, offset 0 it is
    // (1024 + 256) / -64 + 32 = 12, where both squared distances are 400.
    const int64_t dp = int64_t(ax.Pos(a)) - ax.Pos(b);
    const int64_t f1 = ax.Off(a), f2 = ax.Off(b);
    const int64_t s = (dp * dp + (f1 + f2) * (f1 - f2)) / (2 * dp) + ax.Pos(b);
    return int32_t(std::clamp<int64_t>(s, 0, nLimit));
}

// Unlinks every site whose stretch of the line is empty, until a whole scan
// removes nothing. The head and the last site always stay.
void LowerEnvelope(const SSiteAxes& ax, const CVoronoi::SPoint* pSites, int32_t* pBreak, uint32_t* pNext,
                   int32_t nLimit)
{
    // pBreak[k] is where the site linked after k takes over, so a site owns the stretch from its
    // predecessor's break to its own. One that starts at 40 and ends at 30 owns nothing. Each
    // removal shortens the list, so the scans end.
    bool fRemoved = true;
    while (fRemoved) {
        fRemoved = false;
        uint32_t pred = 0;
        while (pNext[pred] != kEnd) {
            uint32_t last = pNext[pred];
            if (pBreak[last] > pBreak[pred]) {
                pred = last;
                continue;
            }
            uint32_t follow = pNext[last];
            while (follow != kEnd && pBreak[follow] <= pBreak[last]) {
                last = follow;
                follow = pNext[follow];
            }
            pNext[pred] = follow;
            // The new neighbours meet elsewhere, so the break is computed again. It may now fall
            // at or before the break of a site this scan has already passed, which is why another
            // scan follows.
            pBreak[pred] = follow == kEnd ? nLimit + 1 : Breakpoint(ax, pSites[pred], pSites[follow], nLimit);
            fRemoved = true;
        }
    }
}

// The Euclidean pass along one line: sites from the half nShift, distances
// written back into it. Returns the largest distance written.
uint32_t EuclidLine(const SLineView& line, int nShift, const SSiteAxes& ax, int32_t* pBreak,
                    CVoronoi::SPoint* pSites, uint32_t* pNext)
{
    int32_t nSites = 0;
    for (int32_t i = 0; i < line.m_nCount; ++i) {
        const uint32_t cl = GetHalf(line[i], nShift);
        // The offset is the distance to the crossing: closeness 0xFFFB at pixel 3 becomes position
        // 48, offset 4. The sites are collected before distances overwrite this half.
        if (cl != 0)
            pSites[nSites++] = ax.Make(16 * i, int32_t(0xFFFF - cl));
    }
    if (nSites == 0)
        return 0;
    const int32_t nLimit = 16 * line.m_nCount;
    for (int32_t i = 0; i + 1 < nSites; ++i) {
        pBreak[i] = Breakpoint(ax, pSites[i], pSites[i + 1], nLimit);
        pNext[i] = uint32_t(i + 1);
    }
    // This exceeds the largest clamped break, so the last site is not unlinked and the walk below
    // stops there before it can follow kEnd.
    pBreak[nSites - 1] = nLimit + 1;
    pNext[nSites - 1] = kEnd;
    LowerEnvelope(ax, pSites, pBreak, pNext, nLimit);

    uint32_t nMax = 0;
    uint32_t cur = 0;
    for (int32_t i = 0; i < line.m_nCount; ++i) {
        // Breaks rise along the remaining sites, so cur only moves forward. A head whose break was
        // clamped to 0 is passed at the first pixel.
        while (pBreak[cur] <= 16 * i)
            cur = pNext[cur];
        const float dx = float(16 * i - ax.Pos(pSites[cur]));
        const float dy = float(ax.Off(pSites[cur]));
        // Rounded to the nearest sixteenth and capped, since SetHalf needs a 16-bit value.
        const uint32_t d = std::min<uint32_t>(uint32_t(std::sqrt(dx * dx + dy * dy) + 0.5f), 0xFFFF);
        SetHalf(line[i], nShift, d);
        nMax = std::max(nMax, d);
    }
    return nMax;
}

void EuclidChunk(CImNav& nav, int32_t nFirst, int32_t nEnd, bool fColumn, uint32_t& nMaxDist, int32_t* pBreak,
                 CVoronoi::SPoint* pSites, uint32_t* pNext)
{
    const SSiteAxes ax{fColumn};
    // The row pass works on the low half and the column pass on the high half. nMaxDist is raised
    // but not reset, so the caller sets its starting value.
    const int nShift = fColumn ? kHigh : kLow;
    for (int32_t i = nFirst; i < nEnd; ++i)
        nMaxDist = std::max(nMaxDist, EuclidLine(LineView(nav, i, fColumn), nShift, ax, pBreak, pSites, pNext));
}

void FillHalf(const CVoronoi::SEuclidThreadData& d, bool fColumn)
{
    for (int32_t i = d.m_nFirst; i < d.m_nEnd; ++i) {
        const SLineView line = LineView(*d.m_pNav, i, fColumn);
        for (int32_t k = 0; k < line.m_nCount; ++k)
            SetHalf(line[k], fColumn ? kHigh : kLow, 0xFFFF);
    }
}

// A whole-image Euclidean pass on the calling thread, scratch on the heap.
int EuclidWhole(CImNav& nav, bool fColumn)
{
    if (!CVoronoi::Fits(nav))
        return kErrNone;
    std::unique_ptr<CVoronoi::SEuclidThreadData> d(new (std::nothrow) CVoronoi::SEuclidThreadData);
    if (!d)
        return kErrOutOfMemory;
    // m_nFirst keeps its default of 0, which FillHalf uses as the start of the band.
    d->m_pNav = &nav;
    d->m_nEnd = fColumn ? nav.m_nWidth : nav.m_nHeight;
    EuclidChunk(nav, 0, d->m_nEnd, fColumn, d->m_nMaxDist, d->m_anBreak, d->m_aSites, d->m_anNext);
    // A pass without sites leaves its halves at 0, which the minimum in ContourDistE would take
    // for distance 0; 0xFFFF lets the other half decide.
    if (d->m_nMaxDist == 0)
        FillHalf(*d, fColumn);
    return kErrNone;
}

} // namespace

// A chunk touches only the words of its own columns, so chunks over separate ranges do not disturb
// each other. The size is checked in the whole-image form, not here.
void CVoronoi::ExtrudeContourV_Chunk(CImNav& nav, int32_t nFirst, int32_t nEnd, uint32_t nThreshold)
{
    for (int32_t x = nFirst; x < nEnd; ++x)
        ContourLine(ColumnView(nav, x), kLow, nThreshold);
}

void CVoronoi::ExtrudeContourH_Chunk(CImNav& nav, int32_t nFirst, int32_t nEnd, uint32_t nThreshold)
{
    for (int32_t y = nFirst; y < nEnd; ++y)
        ContourLine(RowView(nav, y), kHigh, nThreshold);
}

void CVoronoi::EuclideanExtrudeH_Chunk(CImNav& nav, int32_t nFirst, int32_t nEnd, uint32_t& nMaxDist,
                                       int32_t* pBreak, SPoint* pSites, uint32_t* pNext)
{
    EuclidChunk(nav, nFirst, nEnd, false, nMaxDist, pBreak, pSites, pNext);
}

void CVoronoi::EuclideanExtrudeV_Chunk(CImNav& nav, int32_t nFirst, int32_t nEnd, uint32_t& nMaxDist,
                                       int32_t* pBreak, SPoint* pSites, uint32_t* pNext)
{
    EuclidChunk(nav, nFirst, nEnd, true, nMaxDist, pBreak, pSites, pNext);
}

void CVoronoi::ExtrudeContourV(CImNav& nav, uint32_t nThreshold)
{
    if (Fits(nav))
        ExtrudeContourV_Chunk(nav, 0, nav.m_nWidth, nThreshold);
}

void CVoronoi::ExtrudeContourH(CImNav& nav, uint32_t nThreshold)
{
    if (Fits(nav))
        ExtrudeContourH_Chunk(nav, 0, nav.m_nHeight, nThreshold);
}

int CVoronoi::EuclideanExtrudeH(CImNav& nav)
{
    return EuclidWhole(nav, false);
}

int CVoronoi::EuclideanExtrudeV(CImNav& nav)
{
    return EuclidWhole(nav, true);
}

void CVoronoi::ExtrudeContourV_ThreadEntry(void* pData)
{
    const auto& d = *static_cast<SThreadData*>(pData);
    ExtrudeContourV_Chunk(*d.m_pNav, d.m_nFirst, d.m_nEnd, d.m_nThreshold);
}

void CVoronoi::ExtrudeContourH_ThreadEntry(void* pData)
{
    const auto& d = *static_cast<SThreadData*>(pData);
    ExtrudeContourH_Chunk(*d.m_pNav, d.m_nFirst, d.m_nEnd, d.m_nThreshold);
}

// The largest distance is written back into the band's data. Bands that run together need separate
// data, because each line reuses the scratch.
void CVoronoi::EuclideanExtrudeV_ThreadEntry(void* pData)
{
    auto& d = *static_cast<SEuclidThreadData*>(pData);
    EuclideanExtrudeV_Chunk(*d.m_pNav, d.m_nFirst, d.m_nEnd, d.m_nMaxDist, d.m_anBreak, d.m_aSites, d.m_anNext);
}

void CVoronoi::EuclideanExtrudeH_ThreadEntry(void* pData)
{
    auto& d = *static_cast<SEuclidThreadData*>(pData);
    EuclideanExtrudeH_Chunk(*d.m_pNav, d.m_nFirst, d.m_nEnd, d.m_nMaxDist, d.m_anBreak, d.m_aSites, d.m_anNext);
}

void CVoronoi::EuclideanExtrudeV_FixSpecial(void* pData)
{
    FillHalf(*static_cast<SEuclidThreadData*>(pData), true);
}

void CVoronoi::EuclideanExtrudeH_FixSpecial(void* pData)
{
    FillHalf(*static_cast<SEuclidThreadData*>(pData), false);
}

int CVoronoi::ContourDistE(CImage* pDst, CImage16* pSrc, uint32_t nThreshold)
{
    if (!pDst || !pSrc || !pDst->IsValid() || !pSrc->IsValid())
        return kErrBadParam;
    if (pDst->Width() != pSrc->Width() || pDst->Height() != pSrc->Height())
        return kErrBadParam;
    CImNav nav(pDst);
    CImNav16 src(pSrc);
    if (!nav.m_fLocked || !src.m_fLocked)
        return kErrOutOfMemory;
    // The shift also zeroes the low half, as the first contour pass requires.
    for (int32_t y = 0; y < nav.m_nHeight; ++y) {
        auto* pRow = reinterpret_cast<uint32_t*>(nav.RowAddress(y));
        for (int32_t x = 0; x < nav.m_nWidth; ++x)
            pRow[x] = uint32_t(src.Row(y)[x]) << 16;
    }
    // This pass has to read the field before ExtrudeContourH replaces it with closeness in the
    // high half. If a later pass fails, pDst is left holding the working halves.
    ExtrudeContourV(nav, nThreshold);
    int nResult = EuclideanExtrudeH(nav);
    if (nResult != kErrNone)
        return nResult;
    ExtrudeContourH(nav, nThreshold);
    nResult = EuclideanExtrudeV(nav);
    if (nResult != kErrNone)
        return nResult;
    for (int32_t y = 0; y < nav.m_nHeight; ++y) {
        auto* pRow = reinterpret_cast<uint32_t*>(nav.RowAddress(y));
        for (int32_t x = 0; x < nav.m_nWidth; ++x) {
            // The field is read from src again because the high half now holds a distance. One
            // pixel from the contour, d = 16 gives 0x7FEF below the threshold and 0x8010
            // otherwise.
            const uint32_t d = std::min(GetHalf(pRow[x], kHigh), GetHalf(pRow[x], kLow));
            pRow[x] = src.Row(y)[x] < nThreshold ? 0x7FFFu - d : 0x8000u + d;
        }
    }
    return kErrNone;
}

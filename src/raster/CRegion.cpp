/*
 * Keeps an area as a list of rectangles plus their bounding box. AddRect adds only the parts of a
 * rectangle that the list does not cover yet, so it introduces no overlap, while AddRectFast
 * appends unchecked and may leave overlapping entries. The removing methods go through Cut, which
 * edits the list but not the bounds, so its callers must run RecalcBounds afterwards. Adding works
 * on per-thread scratch pieces that AddRect fills and CutAccumulated trims.
 */
#include "raster/CRegion.h"

#include <algorithm>

namespace {

// Scratch pieces of AddRect, kept from call to call so that their storage
// is reused; one per thread, so regions on different threads never share it.
thread_local gCArray<gCRect> crAccum;

bool Contains(const gCRect& outer, const gCRect& inner)
{
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

bool Overlap(const gCRect& a, const gCRect& b)
{
    // The comparisons are strict, so rectangles that merely share an edge do not overlap.
    return std::max(a.left, b.left) < std::min(a.right, b.right) &&
           std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

gCRect Union(const gCRect& a, const gCRect& b)
{
    return gCRect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                  std::max(a.bottom, b.bottom)};
}

// Replaces aList[i] by the first piece of its difference with cutter and
// appends the others; returns the piece count (0 when cutter covers it,
// in which case aList[i] is left for the caller to remove).
int SplitInPlace(gCArray<gCRect>& aList, int i, const gCRect& cutter, int& nErr)
{
    gCRect aPieces[4];
    const int n = gCRect::Difference(aList[i], cutter, aPieces);
    if (n == 0)
        return 0;
    // The pieces sit in a local array, so growing the list cannot disturb them.
    aList[i] = aPieces[0];
    for (int k = 1; k < n && nErr == kErrNone; ++k)
        nErr = aList.Add(aPieces[k]);
    return n;
}

} // namespace

CRegion::CRegion(const gCRect& rc)
{
    AddRect(rc);
}

CRegion::CRegion(const CRegion& other) : gCBaseObject(), m_rcBounds(other.m_rcBounds), m_aRects(other.m_aRects)
{
}

void CRegion::Reset()
{
    m_rcBounds = gCRect{};
    m_aRects.RemoveAll();
}

// rc is passed by value, so it stays intact while the list changes, even if the caller passed one
// of this region's own rectangles. Adding {5,5,15,15} to {0,0,10,10} keeps the old rectangle and
// adds the remaining L-shape, of area 75, in pieces.
int CRegion::AddRect(gCRect rc)
{
    if (IsEmptyRect(rc))
        return kErrNone;
    if (IsEmpty()) {
        m_rcBounds = rc;
        return m_aRects.Add(rc);
    }
    m_rcBounds = Union(m_rcBounds, rc);
    bool fOverlap = false;
    for (int i = 0; i < m_aRects.GetSize();) {
        const gCRect& e = m_aRects[i];
        if (Contains(e, rc))
            return kErrNone;
        // An entry inside rc can go, because rc covers its area. The index stays put, as the next
        // entry moves into the slot.
        if (Contains(rc, e)) {
            m_aRects.RemoveAt(i);
            continue;
        }
        fOverlap = fOverlap || Overlap(e, rc);
        ++i;
    }
    if (!fOverlap)
        return m_aRects.Add(rc);
    crAccum.SetSize(0);
    int nErr = crAccum.Add(rc);
    if (nErr == kErrNone)
        nErr = CutAccumulated();
    for (int k = 0; k < crAccum.GetSize() && nErr == kErrNone; ++k)
        nErr = m_aRects.Add(crAccum[k]);
    return nErr;
}

// Expects crAccum to hold the new rectangle and cuts every listed rectangle out of it. An empty
// crAccum means the area was already covered, and ends the loop early.
int CRegion::CutAccumulated()
{
    int nErr = kErrNone;
    for (int i = 0; i < m_aRects.GetSize() && crAccum.GetSize() > 0; ++i) {
        const gCRect e = m_aRects[i];
        // Pieces appended during this pass already lie outside e, so the limit leaves them out.
        int nPieces = crAccum.GetSize();
        for (int k = 0; k < nPieces && nErr == kErrNone;) {
            if (SplitInPlace(crAccum, k, e, nErr) == 0) {
                crAccum.RemoveAt(k);
                --nPieces;
            } else {
                ++k;
            }
        }
        if (nErr != kErrNone)
            return nErr;
    }
    return nErr;
}

int CRegion::AddRectFast(const gCRect& rc)
{
    if (IsEmptyRect(rc))
        return kErrNone;
    // The bounds grow only after the append has succeeded.
    const int nErr = m_aRects.Add(rc);
    if (nErr == kErrNone)
        m_rcBounds = IsEmpty() ? rc : Union(m_rcBounds, rc);
    return nErr;
}

int CRegion::Add(const CRegion& other)
{
    // Each rectangle of this region already lies inside it.
    if (&other == this)
        return kErrNone;
    for (int i = 0; i < other.m_aRects.GetSize(); ++i) {
        const int nErr = AddRect(other.m_aRects[i]);
        if (nErr != kErrNone)
            return nErr;
    }
    return kErrNone;
}

// Sets fTouched but never clears it, so one flag can serve several calls.
int CRegion::Cut(const gCRect& rc, bool& fTouched)
{
    bool fOverlap = false;
    for (int i = 0; i < m_aRects.GetSize();) {
        if (Contains(rc, m_aRects[i])) {
            m_aRects.RemoveAt(i);
            fTouched = true;
            continue;
        }
        fOverlap = fOverlap || Overlap(m_aRects[i], rc);
        ++i;
    }
    if (!fOverlap)
        return kErrNone;
    fTouched = true;
    int nErr = kErrNone;
    // The count is taken before splitting, since appended pieces are already clear of rc. Fully
    // covered entries were removed above, so the piece count can be ignored.
    const int n = m_aRects.GetSize();
    for (int i = 0; i < n && nErr == kErrNone; ++i)
        SplitInPlace(m_aRects, i, rc, nErr);
    return nErr;
}

int CRegion::RemoveRect(const gCRect& rc)
{
    if (IsEmptyRect(rc) || IsEmpty())
        return kErrNone;
    bool fTouched = false;
    const int nErr = Cut(rc, fTouched);
    if (fTouched)
        RecalcBounds();
    return nErr;
}

int CRegion::Subtract(const CRegion& other)
{
    // Cutting with its own list would change that list while it is being read.
    if (&other == this) {
        Reset();
        return kErrNone;
    }
    bool fTouched = false;
    int nErr = kErrNone;
    for (int i = 0; i < other.m_aRects.GetSize() && nErr == kErrNone; ++i)
        nErr = Cut(other.m_aRects[i], fTouched);
    // Runs once after all cuts, and also after an error, so that the bounds match what is left.
    RecalcBounds();
    return nErr;
}

int CRegion::SubtractFromRect(const CRegion& other, const gCRect& rc)
{
    if (&other == this) {
        // The Reset below would otherwise empty the region that is to be subtracted.
        const CRegion copy(other);
        return SubtractFromRect(copy, rc);
    }
    Reset();
    if (IsEmptyRect(rc))
        return kErrNone;
    const int nErr = m_aRects.Add(rc);
    if (nErr != kErrNone)
        return nErr;
    m_rcBounds = rc;
    return Subtract(other);
}

// The result is a flag, not an error code: 1 when rectangles remain after clipping.
int CRegion::IntersectRect(const gCRect& rc)
{
    if (IsEmptyRect(rc) || IsEmpty())
        return 0;
    for (int i = 0; i < m_aRects.GetSize();) {
        gCRect& e = m_aRects[i];
        if (!Contains(rc, e)) {
            // Clipping {0,0,4,4} to {6,0,9,4} gives {6,0,4,4}, with left beyond right; the test
            // below drops such results.
            e = gCRect{std::max(e.left, rc.left), std::max(e.top, rc.top), std::min(e.right, rc.right),
                       std::min(e.bottom, rc.bottom)};
            if (IsEmptyRect(e)) {
                m_aRects.RemoveAt(i);
                continue;
            }
        }
        ++i;
    }
    RecalcBounds();
    return m_aRects.GetSize() > 0 ? 1 : 0;
}

void CRegion::RecalcBounds()
{
    m_rcBounds = gCRect{};
    // The first rectangle starts the union, because joining {10,10,20,20} with the zeroed bounds
    // would stretch them to the origin.
    for (int i = 0; i < m_aRects.GetSize(); ++i)
        m_rcBounds = i == 0 ? m_aRects[0] : Union(m_rcBounds, m_aRects[i]);
}

int CRegion::GetRects(gCArray<gCRect>& aRects) const
{
    return aRects.Copy(m_aRects);
}

void CRegion::Offset(gCPoint pt)
{
    // Without rectangles the bounds must stay zeroed rather than move.
    if (m_aRects.GetSize() == 0)
        return;
    const auto move = [pt](gCRect& rc) {
        rc = gCRect{rc.left + pt.x, rc.top + pt.y, rc.right + pt.x, rc.bottom + pt.y};
    };
    move(m_rcBounds);
    for (int i = 0; i < m_aRects.GetSize(); ++i)
        move(m_aRects[i]);
}

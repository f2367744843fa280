#include "base/ErrorCodes.h"
#include "raster/CDelaunay.h"

namespace {

using CNode = CDelaunayT::CNode;

// Whether p lies clearly inside the circle through a, b and c (any order).
bool InCircleD(const CNode* a, const CNode* b, const CNode* c, const CNode* p)
{
    const double ax = a->m_rX - p->m_rX, ay = a->m_rY - p->m_rY;
    const double bx = b->m_rX - p->m_rX, by = b->m_rY - p->m_rY;
    const double cx = c->m_rX - p->m_rX, cy = c->m_rY - p->m_rY;
    const double det = (ax * ax + ay * ay) * (bx * cy - cx * by) - (bx * bx + by * by) * (ax * cy - cx * ay) +
                       (cx * cx + cy * cy) * (ax * by - bx * ay);
    const double orient = (b->m_rX - a->m_rX) * double(c->m_rY - a->m_rY) -
                          (b->m_rY - a->m_rY) * double(c->m_rX - a->m_rX);
    const double scale = ax * ax + ay * ay + bx * bx + by * by + cx * cx + cy * cy;
    return (orient > 0 ? det : -det) > 1e-9 * scale * scale;
}

}  // namespace

int CDelaunayT::Delete(int nIndex)
{
    if (nIndex < 0 || nIndex >= m_aNodes.GetSize())
        return kErrBadParam;
    if (m_aNodes.GetSize() < 4)
        return kErrNone;
    CNode* pNode = m_aNodes[nIndex];
    // Turn back round the node to its first edge; on the hull that is its
    // outgoing hull edge.
    CEdge* pFirst = pNode->m_pEdge;
    for (CEdge* e = pFirst; e->m_pSymm && e->m_pSymm->m_pNext != pNode->m_pEdge;) {
        e = e->m_pSymm->m_pNext;
        pFirst = e;
    }
    const bool bClosed = pFirst->m_pSymm != nullptr;
    gCArray<CEdge*> aBound;
    CEdge* pLastSpoke = pFirst;
    for (CEdge* e = pFirst; e;) {
        if (aBound.Add(e->m_pNext) != kErrNone)
            return kErrOutOfMemory;
        pLastSpoke = e;
        e = e->m_pNext->m_pNext->m_pSymm;
        if (e == pFirst)
            break;
    }
    m_aNodes.RemoveAt(nIndex);
    CEdge* pPrev = nullptr;
    CEdge* pAfter = nullptr;
    if (!bClosed) {
        pPrev = HullPrev(pLastSpoke->m_pNext->m_pNext);
        pAfter = pFirst->m_pHullNext;
    }
    for (int i = 0; i < aBound.GetSize(); ++i) {
        CEdge* b = aBound[i];
        CEdge* pIn = b->m_pNext;
        CEdge* pOut = pIn->m_pNext;
        RemoveTriangle(b->m_pTri);
        RemoveEdge(pIn);
        RemoveEdge(pOut);
        b->m_pTri = nullptr;
        b->m_pNext = nullptr;
    }
    delete pNode;
    m_pLastEdge = nullptr;
    int nErr = Retriangulate(aBound, bClosed);
    if (nErr == kErrNone && !bClosed)
        OpenBoundary(aBound, pPrev, pAfter);
    RunSwaps();
    return nErr;
}

int CDelaunayT::Retriangulate(gCArray<CEdge*>& aBound, bool bClosed)
{
    while (!bClosed || aBound.GetSize() > 3) {
        const int i = FindEar(aBound, bClosed);
        if (i < 0)
            break;
        const int nErr = CutEar(aBound, i, bClosed);
        if (nErr != kErrNone)
            return nErr;
    }
    return bClosed ? CloseBoundary(aBound) : kErrNone;
}

// The ear whose circle holds no other boundary point, so the filling is
// Delaunay from the start; failing that (rounding), any convex ear; on a
// closed boundary, failing that, the most convex corner.
int CDelaunayT::FindEar(const gCArray<CEdge*>& aBound, bool bClosed) const
{
    const int n = aBound.GetSize();
    const int nPairs = bClosed ? n : n - 1;
    int nConvex = -1, nBest = -1;
    float rBest = 0;
    for (int i = 0; i < nPairs; ++i) {
        const CEdge* a = aBound[i];
        const CEdge* b = aBound[(i + 1) % n];
        const float s = a->Side(b->m_pTo);
        if (nBest < 0 || s > rBest) {
            nBest = i;
            rBest = s;
        }
        if (s <= 0)
            continue;
        if (nConvex < 0)
            nConvex = i;
        bool bEmpty = true;
        for (int k = 0; k < n + (bClosed ? 0 : 1) && bEmpty; ++k) {
            const CNode* p = k < n ? aBound[k]->m_pFrom : aBound[n - 1]->m_pTo;
            if (p != a->m_pFrom && p != a->m_pTo && p != b->m_pTo)
                bEmpty = !InCircleD(a->m_pFrom, a->m_pTo, b->m_pTo, p);
        }
        if (bEmpty)
            return i;
    }
    return nConvex >= 0 || !bClosed ? nConvex : nBest;
}

int CDelaunayT::CutEar(gCArray<CEdge*>& aBound, int i, bool bClosed)
{
    const int n = aBound.GetSize();
    const int j = bClosed ? (i + 1) % n : i + 1;
    CEdge* a = aBound[i];
    CEdge* b = aBound[j];
    CEdge* pClose = NewEdge(b->m_pTo, a->m_pFrom);
    CEdge* pSymm = pClose ? NewSymm(pClose) : nullptr;
    if (!pSymm || MakeTri(a, b, pClose) != kErrNone)
        return kErrOutOfMemory;
    SwapTest(a);
    SwapTest(b);
    aBound[i] = pSymm;
    aBound.RemoveAt(j);
    return kErrNone;
}

int CDelaunayT::CloseBoundary(gCArray<CEdge*>& aBound)
{
    if (aBound.GetSize() == 3) {
        const int nErr = MakeTri(aBound[0], aBound[1], aBound[2]);
        for (int i = 0; i < 3 && nErr == kErrNone; ++i)
            SwapTest(aBound[i]);
        return nErr;
    }
    if (aBound.GetSize() == 2) {
        // The boundary closed on itself: its outer edges face each other.
        CEdge* o0 = aBound[0]->m_pSymm;
        CEdge* o1 = aBound[1]->m_pSymm;
        RemoveEdge(aBound[0]);
        RemoveEdge(aBound[1]);
        if (o0) {
            o0->m_pSymm = o1;
            o0->m_pFrom->m_pEdge = o0;
            SwapTest(o0);
        }
        if (o1) {
            o1->m_pSymm = o0;
            o1->m_pFrom->m_pEdge = o1;
        }
    }
    return kErrNone;
}

// What is left of an open boundary faces the outside: the outer halves of its
// edges join the hull ring in place of the removed node's two hull edges.
void CDelaunayT::OpenBoundary(gCArray<CEdge*>& aBound, CEdge* pPrev, CEdge* pAfter)
{
    CEdge* pCur = pPrev;
    for (int k = aBound.GetSize() - 1; k >= 0; --k) {
        CEdge* o = aBound[k]->m_pSymm;
        RemoveEdge(aBound[k]);
        if (!o)
            continue;
        o->m_pSymm = nullptr;
        o->m_pFrom->m_pEdge = o;
        pCur->m_pHullNext = o;
        pCur = o;
    }
    pCur->m_pHullNext = pAfter;
    pAfter->m_pFrom->m_pEdge = pAfter;
    m_pHullEdge = pPrev;
}

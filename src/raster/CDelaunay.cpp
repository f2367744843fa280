/*
 * Grows a triangle mesh one point at a time and restores the empty-circle rule by flipping edges.
 * The third stored point makes the first triangle; a later one is located by a walk from edge to
 * edge, and Fan then joins it to the edges around the triangle, the pair of triangles or the
 * stretch of hull concerned. Those edges wait on m_aSwapStack, which RunSwaps empties through Flip
 * once the triangle and hull links are whole again. The three lists own the nodes, edges and
 * triangles, while the links between them are plain pointers that have to be overwritten when
 * their target is deleted.
 */
#include "raster/CDelaunay.h"

#include <cmath>
#include <new>

#include "base/ErrorCodes.h"

namespace {

// Side value in double, for tests that must not be fooled by float rounding.
double SideD(const CDelaunayT::CNode* a, const CDelaunayT::CNode* b, const CDelaunayT::CNode* p)
{
    return (double(b->m_rY) - a->m_rY) * p->m_rX + (double(a->m_rX) - b->m_rX) * p->m_rY +
           double(a->m_rY) * b->m_rX - double(b->m_rY) * a->m_rX;
}

}  // namespace

// The side coefficients are cached here, so an edge must change its ends through this method and
// never by its pointers alone. From (0,0) to (4,0) they are 0, -4 and 0: point (0,-3) gets 12 and
// is inside, (0,3) gets -12 and is outside.
void CDelaunayT::CEdge::SetEnds(CNode* pFrom, CNode* pTo)
{
    m_pFrom = pFrom;
    m_pTo = pTo;
    m_rA = pTo->m_rY - pFrom->m_rY;
    m_rB = pFrom->m_rX - pTo->m_rX;
    m_rC = pFrom->m_rY * pTo->m_rX - pTo->m_rY * pFrom->m_rX;
}

// Solves the two linear equations that put the centre at equal distance from p and q and from q
// and r. The third corner is reached through m_pNext, so the edges must be linked and have their
// final ends first. Corners (0,0), (0,4), (4,0) give g = 16, h = 0, l = 16, hence centre (2,2) and
// radius 2.83.
void CDelaunayT::CTri::FindCircle()
{
    const CNode* p = m_pEdge->m_pFrom;
    const CNode* q = m_pEdge->m_pTo;
    const CNode* r = m_pEdge->m_pNext->m_pTo;
    const float a = p->m_rX, b = p->m_rY, c = q->m_rX, d = q->m_rY, e = r->m_rX, f = r->m_rY;
    const float g = (b + d) * (d - b) + (a + c) * (c - a);
    const float h = (d + f) * (d - f) + (c + e) * (c - e);
    const float l = (c - a) * (d - f) - (d - b) * (c - e);
    m_rCentreX = ((d - f) * g - (d - b) * h) / l * 0.5f;
    m_rCentreY = (h * (c - a) - g * (c - e)) / l * 0.5f;
    m_rRadius = std::sqrt((m_rCentreX - a) * (m_rCentreX - a) + (m_rCentreY - b) * (m_rCentreY - b));
}

// A point exactly on the circle counts as outside; with the margin, a radius of 100 is tested as
// 99.999.
bool CDelaunayT::CTri::InCircle(const CNode* p) const
{
    const float dx = p->m_rX - m_rCentreX, dy = p->m_rY - m_rCentreY;
    // A small margin keeps rounding from flipping an edge of four points on
    // one circle back and forth for ever.
    return std::sqrt(dx * dx + dy * dy) < m_rRadius * (1.0f - 1e-5f);
}

CDelaunayT::CDelaunayT()
{
    m_aNodes.SetSize(0, -1);
    m_aEdges.SetSize(0, -1);
    m_aTris.SetSize(0, -1);
}

CDelaunayT::~CDelaunayT()
{
    Clear();
}

void CDelaunayT::Clear()
{
    for (int i = 0; i < m_aNodes.GetSize(); ++i)
        delete m_aNodes[i];
    for (int i = 0; i < m_aEdges.GetSize(); ++i)
        delete m_aEdges[i];
    for (int i = 0; i < m_aTris.GetSize(); ++i)
        delete m_aTris[i];
    m_aNodes.RemoveAll();
    m_aEdges.RemoveAll();
    m_aTris.RemoveAll();
    m_aSwapStack.RemoveAll();
    m_pHullEdge = nullptr;
    m_pLastEdge = nullptr;
}

// Compares squared distances, which order the same way as true ones without a root. The first of
// several equally near nodes wins, and an empty mesh gives -1.
int CDelaunayT::Nearest(float rX, float rY) const
{
    int nBest = -1;
    float rBest = 0;
    for (int i = 0; i < m_aNodes.GetSize(); ++i) {
        const float dx = m_aNodes[i]->m_rX - rX, dy = m_aNodes[i]->m_rY - rY;
        const float d = dx * dx + dy * dy;
        if (nBest < 0 || d < rBest) {
            nBest = i;
            rBest = d;
        }
    }
    return nBest;
}

// Having no node to delete counts as success.
int CDelaunayT::DeleteNearest(float rX, float rY)
{
    const int n = Nearest(rX, rY);
    return n < 0 ? kErrNone : Delete(n);
}

// ---- building blocks ----

CDelaunayT::CEdge* CDelaunayT::NewEdge(CNode* pFrom, CNode* pTo)
{
    auto* e = new (std::nothrow) CEdge;
    if (!e)
        return nullptr;
    e->SetEnds(pFrom, pTo);
    if (m_aEdges.Add(e) != kErrNone) {
        delete e;
        return nullptr;
    }
    return e;
}

// Sets the links of both halves, so the given edge must not have an opposite yet.
CDelaunayT::CEdge* CDelaunayT::NewSymm(CEdge* pEdge)
{
    CEdge* s = NewEdge(pEdge->m_pTo, pEdge->m_pFrom);
    if (s) {
        s->m_pSymm = pEdge;
        pEdge->m_pSymm = s;
    }
    return s;
}

// The edges must already run head to tail with the inside on their positive side. Pointing each
// corner at one of these edges also replaces a pointer to an edge that a split has just deleted.
int CDelaunayT::MakeTri(CEdge* a, CEdge* b, CEdge* c)
{
    auto* t = new (std::nothrow) CTri;
    if (!t || m_aTris.Add(t) != kErrNone) {
        delete t;
        return kErrOutOfMemory;
    }
    a->m_pNext = b;
    b->m_pNext = c;
    c->m_pNext = a;
    for (CEdge* e : {a, b, c}) {
        e->m_pTri = t;
        e->m_pFrom->m_pEdge = e;
    }
    t->m_pEdge = a;
    t->FindCircle();
    return kErrNone;
}

namespace {

// Takes an owned object out of its list, searching from the end where new
// objects are, and deletes it.
template <class T>
void RemoveAndDelete(gCArray<T*>& list, T* pItem)
{
    for (int i = list.GetSize() - 1; i >= 0; --i) {
        if (list[i] == pItem) {
            list.RemoveAt(i);
            break;
        }
    }
    delete pItem;
}

} // namespace

void CDelaunayT::RemoveEdge(CEdge* pEdge)
{
    RemoveAndDelete(m_aEdges, pEdge);
}

void CDelaunayT::RemoveTriangle(CTri* pTri)
{
    RemoveAndDelete(m_aTris, pTri);
}

// Hull links run one way only, so this goes once round the ring. The edge must be on the hull, or
// the loop would not end.
CDelaunayT::CEdge* CDelaunayT::HullPrev(CEdge* pEdge) const
{
    CEdge* h = pEdge;
    while (h->m_pHullNext != pEdge)
        h = h->m_pHullNext;
    return h;
}

// Joins pNode to a chain of edges (each ending where the next starts), one
// triangle per edge. Neighbouring triangles share their spokes; a closed chain
// also joins the last to the first. Returns the spoke from the node to the
// chain's start and the one from the chain's end to the node.
int CDelaunayT::Fan(CEdge** apChain, int n, bool bClosed, CNode* pNode, CEdge** ppFirst, CEdge** ppLast)
{
    CEdge* pPrevToNode = nullptr;
    CEdge* pFirstFromNode = nullptr;
    for (int i = 0; i < n; ++i) {
        CEdge* c = apChain[i];
        // For a chain edge from A to B the triangle is A-B, B-node, node-A. The next chain edge
        // starts at B, so its spoke node-B is the opposite of this B-node.
        CEdge* pToNode = NewEdge(c->m_pTo, pNode);
        CEdge* pFromNode = pToNode ? NewEdge(pNode, c->m_pFrom) : nullptr;
        if (!pFromNode || MakeTri(c, pToNode, pFromNode) != kErrNone)
            return kErrOutOfMemory;
        if (pPrevToNode) {
            pPrevToNode->m_pSymm = pFromNode;
            pFromNode->m_pSymm = pPrevToNode;
        } else {
            pFirstFromNode = pFromNode;
        }
        pPrevToNode = pToNode;
        // Only the chain edge is queued: it has a new triangle on this side, so its circle test
        // may come out differently.
        SwapTest(c);
    }
    if (bClosed) {
        pPrevToNode->m_pSymm = pFirstFromNode;
        pFirstFromNode->m_pSymm = pPrevToNode;
    }
    *ppFirst = pFirstFromNode;
    *ppLast = pPrevToNode;
    return kErrNone;
}

// ---- insertion ----

int CDelaunayT::Insert(float rX, float rY, unsigned int nID)
{
    auto* pNode = new (std::nothrow) CNode;
    if (!pNode)
        return kErrOutOfMemory;
    pNode->m_rX = rX;
    pNode->m_rY = rY;
    pNode->m_nID = nID;
    if (m_aNodes.Add(pNode) != kErrNone) {
        delete pNode;
        return kErrOutOfMemory;
    }
    const int n = m_aNodes.GetSize();
    // The first two points are only stored; there is no edge until the third arrives.
    if (n < 3)
        return kErrNone;
    return n == 3 ? InsertFirstTriangle(pNode) : InsertLater(pNode);
}

void CDelaunayT::DropLastNode()
{
    delete m_aNodes[m_aNodes.GetSize() - 1];
    m_aNodes.RemoveAt(m_aNodes.GetSize() - 1);
}

int CDelaunayT::InsertFirstTriangle(CNode* pNode)
{
    CEdge* e = NewEdge(m_aNodes[0], m_aNodes[1]);
    if (!e)
        return kErrOutOfMemory;
    const float s = e->Side(pNode);
    // Dropping the point brings the count back to two, so the next insertion comes through here
    // again.
    if (s == 0) {
        RemoveEdge(e);
        DropLastNode();
        return kErrNone;
    }
    // Reversing the edge negates its side values, which puts the third point on the inside as
    // every triangle requires.
    if (s < 0)
        e->SetEnds(e->m_pTo, e->m_pFrom);
    CEdge* e2 = NewEdge(e->m_pTo, pNode);
    CEdge* e3 = e2 ? NewEdge(pNode, e->m_pFrom) : nullptr;
    if (!e3 || MakeTri(e, e2, e3) != kErrNone)
        return kErrOutOfMemory;
    e->m_pHullNext = e2;
    e2->m_pHullNext = e3;
    e3->m_pHullNext = e;
    m_pHullEdge = e;
    return kErrNone;
}

int CDelaunayT::InsertLater(CNode* pNode)
{
    CEdge* e = m_aEdges[0];
    // SearchEdge needs a start edge that does not have the point on its negative side. If the
    // opposite half is missing, this is a hull edge and the point lies outside the mesh.
    if (e->Side(pNode) < 0) {
        if (!e->m_pSymm)
            return ExpandHull(pNode);
        e = e->m_pSymm;
    }
    const int nWhere = SearchEdge(e, pNode);
    if (nWhere > 0)
        return ExpandTri(m_pLastEdge, pNode, nWhere);
    if (nWhere < 0)
        return ExpandHull(pNode);
    DropLastNode();
    return kErrNone;
}

// Returns 2 inside a triangle, 1 on an edge, 0 on a corner and -1 outside the hull, leaving the
// edge concerned in m_pLastEdge. Crossing to the opposite half turns a negative side value
// positive, so the entry edge needs no test while walking, only the other two.
int CDelaunayT::SearchEdge(CEdge* pEdge, const CNode* pNode)
{
    CEdge* e = pEdge;
    for (;;) {
        CEdge* e1 = e->m_pNext;
        CEdge* e2 = e1->m_pNext;
        const float s1 = e1->Side(pNode);
        const float s2 = s1 < 0 ? 0 : e2->Side(pNode);
        CEdge* pCross = s1 < 0 ? e1 : s2 < 0 ? e2 : nullptr;
        if (pCross) {
            if (!pCross->m_pSymm) {
                m_pLastEdge = pCross;
                return -1;
            }
            e = pCross->m_pSymm;
            continue;
        }
        const float s0 = e->Side(pNode);
        const int nZeros = (s0 == 0) + (s1 == 0) + (s2 == 0);
        if (nZeros == 0) {
            m_pLastEdge = e1;
            return 2;
        }
        m_pLastEdge = s0 == 0 ? e : s1 == 0 ? e1 : e2;
        // Two zero side values mean the point lies on two edges at once, which is their shared
        // corner: a duplicate.
        return nZeros >= 2 ? 0 : 1;
    }
}

int CDelaunayT::ExpandTri(CEdge* pEdge, CNode* pNode, int nWhere)
{
    CEdge* e = pEdge;
    CEdge* apChain[4];
    CEdge *pFirst = nullptr, *pLast = nullptr;
    int nErr;
    if (nWhere == 2) {
        apChain[0] = e;
        apChain[1] = e->m_pNext;
        apChain[2] = e->m_pNext->m_pNext;
        RemoveTriangle(e->m_pTri);
        nErr = Fan(apChain, 3, true, pNode, &pFirst, &pLast);
    } else if (CEdge* f = e->m_pSymm) {
        // With e from p to q, and r and s the far corners of its own and the opposite triangle,
        // the chain runs p-s, s-q, q-r, r-p. It is collected before the removals because it is
        // read through e and f.
        apChain[0] = f->m_pNext;
        apChain[1] = f->m_pNext->m_pNext;
        apChain[2] = e->m_pNext;
        apChain[3] = e->m_pNext->m_pNext;
        RemoveTriangle(e->m_pTri);
        RemoveTriangle(f->m_pTri);
        RemoveEdge(e);
        RemoveEdge(f);
        nErr = Fan(apChain, 4, true, pNode, &pFirst, &pLast);
    } else {
        // On a hull edge: its two halves take its place in the hull ring.
        CEdge* pPrev = HullPrev(e);
        CEdge* pAfter = e->m_pHullNext;
        apChain[0] = e->m_pNext;
        apChain[1] = e->m_pNext->m_pNext;
        RemoveTriangle(e->m_pTri);
        RemoveEdge(e);
        nErr = Fan(apChain, 2, false, pNode, &pFirst, &pLast);
        if (nErr != kErrNone)
            return nErr;
        // Fan's last spoke runs from the old edge's start to the node and its first from the node
        // to the old edge's end, hence this order.
        pPrev->m_pHullNext = pLast;
        pLast->m_pHullNext = pFirst;
        pFirst->m_pHullNext = pAfter;
        m_pHullEdge = pPrev;
    }
    m_pLastEdge = nullptr;
    if (nErr == kErrNone)
        RunSwaps();
    return nErr;
}

int CDelaunayT::ExpandHull(CNode* pNode)
{
    const int nLimit = m_aEdges.GetSize() + 1;
    CEdge* h = m_pHullEdge;
    // Edges with a negative side value are the ones visible from the point. Moving first to a
    // hidden edge and then to the last hidden one before a visible one finds the start of the
    // visible run, even if the walk began in its middle. The limit ends the search when no such
    // place turns up.
    for (int i = 0; h->Side(pNode) < 0; ++i) {
        if (i > nLimit)
            return kErrGeneric;
        h = h->m_pHullNext;
    }
    for (int i = 0; h->m_pHullNext->Side(pNode) >= 0; ++i) {
        if (i > nLimit)
            return kErrGeneric;
        h = h->m_pHullNext;
    }
    CEdge* pPrev = h;
    gCArray<CEdge*> aRun;
    CEdge* r = pPrev->m_pHullNext;
    // This stops at pPrev at the latest, whose side value is not negative. Edges in line with the
    // point are left out, as they would make flat triangles.
    for (; r->Side(pNode) < 0; r = r->m_pHullNext) {
        if (aRun.Add(r) != kErrNone)
            return kErrOutOfMemory;
    }
    CEdge* pAfter = r;
    // The chain runs the other way round: opposite half-edges, last first.
    gCArray<CEdge*> aChain;
    for (int i = aRun.GetSize() - 1; i >= 0; --i) {
        CEdge* s = NewSymm(aRun[i]);
        if (!s || aChain.Add(s) != kErrNone)
            return kErrOutOfMemory;
        // The run is now interior, so it leaves the hull ring.
        aRun[i]->m_pHullNext = nullptr;
    }
    CEdge *pFirst = nullptr, *pLast = nullptr;
    const int nErr = Fan(aChain.GetData(), aChain.GetSize(), false, pNode, &pFirst, &pLast);
    if (nErr != kErrNone)
        return nErr;
    pPrev->m_pHullNext = pLast;
    pLast->m_pHullNext = pFirst;
    pFirst->m_pHullNext = pAfter;
    m_pHullEdge = pPrev;
    m_pLastEdge = nullptr;
    RunSwaps();
    return kErrNone;
}

// ---- flips ----

void CDelaunayT::SwapTest(CEdge* pEdge)
{
    // The stack grows as needed; an edge that cannot be queued is simply left
    // unflipped, which keeps the mesh valid.
    m_aSwapStack.Add(pEdge);
}

void CDelaunayT::RunSwaps()
{
    while (m_aSwapStack.GetSize() > 0) {
        CEdge* e = m_aSwapStack[m_aSwapStack.GetSize() - 1];
        // Taken off before the test, because a flip pushes four more edges.
        m_aSwapStack.RemoveAt(m_aSwapStack.GetSize() - 1);
        Flip(e);
    }
}

// Replaces the shared edge p-q by s-r, reusing both half-edges and both triangles, so hull links
// and the e-f pairing stay valid. With p (0,0), q (4,0), r (2,-1), s (2,1), the circle of p, q, r
// has centre (2,1.5) and radius 2.5; s is 0.5 from the centre, so the edge flips.
bool CDelaunayT::Flip(CEdge* e)
{
    CEdge* f = e->m_pSymm;
    if (!e->m_pTri || !f || !f->m_pTri)
        return false;
    CEdge* n1 = e->m_pNext;
    CEdge* n2 = n1->m_pNext;
    CEdge* m1 = f->m_pNext;
    CEdge* m2 = m1->m_pNext;
    CNode* p = e->m_pFrom;
    CNode* q = e->m_pTo;
    CNode* r = n1->m_pTo;
    CNode* s = m1->m_pTo;
    if (!e->m_pTri->InCircle(s) && !f->m_pTri->InCircle(r))
        return false;
    if (SideD(s, r, p) <= 0 || SideD(r, s, q) <= 0)
        return false;  // not a convex pair: flipping would fold the mesh
    CTri* t1 = e->m_pTri;
    CTri* t2 = f->m_pTri;
    e->SetEnds(s, r);
    f->SetEnds(r, s);
    auto link = [](CTri* t, CEdge* a, CEdge* b, CEdge* c) {
        a->m_pNext = b;
        b->m_pNext = c;
        c->m_pNext = a;
        a->m_pTri = b->m_pTri = c->m_pTri = t;
        t->m_pEdge = a;
        t->FindCircle();
    };
    link(t1, e, n2, m1);
    link(t2, f, m2, n1);
    // p and q may have pointed at e or f, which no longer start there.
    p->m_pEdge = m1;
    q->m_pEdge = n1;
    r->m_pEdge = n2;
    s->m_pEdge = m2;
    for (CEdge* x : {n1, n2, m1, m2})
        SwapTest(x);
    return true;
}

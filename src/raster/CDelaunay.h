#pragma once
#include <cstdint>

#include "base/gCArray.h"
#include "base/gCBaseObject.h"

// A Delaunay triangulation that grows point by point and can lose points
// again. Each new point is located by walking across triangles, its triangle
// (or edge, or the hull) is split, and edges are flipped until every
// triangle's circumscribed circle is empty. Points carry a value of the
// caller's.
//
// The side value of a point against a directed edge (x1,y1)->(x2,y2) is
// A*x + B*y + C with A = y2-y1, B = x1-x2, C = y1*x2 - y2*x1; the inside of a
// triangle is where the side values of its three edges are positive.
//
// Results are error codes: kErrNone success, kErrOutOfMemory out of memory, kErrBadParam bad index. A
// triangulation left half-split by running out of memory is not repaired.
// Collinear first points and duplicate points are dropped silently.
class CDelaunayT : public gCBaseObject {
public:
    class CTri;
    class CEdge;

    class CNode {
    public:
        float m_rX = 0, m_rY = 0;
        CEdge* m_pEdge = nullptr;  // one half-edge starting here
        uint32_t m_nID = 0;
    };

    // A directed half-edge of one triangle.
    class CEdge {
    public:
        CNode* m_pFrom = nullptr;
        CNode* m_pTo = nullptr;
        CEdge* m_pSymm = nullptr;      // opposite half-edge; null on the hull
        CEdge* m_pNext = nullptr;      // next edge of the same triangle
        CEdge* m_pHullNext = nullptr;  // on hull edges, the next one of the ring
        CTri* m_pTri = nullptr;
        float m_rA = 0, m_rB = 0, m_rC = 0;

        void SetEnds(CNode* pFrom, CNode* pTo);
        float Side(const CNode* p) const { return m_rA * p->m_rX + m_rB * p->m_rY + m_rC; }
    };

    class CTri {
    public:
        CEdge* m_pEdge = nullptr;
        float m_rCentreX = 0, m_rCentreY = 0, m_rRadius = 0;

        void FindCircle();
        bool InCircle(const CNode* p) const;
    };

    CDelaunayT();
    virtual ~CDelaunayT();

    int Insert(float rX, float rY, unsigned int nID);
    int Nearest(float rX, float rY) const;
    int Delete(int nIndex);
    int DeleteNearest(float rX, float rY);
    void Clear();

    // Read by callers that draw or check the mesh; changed only through the
    // operations above.
    gCArray<CNode*> m_aNodes;
    gCArray<CEdge*> m_aEdges;
    gCArray<CTri*> m_aTris;
    CEdge* m_pHullEdge = nullptr;
    CEdge* m_pLastEdge = nullptr;

private:
    int SearchEdge(CEdge* pEdge, const CNode* pNode);
    int ExpandTri(CEdge* pEdge, CNode* pNode, int nWhere);
    int ExpandHull(CNode* pNode);
    void SwapTest(CEdge* pEdge);

    int InsertLater(CNode* pNode);
    int InsertFirstTriangle(CNode* pNode);
    void DropLastNode();
    CEdge* NewEdge(CNode* pFrom, CNode* pTo);
    CEdge* NewSymm(CEdge* pEdge);
    int MakeTri(CEdge* a, CEdge* b, CEdge* c);
    void RemoveEdge(CEdge* pEdge);
    void RemoveTriangle(CTri* pTri);
    CEdge* HullPrev(CEdge* pEdge) const;
    int Fan(CEdge** apChain, int n, bool bClosed, CNode* pNode, CEdge** ppFirst, CEdge** ppLast);
    bool Flip(CEdge* e);
    void RunSwaps();
    int Retriangulate(gCArray<CEdge*>& aBound, bool bClosed);
    int FindEar(const gCArray<CEdge*>& aBound, bool bClosed) const;
    int CutEar(gCArray<CEdge*>& aBound, int i, bool bClosed);
    int CloseBoundary(gCArray<CEdge*>& aBound);
    void OpenBoundary(gCArray<CEdge*>& aBound, CEdge* pPrev, CEdge* pAfter);

    gCArray<CEdge*> m_aSwapStack;  // edges waiting for the flip test
};

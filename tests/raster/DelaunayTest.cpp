/*
 * Builds triangle meshes by inserting and deleting points, then checks the whole structure by
 * brute force. Each triangle owns three directed edges linked in a loop, and an edge shared by two
 * triangles exists twice, once in each direction, with the two copies pointing at each other. An
 * edge without such a partner is on the hull. CheckMesh tests these links, the triangle count and
 * the empty-circle rule, and the tests call it after changes that could break them, from tiny
 * hand-made cases to random, ring and grid layouts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <vector>

#include "raster/CDelaunay.h"

namespace {

using CNode = CDelaunayT::CNode;
using CEdge = CDelaunayT::CEdge;

// Twice the signed area of a, b, c, worked in double so float rounding doesn't decide the sign.
// With y pointing up it is positive for clockwise corners: (0,0), (10,0), (0,10) gives -100.
double Orient(const CNode* a, const CNode* b, const CNode* c)
{
    return (double(b->m_rY) - a->m_rY) * c->m_rX + (double(a->m_rX) - b->m_rX) * c->m_rY +
           double(a->m_rY) * b->m_rX - double(b->m_rY) * a->m_rX;
}

// Whether p is inside the circle through a, b, c by more than rounding.
bool StrictlyInCircle(const CNode* a, const CNode* b, const CNode* c, const CNode* p)
{
    const double ax = a->m_rX, ay = a->m_rY, bx = b->m_rX, by = b->m_rY, cx = c->m_rX, cy = c->m_rY;
    // l is zero for collinear corners, so the caller must first establish that the triangle has
    // area. For (0,0), (10,0), (0,10) it is 200, and the centre comes out at (5,5).
    const double l = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by));
    const double ux = ((ax * ax + ay * ay) * (by - cy) + (bx * bx + by * by) * (cy - ay) + (cx * cx + cy * cy) * (ay - by)) / l;
    const double uy = ((ax * ax + ay * ay) * (cx - bx) + (bx * bx + by * by) * (ax - cx) + (cx * cx + cy * cy) * (bx - ax)) / l;
    const double r = std::hypot(ax - ux, ay - uy);
    // The margin keeps the triangle's own corners, and other points lying on the circle, from
    // counting as inside through rounding.
    return std::hypot(p->m_rX - ux, p->m_rY - uy) < r * (1 - 1e-4);
}

// Checks the links of the mesh, the hull ring, the triangle count and that no
// point lies inside any triangle's circle.
void CheckMesh(CDelaunayT& d)
{
    for (int i = 0; i < d.m_aEdges.GetSize(); ++i) {
        CEdge* e = d.m_aEdges[i];
        ASSERT_NE(e->m_pTri, nullptr);
        ASSERT_EQ(e->m_pNext->m_pNext->m_pNext, e);
        // With the three-step loop above, this makes the edges of a triangle join end to end.
        ASSERT_EQ(e->m_pNext->m_pFrom, e->m_pTo);
        if (e->m_pSymm) {
            ASSERT_EQ(e->m_pSymm->m_pSymm, e);
            ASSERT_EQ(e->m_pSymm->m_pFrom, e->m_pTo);
        }
    }
    int nHull = 0;
    for (int i = 0; i < d.m_aEdges.GetSize(); ++i)
        nHull += d.m_aEdges[i]->m_pSymm == nullptr;
    int nRing = 0;
    if (d.m_pHullEdge) {
        CEdge* h = d.m_pHullEdge;
        // The walk stops after nHull + 1 steps at the latest, so a ring that never returns to its
        // start fails the count below instead of looping forever.
        do {
            ASSERT_EQ(h->m_pSymm, nullptr);
            ASSERT_EQ(h->m_pHullNext->m_pFrom, h->m_pTo);
            h = h->m_pHullNext;
            ++nRing;
        } while (h != d.m_pHullEdge && nRing <= nHull);
    }
    ASSERT_EQ(nRing, nHull);
    const int n = d.m_aNodes.GetSize();
    if (n < 3) {
        ASSERT_EQ(d.m_aTris.GetSize(), 0);
        return;
    }
    // Follows from Euler's formula for a mesh without holes. A square has 4 nodes and 4 hull
    // edges, so 2 * 4 - 2 - 4 = 2 triangles.
    ASSERT_EQ(d.m_aTris.GetSize(), 2 * n - 2 - nHull);
    for (int i = 0; i < n; ++i) {
        ASSERT_NE(d.m_aNodes[i]->m_pEdge, nullptr);
        ASSERT_EQ(d.m_aNodes[i]->m_pEdge->m_pFrom, d.m_aNodes[i]);
    }
    for (int t = 0; t < d.m_aTris.GetSize(); ++t) {
        CEdge* e = d.m_aTris[t]->m_pEdge;
        ASSERT_EQ(e->m_pTri, d.m_aTris[t]);
        const CNode *a = e->m_pFrom, *b = e->m_pTo, *c = e->m_pNext->m_pTo;
        // Requires one common winding and a non-zero area, which the circle test below needs for
        // its division.
        ASSERT_GT(Orient(a, b, c), 0);
        for (int i = 0; i < n; ++i)
            ASSERT_FALSE(StrictlyInCircle(a, b, c, d.m_aNodes[i])) << "triangle " << t << " point " << i;
    }
}

// Ids follow list order, and a dropped point still uses one up. Insert returns 0 for dropped
// points too, so callers must check the node count to tell.
void InsertAll(CDelaunayT& d, std::initializer_list<std::pair<float, float>> pts)
{
    unsigned int id = 0;
    for (auto [x, y] : pts)
        ASSERT_EQ(d.Insert(x, y, id++), 0);
}

// Counts the edges leaving p. An inner point has one for each triangle around it.
int Degree(CDelaunayT& d, const CNode* p)
{
    int k = 0;
    for (int i = 0; i < d.m_aEdges.GetSize(); ++i)
        k += d.m_aEdges[i]->m_pFrom == p;
    return k;
}

TEST(Delaunay, SmallConfigurations)
{
    struct Case {
        const char* name;
        std::initializer_list<std::pair<float, float>> pts;
        int nNodes, nTris;
    };
    // Before the first triangle exists, a point in line with the first two is dropped. Two equal
    // first points are both kept, and then no later point can form a triangle with them, hence 2
    // nodes and 0 triangles. Once a triangle exists, duplicates are dropped.
    const Case cases[] = {
        {"square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 4, 2},
        {"collinear third dropped", {{0, 0}, {1, 1}, {2, 2}}, 2, 0},
        {"then off the line", {{0, 0}, {1, 1}, {2, 2}, {0, 5}}, 3, 1},
        {"duplicate dropped", {{0, 0}, {10, 0}, {0, 10}, {0, 0}, {10, 0}}, 3, 1},
        {"equal first two", {{1, 1}, {1, 1}, {5, 0}, {0, 5}}, 2, 0},
        {"inside first triangle", {{0, 0}, {10, 0}, {0, 10}, {2, 2}}, 4, 3},
        {"outside one hull edge", {{0, 0}, {10, 0}, {0, 10}, {-3, 5}}, 4, 2},
        {"on an inner edge", {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {5, 5}}, 5, 4},
        {"on a hull edge", {{0, 0}, {10, 0}, {0, 10}, {5, 0}}, 4, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDelaunayT d;
        InsertAll(d, c.pts);
        EXPECT_EQ(d.m_aNodes.GetSize(), c.nNodes);
        EXPECT_EQ(d.m_aTris.GetSize(), c.nTris);
        CheckMesh(d);
    }
}

TEST(Delaunay, PointInsideCircleFlipsTheDiagonal)
{
    CDelaunayT d;
    // The first triangle's circle has centre (5,5) and radius 7.07. The point (10,9) is 6.40 from
    // the centre, so the edge from (10,0) to (0,10) must give way to the other diagonal.
    InsertAll(d, {{0, 0}, {10, 0}, {0, 10}, {10, 9}});
    ASSERT_EQ(d.m_aTris.GetSize(), 2);
    CEdge* pInner = nullptr;
    for (int i = 0; i < d.m_aEdges.GetSize(); ++i) {
        if (d.m_aEdges[i]->m_pSymm)
            pInner = d.m_aEdges[i];
    }
    ASSERT_NE(pInner, nullptr);
    // Adding the end points gives the same sum for either direction of the edge. The y sum tells
    // the diagonals apart: 9 for (0,0) to (10,9), but 10 for the other one.
    const float x = pInner->m_pFrom->m_rX + pInner->m_pTo->m_rX;
    const float y = pInner->m_pFrom->m_rY + pInner->m_pTo->m_rY;
    EXPECT_EQ(x, 10.0f);
    EXPECT_EQ(y, 9.0f);
    CheckMesh(d);
}

TEST(Delaunay, NearestAndDeleteEdgeCases)
{
    CDelaunayT d;
    // An empty mesh has no nearest point, which is -1 here, yet deleting the nearest counts as
    // success.
    EXPECT_EQ(d.Nearest(1, 1), -1);
    EXPECT_EQ(d.DeleteNearest(1, 1), 0);
    InsertAll(d, {{0, 0}, {10, 0}, {0, 10}});
    EXPECT_EQ(d.Nearest(9, 1), 1);
    // With three nodes left, Delete reports success but removes nothing. An index outside the
    // nodes is an error instead.
    EXPECT_EQ(d.Delete(0), 0);
    EXPECT_EQ(d.m_aNodes.GetSize(), 3);
    EXPECT_EQ(d.Delete(3), kErrBadParam);
    EXPECT_EQ(d.Delete(-1), kErrBadParam);
    ASSERT_EQ(d.Insert(3, 3, 7), 0);
    EXPECT_EQ(d.DeleteNearest(3.2f, 3.1f), 0);
    EXPECT_EQ(d.m_aNodes.GetSize(), 3);
    EXPECT_EQ(d.m_aTris.GetSize(), 1);
    CheckMesh(d);
}

TEST(Delaunay, RandomPointsStayDelaunayThroughInsertAndDelete)
{
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> coord(0, 1000);
    CDelaunayT d;
    for (unsigned int i = 0; i < 200; ++i)
        ASSERT_EQ(d.Insert(float(coord(rng)), float(coord(rng)), i), 0);
    CheckMesh(d);
    // Insert then remove one point: a valid mesh of the same size again.
    const int nTris = d.m_aTris.GetSize();
    // The fractions keep this point off the whole-number coordinates used above, so it can't be
    // dropped as a duplicate. It becomes the last node, which is the one deleted next.
    ASSERT_EQ(d.Insert(500.5f, 500.25f, 999), 0);
    ASSERT_EQ(d.Delete(d.m_aNodes.GetSize() - 1), 0);
    EXPECT_EQ(d.m_aTris.GetSize(), nTris);
    CheckMesh(d);
    // Deletes anywhere, hull points included.
    while (d.m_aNodes.GetSize() > 3) {
        // The loop stops at three nodes because Delete would then leave the count unchanged and
        // the n - 1 check would fail.
        const int n = d.m_aNodes.GetSize();
        ASSERT_EQ(d.Delete(int(rng() % unsigned(n))), 0);
        ASSERT_EQ(d.m_aNodes.GetSize(), n - 1);
        // A fatal failure inside CheckMesh leaves just that function, so the wrapper is needed to
        // end the test at the first broken mesh.
        ASSERT_NO_FATAL_FAILURE(CheckMesh(d));
    }
}

TEST(Delaunay, ManyFlipsAndAHighDegreePoint)
{
    // A point in the middle of a ring of points: inserting it flips a long
    // chain of edges and deleting it leaves a boundary of more than 100 edges.
    CDelaunayT d;
    const int nRing = 240;
    for (int i = 0; i < nRing; ++i) {
        const double a = 2 * M_PI * i / nRing;
        // The radii differ, so the ring is an ellipse. On a true circle the empty-circle check
        // would accept any choice of diagonals.
        ASSERT_EQ(d.Insert(float(1000 * std::cos(a)), float(950 * std::sin(a)), unsigned(i)), 0);
    }
    ASSERT_EQ(d.Insert(0.5f, 0.25f, 1000), 0);
    CheckMesh(d);
    // The ring fills nodes 0 to 239, so the centre is node nRing.
    CNode* pCentre = d.m_aNodes[nRing];
    EXPECT_GT(Degree(d, pCentre), 100);
    ASSERT_EQ(d.Delete(nRing), 0);
    // All 240 remaining points are on the hull, so the count is 2 * 240 - 2 - 240 = 238.
    EXPECT_EQ(d.m_aTris.GetSize(), nRing - 2);
    CheckMesh(d);
}

}  // namespace

namespace {

TEST(Delaunay, GridOfCocircularAndCollinearPoints)
{
    for (unsigned int seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        CDelaunayT d;
        // Collinear first points would be dropped, so a corner triangle comes
        // first and the rest follows in random order.
        std::vector<int> order(100);
        std::iota(order.begin(), order.end(), 0);
        // Entry 9 is the point (90,0) and entry 90 is (0,90). With (0,0) they form the first
        // triangle, and the shuffle starts after them.
        std::swap(order[1], order[9]);
        std::swap(order[2], order[90]);
        std::shuffle(order.begin() + 3, order.end(), rng);
        for (int i : order)
            ASSERT_EQ(d.Insert(float(10 * (i % 10)), float(10 * (i / 10)), unsigned(i)), 0);
        // No grid point may be lost, although many fall on existing edges and the four corners of
        // each cell share a circle.
        ASSERT_EQ(d.m_aNodes.GetSize(), 100);
        ASSERT_NO_FATAL_FAILURE(CheckMesh(d));
        while (d.m_aNodes.GetSize() > 3) {
            ASSERT_EQ(d.Delete(int(rng() % unsigned(d.m_aNodes.GetSize()))), 0);
            ASSERT_NO_FATAL_FAILURE(CheckMesh(d));
        }
    }
}

}  // namespace

#pragma once
#include "base/CMatrix.h"
#include "base/gCGeometry.h"

// Mappings between a quadrilateral and an axis-aligned rectangle. Corners
// come as p0, p1, p2, p3: p1 and p3 neighbour p0, p2 is opposite it; p0 maps
// to (left, top), p1 to (right, top), p2 to (right, bottom), p3 to (left,
// bottom). A point a mapping cannot give is NoPoint(); callers test for it.
// Degenerate corners (dragged onto one line, say) make a mapping answer
// NoPoint() everywhere instead of infinities or NaNs.
class CDistortion {
public:
    CDistortion() = delete;

    static gCRPoint NoPoint() { return gCRPoint{1e20f, 1e20f}; }
    static bool IsNoPoint(const gCRPoint& p) { return p.x == 1e20f && p.y == 1e20f; }

    class CDistortionBase {
    public:
        virtual ~CDistortionBase() = default;
        // Quadrilateral point to rectangle point; NoPoint() outside. Each
        // corner maps exactly onto its rectangle corner: the inside test
        // allows for the rounding of single precision, and a point within
        // that slack of an edge lands on the edge.
        virtual gCRPoint Transform(gCRPoint q) const = 0;
        // The same without the inside test.
        virtual gCRPoint TransformUnclipped(gCRPoint q) const = 0;
        // Rectangle point to quadrilateral point.
        virtual gCRPoint Reverse(gCRPoint r) const = 0;
    };

    // The projective mapping.
    class CPerspective : public CDistortionBase {
    public:
        void CreateMapping(const gCRPoint corners[4], const gCRRect& rect);
        gCRPoint Transform(gCRPoint q) const override;
        gCRPoint TransformUnclipped(gCRPoint q) const override;
        gCRPoint Reverse(gCRPoint r) const override;

        float m_rWidth = 0, m_rHeight = 0;
        float m_rLeft = 0, m_rTop = 0;
        gCRPoint m_ptOrigin;
        float m_rG = 0, m_rH = 0;    // (t2 - 1) / s2 and (s2 - 1) / t2
        float m_rG1 = 0, m_rH1 = 0;  // g + 1 and h + 1
        CMatrix2x2 m_mInverse;       // inverse of the edge matrix
        float m_aReverse[4] = {};    // (1 - t2) / D, (1 - s2) / D, s2 / D, t2 / D
        CMatrix2x2 m_mEdges;         // columns u = p1 - p0 and v = p3 - p0

    private:
        // Unit-square coordinates (a, b) of q; whether they could be formed.
        bool UnitCoords(gCRPoint q, float& a, float& b) const;

        bool m_fValid = false;
    };

    // The bilinear patch P(a, b) = p0 + a A + b B + a b C.
    class CBilinear : public CDistortionBase {
    public:
        void CreateMapping(const gCRPoint corners[4], const gCRRect& rect);
        gCRPoint Transform(gCRPoint q) const override;
        gCRPoint TransformUnclipped(gCRPoint q) const override;
        gCRPoint Reverse(gCRPoint r) const override;

        float m_vA[2] = {};  // p1 - p0
        float m_vB[2] = {};  // p3 - p0
        float m_vC[2] = {};  // p2 + p0 - p1 - p3
        double m_dAB = 0;    // A x B
        double m_dAC = 0;    // A x C
        float m_rBC = 0;     // B x C
        float m_rWidth = 0, m_rHeight = 0, m_rLeft = 0, m_rTop = 0;
        gCRPoint m_aCorners[4];

    private:
        gCRPoint Solve(gCRPoint q, bool fClip) const;
    };
};

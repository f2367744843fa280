#pragma once
#include <cstdint>

#include "base/gCGeometry.h"

// The quadrilateral that one stroke segment fills, between its start edge
// (left and right corner) and its end edge, and the row-by-row spans that
// cover it. A position inside it is (v, u) in a point's x and y: v along the
// segment from 0 on the start edge to 1 on the end edge, u across it from 0
// on the left side to 1 on the right side.
class CSegmentQuad {
public:
    // How the quadrilateral is filled: whole, or, when its edges cross at a
    // tight turn, only the triangle on the right corners' side of the crossing
    // (kModeRight) or on the left corners' side (kModeLeft).
    static constexpr int32_t kModeWhole = -1;
    static constexpr int32_t kModeRight = 5;
    static constexpr int32_t kModeLeft = 6;

    // The cells of one row that the quadrilateral covers, x0..x1 - 1, with
    // the anti-aliasing ramps at both ends.
    struct SSpan {
        int32_t m_nFirst = 0;
        int32_t m_nEnd = 0;
        int32_t m_nLeftRampEnd = 0;    // cells left of it ramp up
        int32_t m_nRightRampStart = 0; // cells from it on ramp down
        float m_rLeft = 0;
        float m_rRight = 0;
        float m_rLeftFactor = 1;
        float m_rRightFactor = 1;
        gCRPoint m_ptLeft;  // (v, u) at m_rLeft
        gCRPoint m_ptDelta; // change of (v, u) per cell

        // Coverage of cell x, 0..256.
        uint32_t Coverage(int32_t x) const;
        // (v, u) of cell x, each clamped to 0..1.
        gCRPoint Position(int32_t x) const;
    };

    CSegmentQuad(gCRPoint ptStartLeft, gCRPoint ptStartRight, gCRPoint ptEndLeft, gCRPoint ptEndRight);

    // The fill mode of a segment whose end travels in direction ptDirection
    // with ptAcross across it: kModeWhole when the start and end edges do
    // not cross, else the side to keep; ptCrossing receives the crossing.
    int32_t FoldMode(gCRPoint ptDirection, gCRPoint ptAcross, gCRPoint& ptCrossing) const;

    // Rows nFirst..nEnd - 1 to visit in a map of the height. A horizontal
    // side at the top or bottom keeps the row lying on it out.
    void Rows(int32_t nMapHeight, int32_t& nFirst, int32_t& nEnd) const;

    // The span of row y in a map of the width; false when the row has none.
    bool Span(int32_t y, int32_t nMode, gCRPoint ptCrossing, int32_t nMapWidth, SSpan& span) const;

    // The distance between the two sides at v, in cells.
    float Width(float v) const;

    // The positions (v, u) and widths of the span's first n cells, several
    // cells at a time where the processor allows; the same values as
    // Position and Width, bit for bit.
    void SpanRow(const SSpan& span, int32_t n, float* pV, float* pU, float* pWidth) const;
    // The cell-by-cell form of SpanRow.
    void SpanRowScalar(const SSpan& span, int32_t nFrom, int32_t n, float* pV, float* pU, float* pWidth) const;

    // The side vectors of the start and end edges, from left to right.
    gCRPoint StartAcross() const { return {m_ptStartRight.x - m_ptStartLeft.x, m_ptStartRight.y - m_ptStartLeft.y}; }
    gCRPoint EndAcross() const { return {m_ptEndRight.x - m_ptEndLeft.x, m_ptEndRight.y - m_ptEndLeft.y}; }

private:
    struct SRowEnds;
    void AddEdgeCrossing(SRowEnds& ends, gCRPoint a, gCRPoint b, float y, gCRPoint ptPosition) const;
    void AddSideCrossing(SRowEnds& ends, bool fRight, float y) const;
    bool NearMiddleCorner(float y) const;
    void ExtendLeftEnd(SRowEnds& ends, float y, SSpan& span) const;
    void ExtendRightEnd(SRowEnds& ends, float y, SSpan& span) const;

    gCRPoint m_ptStartLeft, m_ptStartRight, m_ptEndLeft, m_ptEndRight;
    float m_rLeftSlope = 0, m_rRightSlope = 0;   // |dx / dy| of each side
    float m_rLeftFactor = 1, m_rRightFactor = 1; // min(1, 1 / slope)
    float m_rMiddleCorners[2] = {};              // the second and third corner y
};

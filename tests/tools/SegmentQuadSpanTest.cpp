#include "tools/CSegmentQuad.h"
#include <gtest/gtest.h>
#include <algorithm>

namespace {

// Thin segments at the start of a stroke that turns: their sides lie nearly
// level, and no row's span may reach beyond the quad's corners (a span once
// ran across the whole canvas there).
TEST(SegmentQuadSpan, NoSpanLeavesTheQuadsCorners)
{
    const gCRPoint quads[][4] = {
        {{28.2f, 65.5f}, {16.7f, 96.3f}, {29.4f, 66.0f}, {17.9f, 96.8f}},
        {{29.4f, 66.0f}, {17.9f, 96.8f}, {29.9f, 65.7f}, {20.8f, 97.3f}},
        {{29.9f, 65.7f}, {20.8f, 97.3f}, {30.3f, 65.5f}, {23.7f, 97.7f}},
        {{30.3f, 65.5f}, {23.7f, 97.7f}, {33.2f, 65.5f}, {29.6f, 98.1f}},
    };
    for (const auto& q : quads) {
        const CSegmentQuad quad(q[0], q[1], q[2], q[3]);
        const float lo = std::min({q[0].x, q[1].x, q[2].x, q[3].x});
        const float hi = std::max({q[0].x, q[1].x, q[2].x, q[3].x});
        gCRPoint ptCrossing;
        const int32_t nMode = quad.FoldMode({1, 0}, {0, 1}, ptCrossing);
        for (int32_t mode : {nMode, CSegmentQuad::kModeWhole}) {
            for (int32_t y = 60; y < 104; ++y) {
                CSegmentQuad::SSpan span;
                if (!quad.Span(y, mode, ptCrossing, 160, span))
                    continue;
                EXPECT_GE(span.m_nFirst, int32_t(lo) - 1) << q[0].x << " row " << y;
                EXPECT_LE(span.m_nEnd, int32_t(hi) + 3) << q[0].x << " row " << y;
            }
        }
    }
}

} // namespace

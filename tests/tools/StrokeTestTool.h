/*
 * Stands in for a real brush so that tests can look at the segments the base class produces. The
 * base calls RenderSegment, which notes the kind, edges, end point and flags and then returns the
 * error a test has chosen. The remaining overrides answer from plain members, so a test changes
 * spacing, size or flow by setting a field before the stroke.
 */
#pragma once
#include "tools/CToolBase.h"
#include <vector>

// A tool for the stroke tests: a fixed size and spacing, and a renderer that
// only notes each segment it is handed (or fails on request).
class CStrokeTestTool : public CToolBase {
public:
    struct SSeen {
        int32_t kind;
        gCRPoint start[2];
        gCRPoint end[2];
        CStrokePoint endPoint;
        int32_t reversed;
        int32_t invalidateOnly;
    };

    // Called from this constructor's body, where the fields below already hold their defaults and
    // virtual calls reach the overrides of this class. From the base constructor they would not.
    explicit CStrokeTestTool(int32_t type = 4911) : CToolBase(type) { InitializeTool(); }

    using CToolBase::IsCorner;
    using CToolBase::MidPoint;

    void SetupDerivedTool() override {}
    float SizeLowLimit() override { return m_rLow; }
    float SizeHighLimit() override { return m_rHigh; }
    int SetLocalToolProperty(int, float) override { return kErrNone; }
    float GetLocalToolProperty(int) override { return 0; }
    float ToolAdvance(float) override { return m_rAdvance; }
    int ContinuousFlow() override { return m_fContinuous; }
    void PutToSurface(CPaintCell&, int, const gCRPoint&, float, uint32_t) override {}

    int RenderSegment(CLayerNavs*, gCRect& rect) override
    {
        m_aSeen.push_back({m_nSegmentKind, {m_aStartEdge[0], m_aStartEdge[1]}, {m_aEndEdge[0], m_aEndEdge[1]},
                           m_ptSegEnd, m_fReversed, m_fInvalidateOnly});
        rect = {0, 0, 1, 1};
        // The end edge becomes the next segment's start edge, so that the segments join up. This
        // has to come after the noting, or the noted start would equal the end.
        std::copy(m_aEndEdge, m_aEndEdge + 2, m_aStartEdge);
        return m_nFailWith;
    }

    float m_rLow = 10.0f;
    float m_rHigh = 10.0f;
    float m_rAdvance = 1.0f;
    int m_fContinuous = 0;
    int m_nFailWith = kErrNone;
    std::vector<SSeen> m_aSeen;
};

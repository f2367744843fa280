#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "cells/STransitSettings.h"

TEST(TransitWeight, StraightCoverage)
{
    struct Case {
        float rStrength;
        uint32_t nCoverage;
        int32_t nWeight;
    };
    const Case aCases[] = {
        {1.0f, 65535, 256}, {1.0f, 32768, 128}, {1.0f, 32896, 129}, {1.0f, 0, 0},
        {1.0f, 127, 0},     {1.0f, 128, 1},     {0.5f, 65535, 128}, {0.25f, 32768, 32},
    };
    for (const Case& c : aCases) {
        STransitSettings s;
        s.m_rStrength = c.rStrength;
        EXPECT_EQ(s.Weight(c.nCoverage), c.nWeight) << c.rStrength << " " << c.nCoverage;
    }
}

// Threshold 0.5, a ramp over half the rest, no plateau, a fall over all the
// rest down to a quarter.
TEST(TransitWeight, CoverageCurve)
{
    STransitSettings s;
    s.m_fCurve = true;
    s.m_rThreshold = 0.5f;
    s.m_rRamp = 0.5f;
    s.m_rPlateau = 0;
    s.m_rFall = 1;
    s.m_rEndLevel = 0.25f;
    struct Case {
        uint32_t nCoverage;
        int32_t nWeight;
    };
    const Case aCases[] = {
        {0, 0}, {32767, 0}, {32768, 0}, {40960, 128}, {49152, 256}, {57344, 160}, {65535, 64},
    };
    for (const Case& c : aCases)
        EXPECT_NEAR(s.Weight(c.nCoverage), c.nWeight, 1) << c.nCoverage;
    // No ramp: everything above the threshold counts fully until the fall.
    s.m_rRamp = 0;
    s.m_rPlateau = 1;
    EXPECT_EQ(s.Weight(32769), 256);
    EXPECT_EQ(s.Weight(65534), 256);
    // Full coverage lies past the plateau: the end level.
    EXPECT_EQ(s.Weight(65535), 64);
}

TEST(TransitWeight, BadStrengthPaintsNothing)
{
    for (float r : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        STransitSettings s;
        s.m_rStrength = r;
        EXPECT_EQ(s.Weight(65535), 0);
    }
    STransitSettings s;
    s.m_rStrength = std::numeric_limits<float>::infinity();
    EXPECT_EQ(s.Weight(65535), 256);
}

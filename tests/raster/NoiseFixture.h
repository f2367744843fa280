#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <initializer_list>

#include "base/gCMemory.h"
#include "raster/CNoise.h"

// The noise procedures share the generators CNoise::m_rndRand (whose word 0
// seeds every lattice) and CNoise::m_rndMutate: each test may change them
// and leaves them, and the memory procedures, as it found them, so that the
// order of tests does not matter.
class NoiseFixture : public testing::Test {
protected:
    void SetUp() override
    {
        m_rndRandSaved = CNoise::m_rndRand;
        m_rndMutateSaved = CNoise::m_rndMutate;
    }
    void TearDown() override
    {
        CNoise::m_rndRand = m_rndRandSaved;
        CNoise::m_rndMutate = m_rndMutateSaved;
        gCMemory::ResetProcs();
    }
    static void Seed(uint32_t w0) { CNoise::m_rndRand.w0 = w0; }

private:
    CRandom m_rndRandSaved;
    CRandom m_rndMutateSaved;
};

inline const char* NameOf(CNoise::ENoiseType eType) { return CNoise::m_csName[uint32_t(eType) + 1]; }

// A tiled type without shear, at a pixel well inside the frame.
inline uint16_t Tiled(CNoise::ENoiseType eType, float u, float v, float rExtentU, float rExtentV)
{
    return CNoise::NoiseProcTiled(eType)(100.0f, 0, 0.0f, 10, 10, 1000, u, v, rExtentU, rExtentV, 0);
}

// The distance between two 16-bit values on the circle (spirals and
// the like wrap from 65535 to 0).
inline int WrapDistance(int a, int b)
{
    const int d = std::abs(a - b);
    return d < 32768 ? d : 65536 - d;
}

// A tiled type repeats one frame further along u, along v and back
// along both, for frames of 1 x 1 and 2 x 3 base periods, within nSlack
// (float rounding of the sample position).
inline void ExpectTiledRepeats(CNoise::ENoiseType eType, std::initializer_list<gCRPoint> points, int nSlack)
{
    const gCRPoint& period = CNoise::m_ptTileBasePeriod[uint32_t(eType)];
    for (const gCRPoint n : {gCRPoint{1, 1}, gCRPoint{2, 3}}) {
        const float eu = n.x * period.x;
        const float ev = n.y * period.y;
        for (const gCRPoint& p : points) {
            SCOPED_TRACE(testing::Message() << NameOf(eType) << " extents " << n.x << "x" << n.y
                                            << " at " << p.x << ", " << p.y);
            auto at = [&](float u, float v) { return Tiled(eType, u, v, eu, ev); };
            const int nValue = at(p.x, p.y);
            EXPECT_LE(WrapDistance(at(p.x + eu, p.y), nValue), nSlack);
            EXPECT_LE(WrapDistance(at(p.x, p.y + ev), nValue), nSlack);
            EXPECT_LE(WrapDistance(at(p.x - eu, p.y - ev), nValue), nSlack);
        }
    }
}

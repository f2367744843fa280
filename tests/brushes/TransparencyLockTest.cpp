// A layer with its transparency locked keeps the alpha of every cell under
// every brush, whether the brush paints cells as it goes, smears them or
// lays its stroke down at pen-up: transparent cells stay transparent, and
// painted cells take the paint's colour at their own opacity.
#include "BrushCases.h"
#include "BrushStroke.h"
#include "base/gMaths.h"

using namespace brushstroke;

namespace {

// Left of this column the layer holds paint, striped in colour and opacity;
// right of it nothing. The test stroke runs across both.
constexpr int32_t kPaintedEnd = 80;

CPaintCell Before(int32_t x, int32_t y)
{
    static constexpr uint32_t kStripes[] = {0xFF2050C0u, 0x80C03020u, 0xFF30A040u, 0xC0E0D020u};
    if (x >= kPaintedEnd)
        return CPaintCell{};
    return CPaintCell{kStripes[(x / 4 + y / 4) % 4], uint16_t(20 + 10 * (x % 7)), 1, 0};
}

class TransparencyLockTest : public BrushStrokeTest {
protected:
    // The brush's stroke across the striped layer, locked or not.
    std::vector<CPaintCell> StrokeAcross(const SBrushCase& c, bool locked)
    {
        InitSinCosLut();
        m_PrepareLayer = [locked](CLayer& layer) {
            layer.m_fPreserveTransparency = locked ? 1 : 0;
            CPaintCellNav nav(&layer.m_Cells, nullptr);
            for (int32_t y = 0; y < kSide; ++y)
                for (int32_t x = 0; x < kPaintedEnd; ++x) {
                    CPaintCell cell = Before(x, y);
                    nav.SetRandomCell(x, y, &cell);
                }
        };
        SImageSource source;
        std::unique_ptr<CToolBase> tool = c.make(source);
        tool->m_rSize = 0.3f;
        return Stroke(*tool, Line());
    }
};

TEST_F(TransparencyLockTest, EveryBrushKeepsEveryCellsAlphaAndStillPaintsThePaintedCells)
{
    for (const SBrushCase& c : kBrushCases) {
        SCOPED_TRACE(c.name);
        // Unlocked, the stroke changes opacity somewhere: the locked run below
        // is a real test of the lock.
        const std::vector<CPaintCell> free = StrokeAcross(c, false);
        bool fOpacityChanged = false;
        for (int32_t y = 0; y < kSide && !fOpacityChanged; ++y)
            for (int32_t x = 0; x < kSide && !fOpacityChanged; ++x)
                fOpacityChanged = At(free, x, y).Alpha() != Before(x, y).Alpha();
        EXPECT_TRUE(fOpacityChanged);

        const std::vector<CPaintCell> locked = StrokeAcross(c, true);
        int nAlphaChanged = 0;
        bool fPaintChanged = false;
        for (int32_t y = 0; y < kSide; ++y)
            for (int32_t x = 0; x < kSide; ++x) {
                const CPaintCell& before = Before(x, y);
                const CPaintCell& after = At(locked, x, y);
                nAlphaChanged += after.Alpha() != before.Alpha();
                fPaintChanged |= x < kPaintedEnd && (after.m_nColour != before.m_nColour ||
                                                     after.m_nHeight != before.m_nHeight);
            }
        EXPECT_EQ(nAlphaChanged, 0);
        EXPECT_TRUE(fPaintChanged);
    }
}

} // namespace

// The unmatte adjustment: the separation the matte and fore colours give,
// and on a small painting: white paper cleared from black line art with
// the heights kept, the transparency lock not holding it back, and redo
// taking the kept matte.
#include "AdjustFixture.h"
#include "CellRowsKit.h"
#include "filters/CUnMatteDlg.h"
#include "filters/UnMatteRows.h"
#include "tools/CToolBase.h"
#include <memory>

namespace {

uint32_t Separated(CUnMatteDlg& pane, uint32_t pixel)
{
    return pane.Separation().Extract(CPixel(pixel), CToolBase::m_gtGammaTable).m_nValue;
}

// The grey whose linear value is nearest one half.
uint32_t HalfGrey()
{
    uint32_t best = 0;
    for (uint32_t c = 0; c < 256; ++c)
        if (std::abs(int(CToolBase::m_gtGammaTable.m_aToLinear[c]) - 2048) <
            std::abs(int(CToolBase::m_gtGammaTable.m_aToLinear[best]) - 2048))
            best = c;
    return 0xFF000000u | best << 16 | best << 8 | best;
}

TEST(UnMatte, WhiteMatteAndBlackForeClearWhiteKeepBlackAndHalveGrey)
{
    CUnMatteDlg pane;
    EXPECT_EQ(Separated(pane, 0xFFFFFFFFu), 0u);
    EXPECT_EQ(Separated(pane, 0xFF000000u), 0xFF000000u);
    EXPECT_EQ(Separated(pane, 0x80000000u), 0x80000000u);
    EXPECT_EQ(Separated(pane, 0x00123456u), 0u);
    const uint32_t half = Separated(pane, HalfGrey());
    EXPECT_EQ(half & 0xFFFFFFu, 0u) << "grey is black seen through the paper";
    EXPECT_NEAR(double(half >> 24), 128.0, 2.0);
    // Without a fore colour the reach is the same: black against white.
    pane.SetMatteColour(CPixel(0), 1, 0);
    EXPECT_EQ(pane.Fore().m_nValue, 0u);
    EXPECT_EQ(Separated(pane, HalfGrey()), half);
}

TEST(UnMatte, AForeColourEqualToTheMatteClearsEveryOtherColour)
{
    CUnMatteDlg pane;
    pane.SetMatteColour(CPixel(0x80C0E0A0u), 0, 0);
    pane.SetMatteColour(CPixel(0x40C0E0A0u), 1, 0);
    EXPECT_EQ(pane.Matte().m_nValue, 0xFFC0E0A0u);
    EXPECT_EQ(pane.Fore().m_nValue, 0xFFC0E0A0u);
    EXPECT_EQ(pane.Separation().m_rTolerance, 0.0f);
    EXPECT_EQ(Separated(pane, 0xFFC0E0A0u), 0u);
    EXPECT_EQ(Separated(pane, 0xFFC0E0A1u), 0x00C0E0A1u);
    EXPECT_EQ(Separated(pane, 0xFF000000u), 0x00000000u);
}

// The separation in vector code gives the plain rows' bits on every
// target: white paper with black fore, no fore colour, a fore colour equal
// to the matte (reach 0), and random pairs; colours often lie next to the
// matte, where the alpha thins out.
TEST(UnMatteRows, VectorRowsEqualThePlainRowsOnEveryTarget)
{
    std::mt19937 random(1050);
    const uint32_t pairs[][2] = {{0xFFFFFFFFu, 0xFF000000u}, {0xFFFFFFFFu, 0}, {0xFFC0E0A0u, 0xFFC0E0A0u},
                                 {0xFF000000u, 0xFF808080u}, {0xFF3366CCu, 0xFFEEDD11u}};
    std::vector<std::pair<uint32_t, uint32_t>> colours;
    for (const auto& pair : pairs)
        colours.emplace_back(pair[0], pair[1]);
    for (int i = 0; i < 6; ++i)
        colours.emplace_back(uint32_t(random()), random() % 4 ? uint32_t(random()) : 0u);
    const auto tables = std::make_unique<UnMatteRows::STables>();
    for (const auto& [matte, fore] : colours) {
        CUnMatteDlg pane;
        pane.SetMatteColour(CPixel(matte), 0, 0);
        pane.SetMatteColour(CPixel(fore), 1, 0);
        UnMatteRows::MakeTables(pane.Separation(), CToolBase::m_gtGammaTable, *tables);
        const uint32_t near = pane.Matte().m_nValue;
        cellrows::ExpectVectorRowsEqualPlain(
            [&](const CPaintCell* from, CPaintCell* to, int32_t n) { UnMatteRows::UnMatteRowScalar(from, to, n, *tables); },
            [&](const CPaintCell* from, CPaintCell* to, int32_t n) { UnMatteRows::UnMatteRow(from, to, n, *tables); },
            [&](std::mt19937& r) {
                if (r() % 3)
                    return cellrows::EdgeColour(r);
                // The matte with each channel moved a step or two.
                uint32_t c = near;
                for (int shift = 0; shift < 24; shift += 8) {
                    const int v = int(c >> shift & 0xFF) + int(r() % 5) - 2;
                    c = (c & ~(0xFFu << shift)) | uint32_t(std::clamp(v, 0, 255)) << shift;
                }
                return (c & 0xFFFFFFu) | (r() % 2 ? 0xFF000000u : uint32_t(r()) << 24);
            },
            random, "matte " + std::to_string(matte) + " fore " + std::to_string(fore));
    }
}

class UnMatteAdjust : public AdjustFixture<CTestPane<CUnMatteDlg>> {};

TEST_F(UnMatteAdjust, PaperClearsLinesStayAndTheLockDoesNotHoldItBack)
{
    Paint(0, 0, kW, kH, CPaintCell{0xFFFFFFFFu, 400, 0x20, 0});
    Paint(10, 0, 12, kH, CPaintCell{0xFF000000u, 600, 0x20, 0});
    Layer().m_fPreserveTransparency = 1;
    ASSERT_EQ(Accept(), kErrNone);
    EXPECT_EQ(Cell(3, 3), (CPaintCell{0, 400, 0x20, 0}));
    EXPECT_EQ(Cell(11, 3), (CPaintCell{0xFF000000u, 600, 0x20, 0}));
    // Redo takes the kept matte, whatever the pane holds now.
    const std::vector<CPaintCell> cleared = Cells();
    ASSERT_EQ(m_Undo.DoUndoRedo(1), kErrNone);
    EXPECT_EQ(Cell(3, 3), (CPaintCell{0xFFFFFFFFu, 400, 0x20, 0}));
    m_Pane.SetMatteColour(CPixel(0xFF000000u), 0, 0);
    ASSERT_EQ(m_Undo.DoUndoRedo(0), kErrNone);
    EXPECT_EQ(Cells(), cleared);
}

} // namespace

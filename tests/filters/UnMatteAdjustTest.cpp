// The unmatte adjustment: the separation the matte and fore colours give,
// and on a small painting: white paper cleared from black line art with
// the heights kept, the transparency lock not holding it back, and redo
// taking the kept matte.
#include "AdjustFixture.h"
#include "filters/CUnMatteDlg.h"
#include "tools/CToolBase.h"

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

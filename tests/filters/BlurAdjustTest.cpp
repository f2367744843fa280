// The blur adjustment on a small painting: the packing's plain and vector
// forms, the rendered look written back as flat paint, transparency and its
// lock, the selection's unselected and half-selected cells, and the accept
// road as one undo step.
#include <gtest/gtest.h>

#include "AdjustFixture.h"
#include "filters/BlurPacking.h"
#include "filters/CBlurDlg.h"
#include <random>
#include <vector>

namespace {

using BlurPacking::EPack;

TEST(BlurPacking, VectorRowsEqualThePlainRowsOnOddWidths)
{
    std::mt19937 random(105);
    for (const int32_t n : {1, 3, 7, 15, 17, 31, 33, 63, 101}) {
        std::vector<uint32_t> pixels(size_t(n) + 1);
        for (uint32_t& p : pixels)
            p = random();
        // Rows of only opaque, only clear and mixed alphas.
        for (const uint32_t alphaMask : {0xFF000000u, 0x00000000u, 0xFFFFFFFFu}) {
            std::vector<uint32_t> row(pixels);
            for (uint32_t& p : row)
                p = alphaMask == 0xFFFFFFFFu ? p : (p & 0xFFFFFFu) | alphaMask;
            for (const EPack pack : {EPack::kAlphaRed, EPack::kGreenBlue, EPack::kPremultipliedGreenBlue}) {
                std::vector<uint32_t> plain(size_t(n) + 1, 0xDEADBEEFu), vector(plain);
                const auto a = BlurPacking::PackRowScalar(row.data(), plain.data(), n, pack);
                const auto b = BlurPacking::PackRow(row.data(), vector.data(), n, pack);
                EXPECT_EQ(plain, vector) << n << " " << int(pack);
                EXPECT_EQ(a.fTransparent, b.fTransparent) << n;
                EXPECT_EQ(a.fVisible, b.fVisible) << n;
            }
        }
    }
    // The words of one pixel: alpha 128, red 255, green 64, blue 1.
    const uint32_t p = 0x80FF4001u;
    EXPECT_EQ(BlurPacking::PackWord(p, EPack::kAlphaRed), ((128u * 257) << 16) | ((255u * 128 * 0x10202) >> 16));
    EXPECT_EQ(BlurPacking::PackWord(p, EPack::kGreenBlue), ((64u * 257) << 16) | 257u);
    // Full channels at full alpha scale to 0xFFFE: 255 × 255 × 0x10202 >> 16.
    EXPECT_EQ(BlurPacking::PackWord(0xFFFFFFFFu, EPack::kPremultipliedGreenBlue), 0xFFFE0000u | 0xFFFEu);
}

// The blur pane, keeping the rendered look the blur starts from.
class BlurPane : public CTestPane<CBlurDlg> {
public:
    using CTestPane<CBlurDlg>::CTestPane;
    int DoAdjustment(CLayer* destination, CLayer* source, gCRect rect, int preview) override
    {
        if (CImage* image = LayerImage(); image && m_aLit.empty()) {
            void* bits = nullptr;
            image->Lock(bits);
            for (int32_t y = 0; y < image->Height(); ++y)
                for (int32_t x = 0; x < image->Width(); ++x)
                    m_aLit.push_back(reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(bits) +
                                                                       int64_t(y) * image->SW())[x]);
        }
        return CBlurDlg::DoAdjustment(destination, source, rect, preview);
    }

    std::vector<uint32_t> m_aLit;
};

class BlurAdjust : public AdjustFixture<BlurPane> {
protected:
    int Blur(float radius)
    {
        m_Pane.SetRadius(radius);
        return Accept();
    }
};

TEST_F(BlurAdjust, RadiusZeroWritesTheRenderedLookAsFlatPaint)
{
    Paint(0, 0, kW, kH, CPaintCell{0xFF336699u, 900, 0x41, 7});
    ASSERT_EQ(Blur(0.0f), kErrNone);
    ASSERT_EQ(m_Pane.m_aLit.size(), size_t(kW * kH));
    for (int32_t y = 0; y < kH; ++y)
        for (int32_t x = 0; x < kW; ++x) {
            const uint32_t lit = m_Pane.m_aLit[size_t(y * kW + x)];
            ASSERT_EQ(Cell(x, y), (CPaintCell{lit | 0xFF000000u, 0, 0, 0})) << x << "," << y;
        }
}

TEST_F(BlurAdjust, AnEdgeSpreadsAndOpacityAndTransparencyAreKeptWhereTheyMust)
{
    // A red opaque half beside a clear half: the blur spreads the red into
    // the clear half, fading its alpha, and moves the edge's colour.
    Paint(0, 0, kW / 2, kH, CPaintCell{0xFFFF0000u, 300, 0, 0});
    ASSERT_EQ(Blur(4.0f), kErrNone);
    const CPaintCell inside = Cell(2, 15), edge = Cell(kW / 2, 15), far = Cell(kW - 1, 15);
    EXPECT_EQ(inside.m_nColour >> 24, 255u);
    EXPECT_EQ(inside.m_nHeight, 0);
    EXPECT_GT(edge.Alpha(), 0u);
    EXPECT_LT(edge.Alpha(), 255u);
    EXPECT_EQ(edge.m_nColour & 0xFFFFu, 0u) << "the red spread kept no green or blue";
    EXPECT_LT(far.Alpha(), edge.Alpha());
}

TEST_F(BlurAdjust, ALockedTransparencyKeepsEveryAlphaAndTheClearCells)
{
    Paint(0, 0, kW / 2, kH, CPaintCell{0xFFFF0000u, 0, 0, 0});
    Paint(kW / 2, 0, kW, kH, CPaintCell{0x800000FFu, 50, 0, 0});
    Layer().m_fPreserveTransparency = 1;
    const std::vector<CPaintCell> before = Cells();
    ASSERT_EQ(Blur(6.0f), kErrNone);
    const std::vector<CPaintCell> after = Cells();
    for (size_t i = 0; i < after.size(); ++i)
        ASSERT_EQ(after[i].Alpha(), before[i].Alpha()) << i;
    // The colours mixed across the edge under the lock.
    const CPaintCell edge = Cell(kW / 2 - 1, 15);
    EXPECT_GT(edge.m_nColour & 0xFFu, 0u);
    // A clear cell of a locked layer stays exactly as it was.
    Paint(0, 0, 1, 1, CPaintCell{0x00000000u, 77, 0, 0});
    const CPaintCell clear = Cell(0, 0);
    ASSERT_EQ(Blur(6.0f), kErrNone);
    EXPECT_EQ(Cell(0, 0), clear);
}

TEST_F(BlurAdjust, AClearLayerAreaIsWipedHeightIncluded)
{
    Paint(0, 0, kW, kH, CPaintCell{0x00000000u, 500, 1, 0});
    // One visible cell makes the layer worth adjusting; blur it into the area.
    Paint(0, 0, 1, 1, CPaintCell{0xFF00FF00u, 0, 0, 0});
    ASSERT_EQ(Blur(0.0f), kErrNone);
    EXPECT_EQ(Cell(kW - 1, kH - 1), (CPaintCell{0, 0, 0, 0}));
}

TEST_F(BlurAdjust, UnselectedCellsStayAndHalfSelectedOnesEndHalfWay)
{
    const CPaintCell paint{0xFF204080u, 1000, 0, 0};
    Paint(0, 0, kW, kH, paint);
    Select(0, 0, kW, kH, 0xFFFF);
    Select(10, 10, 20, 20, 0);
    Select(20, 10, 22, 20, 0x8080);
    ASSERT_EQ(Blur(0.0f), kErrNone);
    EXPECT_EQ(Cell(5, 5), paint);
    EXPECT_EQ(Cell(25, 15), paint);
    const CPaintCell adjusted{0xFF204080u, 0, 0, 0};
    EXPECT_EQ(Cell(12, 12), adjusted);
    // Half-selected: the flat paint's height 0 went half-way back to 1000.
    CPaintCell half{0, 0, 0, 0};
    half.Lerp255(paint, 0x80);
    EXPECT_EQ(Cell(21, 15).m_nHeight, half.m_nHeight);
    EXPECT_GT(half.m_nHeight, 400);
    EXPECT_LT(half.m_nHeight, 600);
}

TEST_F(BlurAdjust, AcceptIsOneUndoStepThatUndoesExactlyAndRedoes)
{
    Paint(5, 5, 25, 20, CPaintCell{0xFF0000FFu, 640, 0x21, 3});
    const std::vector<CPaintCell> before = Cells();
    ASSERT_EQ(Blur(8.0f), kErrNone);
    const std::vector<CPaintCell> blurred = Cells();
    ASSERT_NE(blurred, before);
    ASSERT_TRUE(m_Undo.CanUndo());
    ASSERT_EQ(m_Undo.DoUndoRedo(1), kErrNone);
    EXPECT_EQ(Cells(), before);
    EXPECT_FALSE(m_Undo.CanUndo());
    // Redo sends the kept record again, whatever the pane holds now.
    m_Pane.SetRadius(1.0f);
    ASSERT_EQ(m_Undo.DoUndoRedo(0), kErrNone);
    EXPECT_EQ(Cells(), blurred);
}

TEST_F(BlurAdjust, HiddenLockedAndEmptyLayersAreRefused)
{
    EXPECT_EQ(m_Pane.PrepareCommonShow(0, 0), kErrHandled) << "an empty layer";
    Paint(0, 0, 4, 4, CPaintCell{0xFF000000u, 0, 0, 0});
    Layer().m_fVisible = 0;
    EXPECT_EQ(m_Pane.PrepareCommonShow(0, 0), kErrHandled) << "a hidden layer";
    Layer().m_fVisible = 1;
    Layer().m_fLockAll = 1;
    EXPECT_EQ(m_Pane.PrepareCommonShow(0, 0), kErrHandled) << "a locked layer";
    Layer().m_fLockAll = 0;
    EXPECT_EQ(m_Pane.PrepareCommonShow(0, 0), kErrNone);
    EXPECT_EQ(m_Pane.PrepareCommonShow(7, 0), kErrHandled) << "no such layer";
}

} // namespace

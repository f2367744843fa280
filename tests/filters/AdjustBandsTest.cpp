// The final pass of noise, contrast and colour, and unmatte runs in row
// bands side by side: on a layer several tiles high and wide, with some
// tiles missing and a selection, the result equals the whole layer
// adjusted in one call, cell for cell, and undo still brings it back.
#include "AdjustFixture.h"
#include "filters/CContrastDlg.h"
#include "filters/CSimpleNoiseDialog.h"
#include "filters/CUnMatteDlg.h"
#include "framework/CAppBase.h"
#include "framework/CThreadPool.h"
#include <random>
#include <vector>

namespace {

// The pane of the type, its bands on a pool of the test's own; with bands
// off it adjusts the whole layer in one call, the reference.
template <class TPane>
class CBandedPane : public CTestPane<TPane> {
public:
    using CTestPane<TPane>::CTestPane;
    CThreadPool* BandPool() const override { return &m_Pool; }
    bool AdjustsCellsAlone() const override { return m_fBands && TPane::AdjustsCellsAlone(); }
    mutable CThreadPool m_Pool{8};
    bool m_fBands = true;
};

void Configure(CSimpleNoiseDialog& pane) { pane.SetInfo(1.5f, 1, 0); }
void Configure(CContrastDlg& pane) { pane.SetParams(ColourAdjust::SParams{0.3f, -0.2f, 0.5f, 0.1f, 0, 0}); }
void Configure(CUnMatteDlg& pane) { pane.SetMatteColour(CPixel(0xFFF0E0D0u), 0, 0); }

template <class TPane>
class AdjustBands : public AdjustFixture<CBandedPane<TPane>, 300, 520> {
protected:
    using Base = AdjustFixture<CBandedPane<TPane>, 300, 520>;

    // Paint in scattered cells; the top-left tile stays without any.
    void PaintScattered()
    {
        std::mt19937 random(7);
        for (int32_t y = 0; y < Base::kH; ++y)
            for (int32_t x = 0; x < Base::kW; ++x)
                if ((x >= 128 || y >= 128) && random() % 3)
                    *cellaccess::At(this->Layer().m_Cells, x, y, 1) =
                        CPaintCell{uint32_t(random()) | 0x40000000u, uint16_t(random()), uint8_t(random()), 0};
    }
    // The layer accepted in bands or not, with the threads given: its cells.
    std::vector<CPaintCell> AcceptWith(bool bands, int32_t multi, int32_t processors)
    {
        this->m_Pane.m_fBands = bands;
        const int32_t savedMulti = CAppBase::m_fMultiThreadEnabled, savedCount = CAppBase::m_nProcessorCount;
        CAppBase::m_fMultiThreadEnabled = multi;
        CAppBase::m_nProcessorCount = processors;
        EXPECT_EQ(this->Accept(), kErrNone);
        CAppBase::m_fMultiThreadEnabled = savedMulti;
        CAppBase::m_nProcessorCount = savedCount;
        return this->Cells();
    }
};

using Panes = ::testing::Types<CSimpleNoiseDialog, CContrastDlg, CUnMatteDlg>;
TYPED_TEST_SUITE(AdjustBands, Panes);

TYPED_TEST(AdjustBands, BandsSideBySideEqualOneThreadAndUndoRestores)
{
    this->PaintScattered();
    this->Select(0, 0, this->kW, this->kH, 0);
    this->Select(40, 200, 260, 330, 0x8000); // half-way blended back
    Configure(this->m_Pane);
    const std::vector<CPaintCell> before = this->Cells();
    const std::vector<CPaintCell> single = this->AcceptWith(false, 0, 1);
    ASSERT_NE(single, before);
    ASSERT_EQ(this->m_Undo.DoUndoRedo(1), kErrNone);
    ASSERT_EQ(this->Cells(), before);
    EXPECT_EQ(this->AcceptWith(true, 1, 8), single);
    ASSERT_EQ(this->m_Undo.DoUndoRedo(1), kErrNone);
    EXPECT_EQ(this->Cells(), before);
}

} // namespace

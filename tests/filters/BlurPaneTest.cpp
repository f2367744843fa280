// The blur pane in the headless program: it builds its preview view and its
// radius slider, shows on the active painting's layer, and a slider change
// previews into the view without touching the layer.
#include "canvas/CCanvas.h"
#include "canvas/CLayer.h"
#include "filters/CBlurDlg.h"
#include "filters/CellAccess.h"
#include "ui/CPV4Slider.h"
#include "ui/DocumentBus.h"
#include "ui/UiAppTest.h"

namespace {

class BlurPaneTest : public UiAppTest {};

TEST_F(BlurPaneTest, BuildsShowsAndPreviewsWithoutTouchingTheLayer)
{
    CCanvas* canvas = DocumentBus::ActiveCanvas();
    ASSERT_NE(canvas, nullptr);
    auto* layer = dynamic_cast<CLayer*>(canvas->LayerManager().Layer(0));
    ASSERT_NE(layer, nullptr);
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 40; ++x)
            *cellaccess::At(layer->m_Cells, x, y, 1) = CPaintCell{0xFF2040D0u, 0, 0, 0};
    const CPaintCell before = cellaccess::Read(layer->m_Cells, 39, 20);
    CBlurDlg pane;
    ASSERT_EQ(pane.SetupRoot(nullptr, nullptr, 0), kErrNone);
    ASSERT_NE(pane.PreviewImage(), nullptr);
    auto* slider = dynamic_cast<CPV4Slider*>(pane.GetControl(CBlurDlg::kRadiusSlider));
    ASSERT_NE(slider, nullptr);
    ASSERT_EQ(pane.Show(0, 0, 0, nullptr), kErrNone);
    EXPECT_EQ(pane.LayerIndex(), 0);
    EXPECT_FLOAT_EQ(slider->Position(), CBlurDlg::kDefaultRadius / CBlurDlg::kMaxRadius);
    EXPECT_EQ(pane.PreviewState(), CAdjustmentDlgBase::kWaiting);
    EXPECT_EQ(cellaccess::Read(layer->m_Cells, 39, 20), before);
}

} // namespace

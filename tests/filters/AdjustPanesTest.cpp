// The noise, colour and unmatte panes in the headless program: each builds
// its preview view and controls and shows on the active painting's layer
// without touching it; a text layer is turned into paint once the user says
// so; the unmatte pane picks its colours from the preview.
#include "canvas/CCanvas.h"
#include "canvas/CLayer.h"
#include "filters/CContrastDlg.h"
#include "filters/CSimpleNoiseDialog.h"
#include "filters/CUnMatteDlg.h"
#include "filters/CellAccess.h"
#include "ui/CPV3YesNoDialog.h"
#include "ui/CPV4ToggleControl.h"
#include "ui/DocumentBus.h"
#include "ui/UiAppTest.h"
#include <memory>
#include <vector>

namespace {

class AdjustPanesTest : public UiAppTest {
protected:
    CLayer* PaintedLayer()
    {
        CCanvas* canvas = DocumentBus::ActiveCanvas();
        auto* layer = canvas ? dynamic_cast<CLayer*>(canvas->LayerManager().Layer(0)) : nullptr;
        if (!layer)
            return nullptr;
        for (int32_t y = 0; y < 40; ++y)
            for (int32_t x = 0; x < 40; ++x)
                *cellaccess::At(layer->m_Cells, x, y, 1) = CPaintCell{0xFF2040D0u, 0, 0, 0};
        return layer;
    }
};

TEST_F(AdjustPanesTest, EachPaneBuildsItsControlsAndShowsWithoutTouchingTheLayer)
{
    struct SCase {
        std::unique_ptr<CAdjustmentDlgBase> pPane;
        std::vector<int32_t> aControls;
        std::vector<int32_t> aToggles;
    };
    SCase cases[3];
    cases[0] = {std::make_unique<CSimpleNoiseDialog>(),
                {CSimpleNoiseDialog::kAmountSlider, CSimpleNoiseDialog::kGaussianToggle,
                 CSimpleNoiseDialog::kMonochromeToggle},
                {CSimpleNoiseDialog::kGaussianToggle, CSimpleNoiseDialog::kMonochromeToggle}};
    cases[1] = {std::make_unique<CContrastDlg>(),
                {CContrastDlg::kBrightnessSlider, CContrastDlg::kContrastSlider, CContrastDlg::kHueSlider,
                 CContrastDlg::kSaturationSlider, CContrastDlg::kFlattenToggle, CContrastDlg::kColourizeToggle},
                {CContrastDlg::kFlattenToggle, CContrastDlg::kColourizeToggle}};
    cases[2] = {std::make_unique<CUnMatteDlg>(), {CUnMatteDlg::kMatteSampler, CUnMatteDlg::kForeSampler}, {}};
    CLayer* layer = PaintedLayer();
    ASSERT_NE(layer, nullptr);
    const CPaintCell before = cellaccess::Read(layer->m_Cells, 39, 20);
    for (SCase& c : cases) {
        CAdjustmentDlgBase& pane = *c.pPane;
        ASSERT_EQ(pane.SetupRoot(nullptr, nullptr, 0), kErrNone) << pane.PanelID();
        ASSERT_NE(pane.PreviewImage(), nullptr) << pane.PanelID();
        for (const int32_t id : c.aControls)
            EXPECT_NE(pane.GetControl(id), nullptr) << pane.PanelID() << " control " << id;
        ASSERT_EQ(pane.Show(0, 0, 0, nullptr), kErrNone) << pane.PanelID();
        EXPECT_EQ(pane.LayerIndex(), 0);
        for (const int32_t id : c.aToggles)
            EXPECT_NE(dynamic_cast<CPV4ToggleControl*>(pane.GetControl(id)), nullptr) << id;
        EXPECT_EQ(cellaccess::Read(layer->m_Cells, 39, 20), before) << pane.PanelID();
    }
    // Noise's monochrome switch shows on, as the record starts.
    EXPECT_EQ(dynamic_cast<CPV4ToggleControl*>(cases[0].pPane->GetControl(CSimpleNoiseDialog::kMonochromeToggle))
                  ->State(),
              1);
}

TEST_F(AdjustPanesTest, UnMattePicksTheMatteAndForeColoursFromThePreview)
{
    CLayer* layer = PaintedLayer();
    ASSERT_NE(layer, nullptr);
    CUnMatteDlg pane;
    ASSERT_EQ(pane.SetupRoot(nullptr, nullptr, 0), kErrNone);
    ASSERT_EQ(pane.Show(0, 0, 0, nullptr), kErrNone);
    const CImage* image = pane.PreviewImage();
    ASSERT_NE(image, nullptr);
    // A cell of the shown area, and the preview point over it.
    *cellaccess::At(layer->m_Cells, pane.SourceArea().left + 5, pane.SourceArea().top + 5, 1) =
        CPaintCell{0xFF2040D0u, 0, 0, 0};
    gCPoint corner;
    for (corner.y = 0; corner.y < image->Height(); ++corner.y) {
        gCPoint at;
        for (corner.x = 0; corner.x < image->Width(); ++corner.x)
            if (pane.PreviewToCanvas(corner, at) && at.x == pane.SourceArea().left + 5 &&
                at.y == pane.SourceArea().top + 5)
                break;
        if (corner.x < image->Width())
            break;
    }
    ASSERT_LT(corner.y, image->Height());
    ASSERT_EQ(pane.PickFromPreview(corner, 0), kErrNone);
    EXPECT_EQ(pane.Matte().m_nValue, 0xFF2040D0u);
    EXPECT_EQ(pane.Fore().m_nValue, CUnMatteDlg::kBlack);
    ASSERT_EQ(pane.PickFromPreview(corner, 1), kErrNone);
    EXPECT_EQ(pane.Fore().m_nValue, 0xFF2040D0u);
    // Outside the area shown nothing is picked.
    ASSERT_EQ(pane.PickFromPreview(gCPoint{-50, -50}, 0), kErrNone);
    EXPECT_EQ(pane.Matte().m_nValue, 0xFF2040D0u);
}

// The answer of a question the pane asked, as the dialog gives it.
class CAnswer : public CPV3YesNoDialog {
public:
    explicit CAnswer(int32_t question) { m_nDialogID = question; }
};

// The pane stays hidden over a text layer and asks first; the first button's
// answer to that question, and only to it, turns the layer into paint.
TEST_F(AdjustPanesTest, ATextLayerIsTurnedIntoPaintOnceTheUserSaysSo)
{
    CCanvas* canvas = DocumentBus::ActiveCanvas();
    ASSERT_NE(canvas, nullptr);
    ASSERT_EQ(canvas->LayerManager().AddLayerNoUndo(1, CLayerBase::kText), kErrNone);
    const auto type = [&] { return canvas->LayerManager().Layer(1)->LayerType(); };
    CContrastDlg pane;
    ASSERT_EQ(pane.SetupRoot(nullptr, nullptr, 0), kErrNone);
    EXPECT_EQ(pane.PrepareForShow(0, 0, 1), kErrHandled);
    EXPECT_EQ(type(), CLayerBase::kText);
    CAnswer other(77), asked(CAdjustmentDlgBase::kRasterizeRequest);
    (void)pane.ProcessData(CPV3YesNoDialog::kDataAnswer, static_cast<gCCmdTarget*>(&other), 1, 1);
    (void)pane.ProcessData(CPV3YesNoDialog::kDataAnswer, static_cast<gCCmdTarget*>(&asked), 0, 1);
    EXPECT_EQ(type(), CLayerBase::kText) << "another question, or the second button";
    (void)pane.ProcessData(CPV3YesNoDialog::kDataAnswer, static_cast<gCCmdTarget*>(&asked), 1, 1);
    EXPECT_EQ(type(), CLayerBase::kPaint);
}

} // namespace

// The tracing pane against the active painting's tracing image: its
// controls, the slider off without an image, the transform button only in
// the free and tiled modes, and the thumbnail once an image is given.
#include "canvas/CCanvasTracing.h"
#include "stencils/CPV3TracingPane.h"
#include "stencils/CTracingManager.h"
#include "ui/CPV3Control.h"
#include "ui/CPV3MenuManager.h"
#include "ui/CommandSupport.h"
#include "ui/UiAppTest.h"
#include "widgets/CWidget.h"

#include <memory>

namespace {

// Drives a tracing pane on top of the UI test application and reads its controls and widgets back
// by id. The tests put the image and the fit mode in through the backbone, then check what the
// pane and its menu make of them. A fresh pane is built for each test, and teardown undoes the
// setup in reverse order.
class TracingPaneTest : public UiAppTest {
protected:
    void SetUp() override
    {
        CTracingManager::InstallLayer();
        UiAppTest::SetUp();
        m_pPane = std::make_unique<CPV3TracingPane>();
        ASSERT_EQ(m_pPane->SetupRoot(nullptr, nullptr, 0), kErrNone);
        ASSERT_EQ(m_pPane->Show(0, 0, 0, nullptr), kErrNone);
    }
    void TearDown() override
    {
        // The fixture's members outlive TearDown, so without this reset the pane would still exist
        // after the application under it was torn down.
        m_pPane.reset();
        UiAppTest::TearDown();
        // The maker is static and would otherwise carry over into later tests in the same process.
        CCanvasTracing::SetMaker(nullptr);
    }
    bool Active(uint32_t id) const
    {
        // A control that is missing reads as inactive, so a false result alone doesn't prove that
        // it exists; the first test checks that separately.
        CPV3Control* control = m_pPane->GetControl(int32_t(id));
        return control && control->Active();
    }
    bool Shown(uint32_t id) const
    {
        const CWidget* widget = m_pPane->Content() ? m_pPane->Content()->FindByID(id) : nullptr;
        return widget && widget->Visible();
    }

    std::unique_ptr<CPV3TracingPane> m_pPane;
};

TEST_F(TracingPaneTest, WithoutAnImageTheSliderIsOffAndThePlaceholderShows)
{
    for (uint32_t id : {CPV3TracingPane::kLoadButton, CPV3TracingPane::kVisibilityButton,
                        CPV3TracingPane::kTransformButton, CPV3TracingPane::kOpacitySlider})
        EXPECT_NE(m_pPane->GetControl(int32_t(id)), nullptr) << id;
    EXPECT_FALSE(Active(CPV3TracingPane::kOpacitySlider));
    EXPECT_TRUE(Shown(CPV3TracingPane::kPlaceholder));
    EXPECT_FALSE(Shown(CPV3TracingPane::kThumbnail));
    // The transform button follows the fit mode alone.
    for (const auto& [mode, active] : {std::pair{0, false}, {1, false}, {2, false}, {3, true}, {4, true}}) {
        ASSERT_EQ(commands::SetRecord(CTracingManager::kDataFitMode, int32_t(mode)), kErrNone);
        // The test calls the update itself after storing the mode. No image is given here, so
        // modes 3 and 4 must turn the button on without one.
        m_pPane->UpdateTransformButton(-1, 0);
        EXPECT_EQ(Active(CPV3TracingPane::kTransformButton), active) << mode;
    }
}

TEST_F(TracingPaneTest, AnImageShowsItsThumbnailAndTurnsTheSliderOn)
{
    CImage image(40, 20);
    ASSERT_EQ(gCCmdTarget::SetBackboneData(CTracingManager::kDataImage, &image, sizeof image), kErrNone);
    // The backbone already holds the image; handing the pane the same id makes it refresh its
    // controls before the checks below.
    ASSERT_EQ(m_pPane->ProcessData(CTracingManager::kDataImage, &image, sizeof image, 1), kErrNone);
    EXPECT_TRUE(Active(CPV3TracingPane::kOpacitySlider));
    EXPECT_TRUE(Shown(CPV3TracingPane::kThumbnail));
    EXPECT_FALSE(Shown(CPV3TracingPane::kPlaceholder));
}

TEST_F(TracingPaneTest, ThePanesMenuOffersTheFitModesOnlyOnceThereIsAnImage)
{
    constexpr uint32_t kSetNoScale = 3001000215u;
    EXPECT_EQ(CPV3MenuManager::IsItemDisabled(CPV3TracingPane::kMenuID, kSetNoScale), 1);
    CImage image(40, 20);
    ASSERT_EQ(gCCmdTarget::SetBackboneData(CTracingManager::kDataImage, &image, sizeof image), kErrNone);
    // The pane isn't handed the image here, so the item must become enabled from what the backbone
    // holds.
    EXPECT_EQ(CPV3MenuManager::IsItemDisabled(CPV3TracingPane::kMenuID, kSetNoScale), 0);
}

} // namespace

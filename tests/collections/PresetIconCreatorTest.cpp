// The preset icon creator: OK hands its target the 120 × 120 pixels under
// the frame's middle at every interface scale; Cancel hands over nothing.
#include "collections/CPV3CustomPresetIconCreator.h"
#include "collections/CPV3AddPresetDialog.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "ui/CPV5PanelFactory.h"
#include "ui/UiAppTest.h"
#include "ui/WidgetPlacing.h"
#include "widgets/CBackdrop.h"

namespace {

using Creator = CPV3CustomPresetIconCreator;

constexpr uint32_t kRed = 0xFFE02010u;

// The panes of the program's interface with the icon creator among them.
class IconFactory : public CPV5PanelFactory {
public:
    // The creator's id is caught here and every other id goes on to the base factory, so the rest
    // of the interface still gets its usual panes.
    CPV5Pane* NewPane(int32_t panelID) override
    {
        return panelID == Creator::kPanelID ? new Creator : CPV5PanelFactory::NewPane(panelID);
    }
};

// Hears the icon as the add-preset dialog does.
class IconTarget : public gCCmdTarget {
public:
    // The image arrives as a pointer packed into value, and it is read only during the call. A
    // zero value is passed over, so it adds no size. For a 120 × 120 image the pixel taken is row
    // 60, column 60; if the nav has no lock the result is 0, which cannot match the red.
    int ProcessData(int id, const void*, int64_t value, int) override
    {
        if (id == CPV3AddPresetDialog::kDataIconImage && value) {
            auto* image = reinterpret_cast<CImage*>(intptr_t(value));
            m_aSizes.push_back({image->Width(), image->Height()});
            CImNav nav(image);
            m_nMiddle = nav.m_fLocked ? nav.Row(image->Height() / 2)[image->Width() / 2].m_nValue : 0;
        }
        return kErrNone;
    }
    using gCCmdTarget::ProcessData;
    std::vector<gCPoint> m_aSizes;
    uint32_t m_nMiddle = 0;
};

class PresetIconCreatorTest : public UiAppTest {
protected:
    void SetUp() override
    {
        UiAppTest::SetUp();
        ZER3AVAzoride::SetPanelFactory(&m_Icons);
        UI().SetAnimatePanes(0);
        CBackdrop* backdrop = UI().Backdrop();
        // The box runs from 200 to 440 across and from 120 to 360 down, so its middle is (320,
        // 240). A 120 × 120 sample around that point covers 260 to 380 and 180 to 300, well inside
        // the red.
        ASSERT_NE(backdrop, nullptr);
        // A red square in the middle of the window for the frame to take.
        ASSERT_NE(PlaceRoundedBox(backdrop, 9001, 200, 120, 240, 240, 0, CPixel(kRed)), nullptr);
        backdrop->RecalcSizePosition(0);
        backdrop->InvalidateTotal(1);
    }
    void TearDown() override
    {
        // The factory is a member of this fixture, so the program must let go of its address
        // before the fixture is destroyed.
        ZER3AVAzoride::SetPanelFactory(nullptr);
        UiAppTest::TearDown();
    }
    // The result is null when the pane is missing or of another type, so callers check it before
    // use.
    Creator* Open()
    {
        EXPECT_EQ(UI().ShowPanel(Creator::kPanelID, 0, &m_Target, 0, 1, nullptr), kErrNone);
        return dynamic_cast<Creator*>(UI().GetPanel(Creator::kPanelID, nullptr, 0, nullptr));
    }

    IconFactory m_Icons;
    IconTarget m_Target;
};

} // namespace

TEST_F(PresetIconCreatorTest, OKHandsOverTheSquareUnderTheFrameAndCancelNothing)
{
    Creator* creator = Open();
    ASSERT_NE(creator, nullptr);
    ASSERT_NE(creator->SampleFrame(), nullptr);
    EXPECT_EQ(creator->SampleFrame()->UIWidth(), Creator::kSampleSize + 4);
    gCPoint middle{320, 240};
    creator->SetCanvasSamplePoint(middle, 1);
    // Cancel is tried first, while the target's list is still empty; after an OK, an icon sent by
    // mistake would be harder to tell apart.
    creator->CloseModalPane(CPV5Pane::kResultCancel);
    EXPECT_TRUE(m_Target.m_aSizes.empty());

    // The pane is opened and fetched afresh, since the earlier pointer belongs to the pane that
    // was closed.
    creator = Open();
    ASSERT_NE(creator, nullptr);
    creator->SetCanvasSamplePoint(middle, 1);
    creator->CloseModalPane(CPV5Pane::kResultOK);
    ASSERT_EQ(m_Target.m_aSizes.size(), 1u);
    EXPECT_EQ(m_Target.m_aSizes[0].x, Creator::kSampleSize);
    EXPECT_EQ(m_Target.m_aSizes[0].y, Creator::kSampleSize);
    // Only the three colour channels are compared; the mask drops the alpha byte.
    EXPECT_EQ(m_Target.m_nMiddle & 0xFFFFFFu, kRed & 0xFFFFFFu);
}

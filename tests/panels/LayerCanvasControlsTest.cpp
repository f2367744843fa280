// The layer paper dialog: which layer it edits, the grain a layer takes
// when it stops following the canvas, and what OK and Cancel write.
#include "canvas/CCanvasInfo.h"
#include "canvas/LayerMessageIDs.h"
#include "collections/CPV3CanvasPreset.h"
#include "collections/CPV3CanvasPresetManager.h"
#include "collections/CPV3ResourcePane.h"
#include "panels/CAllPanesFactory.h"
#include "panels/CPV3CanvasPane.h"
#include "support/TestStrings.h"
#include "panels/CPV4LayerCanvasControls.h"
#include "raster/CImNav8.h"
#include "raster/CImage8.h"
#include "ui/CPV4Slider.h"
#include "ui/CPV4ToggleControl.h"
#include "ui/UiAppTest.h"
#include <memory>

namespace {

// The layer's (or the canvas's, -1) paper record.
CCanvasInfo PaperOf(int32_t layer)
{
    CCanvasInfo info;
    EXPECT_EQ(gCCmdTarget::GetBackboneData(int(kLayerMsgCanvasInfo), &info, layer), kErrNone);
    return info;
}

// The grain's first pixel, or -1 without a grain.
int FirstGrey(const CImage8* grain)
{
    if (!grain)
        return -1;
    CImNav8 nav(const_cast<CImage8*>(grain));
    return nav.m_fLocked ? nav.Row(0)[0] : -1;
}

class LayerCanvasControlsTest : public UiAppTest {
protected:
    void SetUp() override
    {
        CPV3CanvasPresetManager::InstallLayer();
        UiAppTest::SetUp();
        ZER3AVAzoride::SetPanelFactory(&m_Factory);
        // Three paint layers, the middle one active.
        for (int i = 0; i < 2; ++i)
            ASSERT_EQ(gCCmdTarget::SetBackboneData(int(kLayerMsgAdd), nullptr, 0), kErrNone);
        ASSERT_EQ(gCCmdTarget::SetBackboneData(int(kLayerMsgActive), nullptr, 1), kErrNone);
    }
    // Layer's own grain: a 4 x 4 image of the grey.
    static void GiveGrain(int32_t layer, uint8_t grey, float scale)
    {
        CImage8 grain(4, 4);
        CImNav8(&grain).Fill(grey);
        CCanvasInfo info = PaperOf(layer);
        info.m_pPaperTexture = &grain;
        info.m_rGrainScale = scale;
        ASSERT_EQ(gCCmdTarget::SetBackboneData(int(kLayerMsgCanvasInfo), &info, layer), kErrNone);
    }
    static void ClearGrain(int32_t layer)
    {
        CCanvasInfo info = PaperOf(layer);
        info.m_pPaperTexture = nullptr;
        ASSERT_EQ(gCCmdTarget::SetBackboneData(int(kLayerMsgCanvasInfo), &info, layer), kErrNone);
    }
    CPV4LayerCanvasControls& Open(int64_t layer)
    {
        m_pDialog = std::make_unique<CPV4LayerCanvasControls>();
        EXPECT_EQ(m_pDialog->SetupRoot(nullptr, nullptr, 0), kErrNone);
        EXPECT_EQ(m_pDialog->Show(0, 0, layer, nullptr), kErrNone);
        return *m_pDialog;
    }
    void Report(uint32_t control, float value, int id = CPV2Control::kDataValueChanged)
    {
        m_pDialog->ProcessData(id, m_pDialog->GetControl(int32_t(control)), int64_t(intptr_t(&value)), 1);
    }
    void TearDown() override
    {
        m_pDialog.reset();
        ZER3AVAzoride::SetPanelFactory(nullptr);
        UiAppTest::TearDown();
    }
    CAllPanesFactory m_Factory;
    std::unique_ptr<CPV4LayerCanvasControls> m_pDialog;
};

} // namespace

TEST_F(LayerCanvasControlsTest, TheLayerAskedForIsEdited)
{
    struct Case {
        int64_t asked;
        int32_t edited;
    } const cases[] = {{-1, 1}, {0, 0}, {2, 2}, {3, 2}, {40, 2}};
    for (const Case& c : cases) {
        EXPECT_EQ(Open(c.asked).LayerIndex(), c.edited) << c.asked;
        m_pDialog->CloseModalPane(CPV4LayerCanvasControls::kResultCancel);
    }
}

// A layer without a grain of its own follows the canvas; turning that off
// takes the nearest grain at or below it, else the canvas's, and keeps the
// layer's own scale.
TEST_F(LayerCanvasControlsTest, TurningFollowingOffTakesTheNearestGrainBelow)
{
    const int canvasGrey = FirstGrey(PaperOf(-1).m_pPaperTexture);
    struct Case {
        int32_t withGrain; // the layer given a grain of grey 77 first (-1: none)
        int32_t opened;
        int initialState;
        int takenGrey;
    } const cases[] = {
        {0, 2, 0, 77},
        {2, 1, 0, canvasGrey}, // a grain above is not taken
        {-1, 2, 0, canvasGrey},
        {1, 1, 1, 77},
    };
    for (const Case& c : cases) {
        for (int32_t layer = 0; layer < 3; ++layer)
            ClearGrain(layer);
        if (c.withGrain >= 0)
            GiveGrain(c.withGrain, 77, 0.75f);
        CPV4LayerCanvasControls& dialog = Open(c.opened);
        EXPECT_EQ(dialog.OverrideState(), c.initialState) << c.opened;
        auto* toggle = dynamic_cast<CPV4ToggleControl*>(dialog.GetControl(CPV4LayerCanvasControls::kFollowToggle));
        ASSERT_NE(toggle, nullptr);
        EXPECT_EQ(toggle->State(), c.initialState ? 0 : 1);
        EXPECT_EQ(dialog.Slider(CPV4LayerCanvasControls::kGrainScale)->Active(), c.initialState);
        const float scale = PaperOf(c.opened).m_rGrainScale;
        Report(CPV4LayerCanvasControls::kFollowToggle, 0);
        EXPECT_EQ(dialog.OverrideState(), 1);
        EXPECT_EQ(FirstGrey(dialog.Grain()), c.takenGrey) << c.withGrain << " " << c.opened;
        EXPECT_FLOAT_EQ(dialog.GrainScale(), scale);
        dialog.CloseModalPane(CPV4LayerCanvasControls::kResultCancel);
    }
}

TEST_F(LayerCanvasControlsTest, SlidersChangeThePreviewAndOnlyOKTheLayer)
{
    ClearGrain(2);
    CPV4LayerCanvasControls& dialog = Open(2);
    Report(CPV4LayerCanvasControls::kFollowToggle, 0);
    const float before = PaperOf(2).m_rGrainScale;
    Report(CPV4LayerCanvasControls::kGrainScale, 1.0f, CPV2Control::kDataValueChanging);
    Report(CPV4LayerCanvasControls::kGrainDepth, 0.25f);
    EXPECT_FLOAT_EQ(dialog.GrainScale(), 1.0f);
    EXPECT_FLOAT_EQ(dialog.GrainDepth(), -0.5f);
    EXPECT_EQ(PaperOf(2).m_pPaperTexture, nullptr);
    EXPECT_FLOAT_EQ(PaperOf(2).m_rGrainScale, before);
    dialog.CloseModalPane(CPV4LayerCanvasControls::kResultCancel);
    EXPECT_EQ(PaperOf(2).m_pPaperTexture, nullptr);

    // OK gives the layer a copy of the grain with the values.
    CPV4LayerCanvasControls& again = Open(2);
    Report(CPV4LayerCanvasControls::kFollowToggle, 0);
    Report(CPV4LayerCanvasControls::kGrainDepth, 0.25f);
    const CImage8* held = again.Grain();
    ASSERT_NE(held, nullptr);
    again.CloseModalPane(CPV4LayerCanvasControls::kResultOK);
    const CCanvasInfo written = PaperOf(2);
    ASSERT_NE(written.m_pPaperTexture, nullptr);
    EXPECT_NE(written.m_pPaperTexture, held);
    EXPECT_FLOAT_EQ(written.m_rGrainDepth, -0.5f);

    // Following the canvas again takes the layer's grain away.
    CPV4LayerCanvasControls& last = Open(2);
    EXPECT_EQ(last.OverrideState(), 1);
    Report(CPV4LayerCanvasControls::kFollowToggle, 1);
    last.CloseModalPane(CPV4LayerCanvasControls::kResultOK);
    EXPECT_EQ(PaperOf(2).m_pPaperTexture, nullptr);
    EXPECT_FLOAT_EQ(PaperOf(2).m_rGrainDepth, -0.5f);
}

// The grain menu's canvas presets are the dialog's own, made once; a preset
// picked there gives only its grain, scale and depth, and nothing reaches
// the layer before OK.
TEST_F(LayerCanvasControlsTest, TheDialogsOwnCanvasPresetsGiveOnlyTheGrain)
{
    CPV3CanvasPreset preset;
    CImage8 grain(6, 6);
    CImNav8(&grain).Fill(77);
    ASSERT_EQ(preset.SetGrainImage(&grain), kErrNone);
    preset.CanvasInfo()->m_rGrainScale = 0.8f;
    preset.CanvasInfo()->m_rGrainDepth = -0.25f;
    preset.CanvasInfo()->m_pxPaperColour = CPixel(0xFFB03030u);
    gCFRef file(Text(m_Folders / "Red.pvcp"));
    ASSERT_EQ(preset.CreatePreset(file), kErrNone);

    ClearGrain(1);
    CPV4LayerCanvasControls& dialog = Open(1);
    const auto choose = [&] {
        (void)dialog.PopupMenuItemSelected(uint32_t(CPV4LayerCanvasControls::kGrainMenu),
                                           CPV4LayerCanvasControls::kItemPresets);
    };
    choose();
    CPV3CanvasPane* own = dialog.PresetsPane();
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->Visible());
    EXPECT_EQ(own->Target(), &dialog);
    EXPECT_EQ(UI().GetPanel(CPV3CanvasPane::kPanelID, nullptr, 0, nullptr), nullptr) << "the shared presets opened";

    // A pick from another canvas presets pane is not the dialog's.
    CPV3CanvasPane shared;
    dialog.ProcessData(CPV3ResourcePane::kDataItemPicked, &shared, int64_t(intptr_t(&file)), 1);
    EXPECT_EQ(dialog.OverrideState(), 0);
    dialog.ProcessData(CPV3ResourcePane::kDataItemPicked, own, int64_t(intptr_t(&file)), 1);
    EXPECT_EQ(FirstGrey(dialog.Grain()), 77);
    EXPECT_FLOAT_EQ(dialog.GrainScale(), 0.8f);
    EXPECT_FLOAT_EQ(dialog.GrainDepth(), -0.25f);
    EXPECT_EQ(PaperOf(1).m_pPaperTexture, nullptr);

    ASSERT_EQ(own->Hide(0, 0, CPV4LayerCanvasControls::kResultCancel), kErrNone);
    choose();
    EXPECT_EQ(dialog.PresetsPane(), own) << "the dialog made its presets again";
    EXPECT_TRUE(own->Visible());
    ASSERT_EQ(own->Hide(0, 0, CPV4LayerCanvasControls::kResultCancel), kErrNone);
    dialog.CloseModalPane(CPV4LayerCanvasControls::kResultCancel);
}

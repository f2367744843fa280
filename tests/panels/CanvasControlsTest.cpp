// The canvas settings panel and its slider, and the new painting pane's
// canvas: settings edited in the panel, canvas preset files, OK and Cancel.
#include "base/gCFRef.h"
#include "canvas/LayerMessageIDs.h"
#include "collections/CPV3CanvasPreset.h"
#include "framework/CShortcutManagerBase.h"
#include "panels/CPV3NewFile.h"
#include "panels/CPV4CanvasControls.h"
#include "raster/CImNav.h"
#include "raster/CImage8.h"
#include "support/TestStrings.h"
#include "ui/CPV4Slider.h"
#include "ui/CPV6AngleSlider.h"
#include "ui/UiAppTest.h"
#include "widgets/CBackdrop.h"
#include "widgets/CRoRectWidget.h"
#include <fstream>
#include <vector>

namespace {

// Hears what a panel reports to its owner.
class PanelOwner : public gCCmdTarget {
public:
    int ProcessData(int id, const void* data, int64_t size, int set) override
    {
        if (id == CPV4CanvasControls::kDataPresetChosen) {
            auto* preset = reinterpret_cast<CPV3CanvasPreset*>(intptr_t(size));
            m_nChosenColour = preset ? preset->CanvasInfo()->m_pxPaperColour.m_nValue : 0;
            m_pChosen = preset;
        }
        m_aReports.push_back({id, data});
        return kErrNone;
    }
    using gCCmdTarget::ProcessData;
    std::vector<std::pair<int, const void*>> m_aReports;
    const CPV3CanvasPreset* m_pChosen = nullptr;
    uint32_t m_nChosenColour = 0;
};

// The active painting's canvas settings.
CCanvasInfo ActiveCanvas()
{
    CCanvasInfo info;
    gCCmdTarget::GetBackboneData(int(kLayerMsgCanvasInfo), &info, -1);
    return info;
}

class CanvasControlsTest : public UiAppTest {
protected:
    void Show(CPV3NewFile& pane)
    {
        ASSERT_EQ(pane.SetupRoot(nullptr, nullptr, 0), kErrNone);
        ASSERT_EQ(pane.Show(0, 0, 0, nullptr), kErrNone);
    }
    // The slider sent to its right or left end, as a typed value is.
    static void PressEnd(CPV4Slider& slider, bool right)
    {
        gCString typed = Text(right ? "1e9" : "-1e9");
        ASSERT_EQ(slider.ProcessData(CPV4Slider::kDataTypedValue, nullptr, int64_t(reinterpret_cast<intptr_t>(&typed)), 1),
                  kErrNone);
    }
    // A preset file with a grain and the paper colour.
    gCFRef WritePreset(const std::string& name, uint32_t colour)
    {
        CPV3CanvasPreset preset;
        CImage8 grain(8, 8);
        EXPECT_EQ(preset.SetGrainImage(&grain), kErrNone);
        preset.CanvasInfo()->m_pxPaperColour = CPixel(colour);
        preset.CanvasInfo()->m_rShine = 0.75f;
        gCFRef file(Text(m_Folders / name));
        EXPECT_EQ(preset.CreatePreset(file), kErrNone);
        return file;
    }
    static uint32_t Pixel(CImage& image, int x, int y)
    {
        CImNav nav(&image);
        return nav.m_fLocked ? nav.Row(y)[x].m_nValue : 0;
    }
};

} // namespace

TEST_F(CanvasControlsTest, SliderTextsFollowTheirRange) {
    CPV4CanvasControls panel;
    ASSERT_EQ(panel.SetupRoot(nullptr, nullptr, 0), kErrNone);
    struct Case {
        uint32_t id;
        float position;
        const char* text;
    } const cases[] = {
        {CPV4CanvasControls::kShine, 0.125f, "13%"},
        {CPV4CanvasControls::kShine, 1.0f, "100%"},
        {CPV4CanvasControls::kDepth, 0.0f, "-100%"},
        {CPV4CanvasControls::kDepth, 0.75f, "50%"},
        {CPV4CanvasControls::kRed, 0.5f, "128"},
        {CPV4CanvasControls::kRed, 2.0f, "255"},
    };
    for (const Case& c : cases) {
        CPV4Slider* slider = panel.Slider(c.id);
        ASSERT_NE(slider, nullptr) << c.id;
        float position = std::clamp(c.position, 0.0f, 1.0f);
        ASSERT_EQ(slider->ProcessData(CPV4Slider::kDataValue, nullptr, int64_t(reinterpret_cast<intptr_t>(&position)), 1), kErrNone);
        EXPECT_EQ((slider->ValueText() + slider->Unit()).Utf8(), c.text) << c.id << " at " << c.position;
    }
}

// Every report of a slider, drag steps too, goes into the panel's copy of
// the preset; the light's direction is an angle slider.
TEST_F(CanvasControlsTest, SliderReportsEditTheCopyOfThePreset) {
    PanelOwner owner;
    CPV4CanvasControls panel;
    ASSERT_EQ(panel.SetupRoot(&owner, nullptr, 0), kErrNone);
    CPV3CanvasPreset preset;
    ASSERT_EQ(panel.SetLocalCanvasInfo(&preset), kErrNone);
    CPV4Slider& shine = *panel.Slider(CPV4CanvasControls::kShine);
    EXPECT_FLOAT_EQ(shine.Position(), 0.3f);
    gCString typed = Text("25");
    ASSERT_EQ(shine.ProcessData(CPV4Slider::kDataTypedValue, nullptr, int64_t(reinterpret_cast<intptr_t>(&typed)), 1),
              kErrNone);
    EXPECT_FLOAT_EQ(panel.LocalPreset()->CanvasInfo()->m_rShine, 0.25f);
    float step = 0.75f;
    panel.ProcessData(CPV4Slider::kDataValueChanging, &shine, int64_t(reinterpret_cast<intptr_t>(&step)), 1);
    EXPECT_FLOAT_EQ(panel.LocalPreset()->CanvasInfo()->m_rShine, 0.75f);
    EXPECT_NE(dynamic_cast<CPV6AngleSlider*>(panel.Slider(CPV4CanvasControls::kLightAngle)), nullptr);
    // The copy changed; the preset given to the panel did not.
    EXPECT_FLOAT_EQ(preset.CanvasInfo()->m_rShine, 0.3f);
}

TEST_F(CanvasControlsTest, OKReportsTheEditedCopyThenTheClosing) {
    PanelOwner owner;
    auto* panel = new CPV4CanvasControls;
    ASSERT_EQ(panel->SetupRoot(&owner, nullptr, 0), kErrNone);
    CPV3CanvasPreset preset;
    ASSERT_EQ(panel->SetLocalCanvasInfo(&preset), kErrNone);
    EXPECT_NE(panel->LocalPreset(), &preset);
    ASSERT_EQ(panel->Show(0, 0, 0, &owner), kErrNone);
    PressEnd(*panel->Slider(CPV4CanvasControls::kGreen), false);
    PressEnd(*panel->Slider(CPV4CanvasControls::kBlue), false);
    ASSERT_NE(panel->GetControl(CPV4CanvasControls::kLighting), nullptr);
    panel->GetControl(CPV4CanvasControls::kLighting)->NotifyPoint(CPV2Control::kDataClick, gCPoint{1, 1});
    EXPECT_EQ(panel->LocalPreset()->CanvasInfo()->m_fLighting, 0);
    EXPECT_EQ(panel->Swatch()->GetClientColour().m_nValue, 0xFFFF0000u);
    owner.m_aReports.clear();
    ASSERT_EQ(panel->CloseModalPane(CPV4CanvasControls::kResultOK), kErrNone);
    ASSERT_GE(owner.m_aReports.size(), 2u);
    EXPECT_EQ(owner.m_aReports.front(), (std::pair<int, const void*>{CPV4CanvasControls::kDataPresetChosen, panel}));
    EXPECT_EQ(owner.m_aReports.back(), (std::pair<int, const void*>{CPV4CanvasControls::kDataPanelClosing, panel}));
    EXPECT_EQ(owner.m_nChosenColour, 0xFFFF0000u);
    EXPECT_EQ(preset.CanvasInfo()->m_pxPaperColour.m_nValue, 0xFFFFFFFFu);
    delete panel;
}

TEST_F(CanvasControlsTest, CancelReportsOnlyTheClosing) {
    PanelOwner owner;
    auto panel = std::make_unique<CPV4CanvasControls>();
    ASSERT_EQ(panel->SetupRoot(&owner, nullptr, 0), kErrNone);
    CPV3CanvasPreset preset;
    ASSERT_EQ(panel->SetLocalCanvasInfo(&preset), kErrNone);
    EXPECT_EQ(panel->SetLocalCanvasInfo(nullptr), kErrBadParam);
    ASSERT_EQ(panel->Show(0, 0, 0, &owner), kErrNone);
    ASSERT_EQ(panel->CloseModalPane(CPV4CanvasControls::kResultCancel), kErrNone);
    EXPECT_EQ(owner.m_pChosen, nullptr);
    ASSERT_FALSE(owner.m_aReports.empty());
    EXPECT_EQ(owner.m_aReports.back().first, CPV4CanvasControls::kDataPanelClosing);
}

TEST_F(CanvasControlsTest, ThePaneTakesTheSettingsOfThePanelAndOKMakesThePainting) {
    CPV3NewFile pane;
    Show(pane);
    const uint32_t before = Pixel(pane.CanvasPreview(), 2, 2);
    ASSERT_EQ(pane.DoCanvasPicker(), kErrNone);
    CPV4CanvasControls* panel = pane.CanvasPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Visible(), 1);
    for (uint32_t id : {CPV4CanvasControls::kRed, CPV4CanvasControls::kBlue})
        PressEnd(*panel->Slider(id), false);
    PressEnd(*panel->Slider(CPV4CanvasControls::kGreen), true);
    ASSERT_EQ(panel->CloseModalPane(CPV4CanvasControls::kResultOK), kErrNone);
    EXPECT_EQ(pane.CanvasPanel(), nullptr);
    EXPECT_EQ(pane.WorkingCanvasInfo()->m_pxPaperColour.m_nValue & 0xFFFFFFu, 0x00FF00u);
    EXPECT_NE(Pixel(pane.CanvasPreview(), 2, 2), before);
    // The panel opens again on the new settings.
    ASSERT_EQ(pane.DoCanvasPicker(), kErrNone);
    ASSERT_NE(pane.CanvasPanel(), nullptr);
    EXPECT_EQ(pane.CanvasPanel()->Slider(CPV4CanvasControls::kGreen)->Position(), 1.0f);
    ASSERT_EQ(pane.CanvasPanel()->CloseModalPane(CPV4CanvasControls::kResultCancel), kErrNone);
    const int32_t documents = m_pManager->DocumentCount();
    ASSERT_EQ(pane.CloseModalPane(CPV3NewFile::kResultOK), kErrNone);
    ASSERT_EQ(m_pManager->DocumentCount(), documents + 1);
    EXPECT_EQ(ActiveCanvas().m_pxPaperColour.m_nValue & 0xFFFFFFu, 0x00FF00u);
}

TEST_F(CanvasControlsTest, CancelLeavesTheActivePaintingsCanvasAlone) {
    const CCanvasInfo original = ActiveCanvas();
    const int32_t documents = m_pManager->DocumentCount();
    CPV3NewFile pane;
    Show(pane);
    ASSERT_EQ(pane.DoCanvasPicker(), kErrNone);
    PressEnd(*pane.CanvasPanel()->Slider(CPV4CanvasControls::kRed), false);
    PressEnd(*pane.CanvasPanel()->Slider(CPV4CanvasControls::kShine), true);
    ASSERT_EQ(pane.CanvasPanel()->CloseModalPane(CPV4CanvasControls::kResultOK), kErrNone);
    ASSERT_EQ(pane.CloseModalPane(CPV3NewFile::kResultCancel), kErrNone);
    EXPECT_EQ(m_pManager->DocumentCount(), documents);
    const CCanvasInfo after = ActiveCanvas();
    EXPECT_EQ(after.m_pxPaperColour.m_nValue, original.m_pxPaperColour.m_nValue);
    EXPECT_EQ(after.m_rShine, original.m_rShine);
}

TEST_F(CanvasControlsTest, HidingThePaneDeletesAnOpenPanel) {
    CPV3NewFile pane;
    Show(pane);
    ASSERT_EQ(pane.DoCanvasPicker(), kErrNone);
    ASSERT_NE(pane.CanvasPanel(), nullptr);
    ASSERT_EQ(pane.CloseModalPane(CPV3NewFile::kResultCancel), kErrNone);
    EXPECT_EQ(pane.CanvasPanel(), nullptr);
    EXPECT_EQ(CBackdrop::TopModal(), nullptr);
}

TEST_F(CanvasControlsTest, APresetFileGivesThePaintingItsCanvas) {
    gCFRef file = WritePreset("blue.pvcp", 0xFF2040A0);
    CPV3NewFile pane;
    Show(pane);
    const uint32_t before = Pixel(pane.CanvasPreview(), 2, 2);
    ASSERT_EQ(pane.ProcessData(CPV3NewFile::kDataCanvasPresetFile, nullptr, int64_t(reinterpret_cast<intptr_t>(&file)), 1),
              kErrHandled);
    EXPECT_EQ(pane.WorkingCanvasInfo()->m_pxPaperColour.m_nValue, 0xFF2040A0u);
    EXPECT_NE(Pixel(pane.CanvasPreview(), 2, 2), before);
    ASSERT_EQ(pane.CloseModalPane(CPV3NewFile::kResultOK), kErrNone);
    const CCanvasInfo made = ActiveCanvas();
    EXPECT_EQ(made.m_pxPaperColour.m_nValue, 0xFF2040A0u);
    EXPECT_FLOAT_EQ(made.m_rShine, 0.75f);
}

TEST_F(CanvasControlsTest, ABadPresetFileIsReportedAndChangesNothing) {
    const std::string path = m_Folders / "notes.pvcp";
    std::ofstream(path) << "not a canvas preset";
    gCFRef bad(Text(path));
    gCFRef missing(Text(m_Folders / "missing.pvcp"));
    CPV3NewFile pane;
    Show(pane);
    const uint32_t colour = pane.WorkingCanvasInfo()->m_pxPaperColour.m_nValue;
    for (gCFRef* file : {&bad, &missing}) {
        const size_t shown = Desktop().Alerts().size();
        EXPECT_NE(pane.HandlePopupCanvasPresetSelection(file), kErrNone);
        EXPECT_EQ(pane.WorkingCanvasInfo()->m_pxPaperColour.m_nValue, colour);
        ASSERT_EQ(Desktop().Alerts().size(), shown + 1);
        EXPECT_NE(Desktop().Alerts().back().message.find("The preset could not be opened or applied."), std::string::npos);
    }
    EXPECT_EQ(pane.HandlePopupCanvasPresetSelection(nullptr), kErrNone);
    EXPECT_EQ(pane.HandleCanvasPickerSelection(nullptr), kErrNone);
}

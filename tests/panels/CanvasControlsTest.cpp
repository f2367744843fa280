// The canvas settings panel and its slider, and the new painting pane's
// canvas: settings edited in the panel, canvas preset files, OK and Cancel.
#include "base/gCFRef.h"
#include "canvas/CLayerManager.h"
#include "collections/CPV3CanvasPresetManager.h"
#include "panels/CAllPanesFactory.h"
#include "ui/CPV2Control.h"
#include "ui/CPV4AddToCategorySetup.h"
#include "ui/CPV5BorderlessButton.h"
#include "canvas/LayerMessageIDs.h"
#include "collections/CPV3CanvasPreset.h"
#include "framework/CShortcutManagerBase.h"
#include "panels/CPV3NewFile.h"
#include "panels/CPV4CanvasControls.h"
#include "raster/CImNav.h"
#include "raster/CImage8.h"
#include "app/CColourHi.h"
#include "collections/CPV4PatternPicker.h"
#include "platform/PlatformBackend.h"
#include "text/CTxWidget.h"
#include <cmath>
#include "support/HeadlessClicks.h"
#include "support/TestStrings.h"
#include "ui/CPV4Slider.h"
#include "ui/CPV6AngleSlider.h"
#include "ui/UiAppTest.h"
#include "widgets/CBackdrop.h"
#include "widgets/CPaletteWindow.h"
#include "widgets/CRoRectWidget.h"
#include <fstream>
#include <vector>

namespace {

// Hears what a panel reports to its owner.
class PanelOwner : public gCCmdTarget {
public:
    // A chosen preset arrives as an address inside the size argument, while data is kept as sent.
    // The colour is copied during the call, so a test can check it later without following the
    // preset's pointer. A null preset records colour 0.
    int ProcessData(int id, const void* data, int64_t size, int set) override
    {
        if (id == CPV4CanvasControls::kDataPresetChosen) {
            auto* preset = reinterpret_cast<CPV3CanvasPreset*>(intptr_t(size));
            m_nChosenColour = preset ? preset->CanvasInfo()->m_pxPaperColour.m_nValue : 0;
            m_pChosen = preset;
        }
        // Every report is kept in order of arrival, whatever its id, so tests can check which came
        // first and which last.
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
    // Each call asks again and returns its own copy, so a copy taken before an edit can be
    // compared with one taken after it. The grain inside is still a pointer and not a copy of the
    // image.
    CCanvasInfo info;
    gCCmdTarget::GetBackboneData(int(kLayerMsgCanvasInfo), &info, -1);
    return info;
}

class CanvasControlsTest : public UiAppTest {
protected:
    // A failed ASSERT leaves this helper and not the test that called it.
    void Show(CPV3NewFile& pane)
    {
        ASSERT_EQ(pane.SetupRoot(nullptr, nullptr, 0), kErrNone);
        ASSERT_EQ(pane.Show(0, 0, 0, nullptr), kErrNone);
    }
    // A preset file with a grain and the paper colour.
    gCFRef WritePreset(const std::string& name, uint32_t colour)
    {
        // The grain is an 8 by 8 image, and the shine of 0.75 is there so that a test can tell
        // whether more than the colour came through the file.
        CPV3CanvasPreset preset;
        CImage8 grain(8, 8);
        EXPECT_EQ(preset.SetGrainImage(&grain), kErrNone);
        preset.CanvasInfo()->m_pxPaperColour = CPixel(colour);
        preset.CanvasInfo()->m_rShine = 0.75f;
        gCFRef file(Text(m_Folders / name));
        EXPECT_EQ(preset.CreatePreset(file), kErrNone);
        return file;
    }
    // Every pixel of the image folded into one number.
    static uint64_t Digest(CImage& image)
    {
        // Multiplying before each addition makes the order of the pixels count, so the same pixels
        // in other places give another number. Overflow just wraps, as the type is unsigned. An
        // image that cannot be locked gives 0.
        CImNav nav(&image);
        uint64_t digest = 0;
        for (int32_t y = 0; nav.m_fLocked && y < nav.m_nHeight; ++y)
            for (int32_t x = 0; x < nav.m_nWidth; ++x)
                digest = digest * 1000003u + nav.Row(y)[x].m_nValue;
        return digest;
    }
    static uint32_t Pixel(CImage& image, int x, int y)
    {
        // The position is not checked against the image, so callers must stay inside it. A failed
        // lock gives 0, which is also the value of a fully zero pixel.
        CImNav nav(&image);
        return nav.m_fLocked ? nav.Row(y)[x].m_nValue : 0;
    }
};

} // namespace

TEST_F(CanvasControlsTest, SliderTextsFollowTheirRange) {
    CPV4CanvasControls panel;
    ASSERT_EQ(panel.SetupRoot(nullptr, nullptr, 0), kErrNone);
    // Positions run from 0 to 1 and each slider turns them into its own range. Opacity 0.125 is
    // 12.5 and shows rounded up as 13%; grain depth 0.75 is 0.75 * 200 - 100 = 50; the two ends of
    // the grain scale are 50% and 400%.
    struct Case {
        uint32_t id;
        float position;
        const char* text;
    } const cases[] = {
        {CPV4CanvasControls::kOpacity, 0.125f, "13%"},
        {CPV4CanvasControls::kReflect, 1.0f, "100%"},
        {CPV4CanvasControls::kGrainDepth, 0.0f, "-100"},
        {CPV4CanvasControls::kGrainDepth, 0.75f, "50"},
        {CPV4CanvasControls::kGrainScale, 0.0f, "50%"},
        {CPV4CanvasControls::kGrainScale, 1.0f, "400%"},
        {CPV4CanvasControls::kPatternAmount, 0.5f, "50%"},
    };
    for (const Case& c : cases) {
        CPV4Slider* slider = panel.Slider(c.id);
        ASSERT_NE(slider, nullptr) << c.id;
        float position = c.position;
        // The value travels by address in the size argument and the data pointer stays null. Most
        // values in these tests are sent this way.
        ASSERT_EQ(slider->ProcessData(CPV4Slider::kDataValue, nullptr, int64_t(reinterpret_cast<intptr_t>(&position)), 1), kErrNone);
        // The number and its unit are separate strings, and the table holds them joined.
        EXPECT_EQ((slider->ValueText() + slider->Unit()).Utf8(), c.text) << c.id << " at " << c.position;
    }
    // The light angle has a slider class of its own, which the panel hands out through the common
    // base type.
    EXPECT_NE(dynamic_cast<CPV6AngleSlider*>(panel.Slider(CPV4CanvasControls::kLightAngle)), nullptr);
}

// The grain and pattern scales run from 50 % to 400 % along a curve that
// shows the stored 0.5 as 100 %.
TEST_F(CanvasControlsTest, TheScaleCurveShowsAndStoresTheScale) {
    // The expected values fit two curves that meet at 0.5: 50 + 200 * s * s below it and 400 * s *
    // s above. So 0.25 shows 50 + 12.5 = 62.5, and 1.0 shows 400.
    struct Case {
        float stored;
        float shown;
    } const cases[] = {{0.5f, 100.0f}, {0.25f, 62.5f}, {1.0f, 400.0f}, {0.0f, 50.0f}};
    for (const Case& c : cases) {
        // The settings are written back as a whole, so the change starts from the current ones to
        // leave the other fields as they are.
        CCanvasInfo info = ActiveCanvas();
        info.m_rGrainScale = c.stored;
        ASSERT_EQ(gCCmdTarget::SetBackboneData(int(kLayerMsgCanvasInfo), &info, -1), kErrNone);
        // A new panel is made after each write, so the slider shows what the panel picked up from
        // the painting while it was set up.
        CPV4CanvasControls panel;
        ASSERT_EQ(panel.SetupRoot(nullptr, nullptr, 0), kErrNone);
        EXPECT_NEAR(panel.Slider(CPV4CanvasControls::kGrainScale)->DisplayValue(), c.shown, 0.01f) << c.stored;
    }
    // The last case left the painting at a stored scale of 0, shown as 50, so the 200 typed below
    // is a real change.
    CPV4CanvasControls panel;
    ASSERT_EQ(panel.SetupRoot(nullptr, nullptr, 0), kErrNone);
    gCString typed = Text("200");
    ASSERT_EQ(panel.Slider(CPV4CanvasControls::kGrainScale)
                  ->ProcessData(CPV4Slider::kDataTypedValue, nullptr, int64_t(reinterpret_cast<intptr_t>(&typed)), 1),
              kErrNone);
    // 200 lies on the upper curve: 400 * s * s = 200 gives s * s = 0.5, so about 0.7071 is stored.
    EXPECT_NEAR(ActiveCanvas().m_rGrainScale, std::sqrt(0.5f), 1e-4f);
}

// On the painting a drag writes only when the slider is let go, or at every
// step while Alt is held; the preview follows every step, and a change
// forgets the preset the canvas came from.
TEST_F(CanvasControlsTest, APanelWritesToThePaintingOnReleaseOrWithAlt) {
    CCanvasInfo start = ActiveCanvas();
    // The picker's title is the file name of this path without its folder and extension.
    start.m_sPresetPath = Text("/presets/Blue Canvas.pvcp");
    start.m_nPaperOpacity = 255;
    ASSERT_EQ(gCCmdTarget::SetBackboneData(int(kLayerMsgCanvasInfo), &start, -1), kErrNone);
    CPV4CanvasControls panel;
    ASSERT_EQ(panel.SetupRoot(nullptr, nullptr, 0), kErrNone);
    EXPECT_EQ(panel.Picker(CPV4CanvasControls::kPresetPicker)->TitleLabel()->String().Utf8(), "Blue Canvas");
    CPV4Slider& opacity = *panel.Slider(CPV4CanvasControls::kOpacity);
    const uint64_t before = Digest(panel.PreviewImage());
    auto& input = platform::PlatformBackend::Get().Input();
    // The painting starts at 255. A drag to 0.2 without Alt leaves it there, a drag to 0.4 with
    // Alt writes 0.4 * 255 = 102, and the final change to 0.0 writes 0 with no key held.
    struct Step {
        int report; // a drag step or the final change
        uint32_t modifiers;
        float position;
        int written;  // the painting's opacity afterwards
    } const steps[] = {
        {CPV2Control::kDataValueChanging, 0, 0.2f, 255},
        {CPV2Control::kDataValueChanging, platform::kInputAlt, 0.4f, 102},
        {CPV2Control::kDataValueChanged, 0, 0.0f, 0},
    };
    for (const Step& step : steps) {
        input.SetModifiers(step.modifiers);
        float position = step.position;
        panel.ProcessData(step.report, &opacity, int64_t(reinterpret_cast<intptr_t>(&position)), 1);
        EXPECT_EQ(ActiveCanvas().m_nPaperOpacity, step.written) << step.position;
        // This picks out the first step, the one that is not written. There the preview must
        // differ already, while the painting still knows its preset.
        if (step.written == 255) {
            EXPECT_NE(Digest(panel.PreviewImage()), before) << "the preview did not follow the drag";
            EXPECT_EQ(ActiveCanvas().PresetName().Utf8(), "Blue Canvas");
        }
    }
    input.SetModifiers(0);
    EXPECT_TRUE(ActiveCanvas().PresetName().IsEmpty());
    // Once the painting has forgotten its preset, the picker falls back to its general title.
    EXPECT_EQ(panel.Picker(CPV4CanvasControls::kPresetPicker)->TitleLabel()->String().Utf8(), "Canvas Presets...");
}

// A real drag on the shown panel's grain scale track: the painting takes
// the value let go (the panel's sliders must report the release as final).
TEST_F(CanvasControlsTest, AGrainScaleDraggedReachesThePaintingWhenLetGo) {
    CCanvasInfo start = ActiveCanvas();
    // Starting at the lowest scale makes sure that the 1.0 expected at the end can come from
    // nothing but the drag.
    start.m_rGrainScale = 0.0f;
    ASSERT_EQ(gCCmdTarget::SetBackboneData(int(kLayerMsgCanvasInfo), &start, -1), kErrNone);
    CPV4CanvasControls panel;
    ASSERT_EQ(panel.SetupRoot(nullptr, nullptr, 0), kErrNone);
    ASSERT_NE(panel.PaletteWindow(), nullptr);
    // The cast holds because these tests run on the headless platform, whose windows accept
    // injected input.
    auto* shown = static_cast<platform::HeadlessWindow*>(panel.PaletteWindow()->PlatformWindow());
    CPV4Slider& scale = *panel.Slider(CPV4CanvasControls::kGrainScale);
    CWidget* track = scale.Widget()->FindByID(CPV4Slider::kTrack);
    const gCPoint from = MiddleOfWidget(track, panel.PaletteWindow());
    // From the middle of the track, a whole track width to the right ends half a width past its
    // end, so the slider has to stop at 1.0.
    const gCPoint to{from.x + track->Width(), from.y};
    // The motion and the release are queued before the press is injected, so they are already
    // waiting if handling the press asks for more pointer events.
    Desktop().QueueMotion(shown, 0, MotionAt(to, 1));
    Desktop().QueueButton(shown, 0, ButtonAt(platform::kButtonLeft, false, to));
    shown->InjectButton(ButtonAt(platform::kButtonLeft, true, from));
    // Handles whatever the press left in the queue, so the release has been dealt with before the
    // checks.
    while (Desktop().QueuedPointerCount() > 0)
        Desktop().PumpOneMouseEvent();
    EXPECT_FLOAT_EQ(scale.Position(), 1.0f);
    EXPECT_FLOAT_EQ(ActiveCanvas().m_rGrainScale, 1.0f) << "letting the slider go left the painting as it was";
}

// Picker mode edits the panel's own copy, drag steps too, and never the painting.
TEST_F(CanvasControlsTest, APickerEditsItsCopyAndNeverThePainting) {
    const CCanvasInfo painting = ActiveCanvas();
    PanelOwner owner;
    CPV4CanvasControls panel;
    // Picker mode is chosen before SetupRoot, as in the other tests that use a picker.
    panel.SetPickerMode();
    ASSERT_EQ(panel.SetupRoot(&owner, nullptr, 0), kErrNone);
    CPV3CanvasPreset preset;
    ASSERT_EQ(panel.SetLocalCanvasInfo(&preset), kErrNone);
    ASSERT_TRUE(panel.PickerMode());
    CPV4Slider& depth = *panel.Slider(CPV4CanvasControls::kGrainDepth);
    // The preset's depth of 0.5 sits at position (0.5 + 1) / 2 = 0.75, since the slider spans
    // depths from -1 to 1.
    EXPECT_FLOAT_EQ(depth.Position(), 0.75f);
    float step = 0.25f;
    // A drag step without Alt, which would not reach a painting, is stored in the copy at once:
    // 0.25 * 2 - 1 = -0.5.
    panel.ProcessData(CPV2Control::kDataValueChanging, &depth, int64_t(reinterpret_cast<intptr_t>(&step)), 1);
    EXPECT_FLOAT_EQ(panel.LocalPreset()->CanvasInfo()->m_rGrainDepth, -0.5f);
    float amount = 0.5f;
    // The pattern amount is stored as it is, with no conversion, and in the coloured paper
    // settings instead of the canvas settings.
    panel.ProcessData(CPV2Control::kDataValueChanged, panel.Slider(CPV4CanvasControls::kPatternAmount),
                      int64_t(reinterpret_cast<intptr_t>(&amount)), 1);
    EXPECT_FLOAT_EQ(panel.LocalPreset()->ColouredPaperInfo()->m_rStrength, 0.5f);
    CColourHi::CColourPoint red;
    red.SetPixel(0xFFFF0000u);
    // The id is too large for a signed int, hence the cast. The new colour comes as the address of
    // a colour point, with no control named as its sender.
    panel.ProcessData(int(0xFF001170), nullptr, int64_t(reinterpret_cast<intptr_t>(&red)), 1);
    EXPECT_EQ(panel.LocalPreset()->CanvasInfo()->m_pxPaperColour.m_nValue, 0xFFFF0000u);
    // The preset given and the painting stay as they were.
    EXPECT_FLOAT_EQ(preset.CanvasInfo()->m_rGrainDepth, 0.5f);
    const CCanvasInfo after = ActiveCanvas();
    EXPECT_EQ(after.m_pxPaperColour.m_nValue, painting.m_pxPaperColour.m_nValue);
    EXPECT_EQ(after.m_rGrainDepth, painting.m_rGrainDepth);
}

TEST_F(CanvasControlsTest, OKReportsTheEditedCopyThenTheClosing) {
    PanelOwner owner;
    // Closing the panel does not destroy it here. The test still compares its address with the
    // reports afterwards and deletes it at the end.
    auto* panel = new CPV4CanvasControls;
    panel->SetPickerMode();
    ASSERT_EQ(panel->SetupRoot(&owner, nullptr, 0), kErrNone);
    CPV3CanvasPreset preset;
    ASSERT_EQ(panel->SetLocalCanvasInfo(&preset), kErrNone);
    // The panel must work on a copy, or its edits would show in the caller's preset before OK.
    EXPECT_NE(panel->LocalPreset(), &preset);
    ASSERT_EQ(panel->Show(0, 0, 0, &owner), kErrNone);
    ASSERT_NE(panel->GetControl(CPV4CanvasControls::kLighting), nullptr);
    // A switch reports its state as a float too, with 0 for off.
    float off = 0;
    panel->ProcessData(CPV2Control::kDataValueChanged, panel->GetControl(CPV4CanvasControls::kLighting),
                       int64_t(reinterpret_cast<intptr_t>(&off)), 1);
    EXPECT_EQ(panel->LocalPreset()->CanvasInfo()->m_fLighting, 0);
    CColourHi::CColourPoint red;
    red.SetPixel(0xFFFF0000u);
    panel->ProcessData(int(0xFF001170), nullptr, int64_t(reinterpret_cast<intptr_t>(&red)), 1);
    // Drops what the setup and the edits reported, so the first entry below belongs to the
    // closing.
    owner.m_aReports.clear();
    ASSERT_EQ(panel->CloseModalPane(CPV4CanvasControls::kResultOK), kErrNone);
    // Other reports may come in between; what counts is that the choice is first and the closing
    // last.
    ASSERT_GE(owner.m_aReports.size(), 2u);
    EXPECT_EQ(owner.m_aReports.front(), (std::pair<int, const void*>{CPV4CanvasControls::kDataPresetChosen, panel}));
    EXPECT_EQ(owner.m_aReports.back(), (std::pair<int, const void*>{CPV4CanvasControls::kDataPanelClosing, panel}));
    EXPECT_EQ(owner.m_nChosenColour, 0xFFFF0000u);
    // The caller's preset is still opaque white. The red reached the owner through the report
    // alone.
    EXPECT_EQ(preset.CanvasInfo()->m_pxPaperColour.m_nValue, 0xFFFFFFFFu);
    delete panel;
}

TEST_F(CanvasControlsTest, CancelReportsOnlyTheClosing) {
    PanelOwner owner;
    auto panel = std::make_unique<CPV4CanvasControls>();
    panel->SetPickerMode();
    ASSERT_EQ(panel->SetupRoot(&owner, nullptr, 0), kErrNone);
    CPV3CanvasPreset preset;
    ASSERT_EQ(panel->SetLocalCanvasInfo(&preset), kErrNone);
    ASSERT_EQ(panel->Show(0, 0, 0, &owner), kErrNone);
    ASSERT_EQ(panel->CloseModalPane(CPV4CanvasControls::kResultCancel), kErrNone);
    // The pointer is still null, so no preset was handed over, although other reports may have
    // come before the closing.
    EXPECT_EQ(owner.m_pChosen, nullptr);
    ASSERT_FALSE(owner.m_aReports.empty());
    EXPECT_EQ(owner.m_aReports.back().first, CPV4CanvasControls::kDataPanelClosing);
}

// A grain file that cannot be read is reported and the painting keeps its grain.
TEST_F(CanvasControlsTest, AnUnreadableGrainIsReportedAndTheOldOneKept) {
    const std::string path = m_Folders / "grain.png";
    // The file starts with the PNG signature and goes on with rubbish, so it looks like an image
    // at first and fails when it is read.
    std::ofstream(path) << "\x89PNG\r\n\x1a\n broken";
    gCFRef bad(Text(path));
    CPV4CanvasControls panel;
    ASSERT_EQ(panel.SetupRoot(nullptr, nullptr, 0), kErrNone);
    const CImage8* grain = ActiveCanvas().m_pPaperTexture;
    ASSERT_NE(grain, nullptr);
    // The size is kept by value, so the check at the end does not depend on the old grain's
    // pointer.
    const gCPoint size{grain->Width(), grain->Height()};
    const size_t shown = Desktop().Alerts().size();
    // A bad file still returns kErrNone. The alert is what tells of the failure, so callers cannot
    // learn of it from the result.
    EXPECT_EQ(panel.LoadCanvasGrain(&bad, 0), kErrNone);
    ASSERT_EQ(Desktop().Alerts().size(), shown + 1);
    EXPECT_NE(Desktop().Alerts().back().message.find("The image could not be read."), std::string::npos);
    ASSERT_NE(ActiveCanvas().m_pPaperTexture, nullptr);
    EXPECT_EQ(ActiveCanvas().m_pPaperTexture->Width(), size.x);
}

TEST_F(CanvasControlsTest, ThePaneTakesTheSettingsOfThePanelAndOKMakesThePainting) {
    CPV3NewFile pane;
    Show(pane);
    const uint32_t before = Pixel(pane.CanvasPreview(), 2, 2);
    // The call returns while the panel is still open, so the test can edit in it and close it
    // itself.
    ASSERT_EQ(pane.DoCanvasPicker(), kErrNone);
    CPV4CanvasControls* panel = pane.CanvasPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Visible(), 1);
    CColourHi::CColourPoint green;
    green.SetPixel(0xFF00FF00u);
    panel->ProcessData(int(0xFF001170), nullptr, int64_t(reinterpret_cast<intptr_t>(&green)), 1);
    // After OK the pane no longer has a panel, so the local pointer must not be used again.
    ASSERT_EQ(panel->CloseModalPane(CPV4CanvasControls::kResultOK), kErrNone);
    EXPECT_EQ(pane.CanvasPanel(), nullptr);
    // The mask leaves out the top byte and compares the red, green and blue parts.
    EXPECT_EQ(pane.WorkingCanvasInfo()->m_pxPaperColour.m_nValue & 0xFFFFFFu, 0x00FF00u);
    EXPECT_NE(Pixel(pane.CanvasPreview(), 2, 2), before);
    // The panel opens again on the new settings.
    ASSERT_EQ(pane.DoCanvasPicker(), kErrNone);
    ASSERT_NE(pane.CanvasPanel(), nullptr);
    EXPECT_EQ(pane.CanvasPanel()->LocalPreset()->CanvasInfo()->m_pxPaperColour.m_nValue & 0xFFFFFFu, 0x00FF00u);
    // This second panel is cancelled, so the green in the new painting comes from the first one.
    ASSERT_EQ(pane.CanvasPanel()->CloseModalPane(CPV4CanvasControls::kResultCancel), kErrNone);
    const int32_t documents = m_pManager->DocumentCount();
    ASSERT_EQ(pane.CloseModalPane(CPV3NewFile::kResultOK), kErrNone);
    ASSERT_EQ(m_pManager->DocumentCount(), documents + 1);
    // The painting just made is now the active one, so this reads its canvas and not that of the
    // painting before it.
    EXPECT_EQ(ActiveCanvas().m_pxPaperColour.m_nValue & 0xFFFFFFu, 0x00FF00u);
}

TEST_F(CanvasControlsTest, CancelLeavesTheActivePaintingsCanvasAlone) {
    const CCanvasInfo original = ActiveCanvas();
    const int32_t documents = m_pManager->DocumentCount();
    CPV3NewFile pane;
    Show(pane);
    ASSERT_EQ(pane.DoCanvasPicker(), kErrNone);
    CPV4CanvasControls* panel = pane.CanvasPanel();
    CColourHi::CColourPoint red;
    red.SetPixel(0xFFFF0000u);
    panel->ProcessData(int(0xFF001170), nullptr, int64_t(reinterpret_cast<intptr_t>(&red)), 1);
    float depth = 1.0f;
    panel->ProcessData(CPV2Control::kDataValueChanged, panel->Slider(CPV4CanvasControls::kGrainDepth),
                       int64_t(reinterpret_cast<intptr_t>(&depth)), 1);
    // OK in the panel passes the edits to the pane's working settings, and cancelling the pane
    // then drops them. Neither step may touch the active painting.
    ASSERT_EQ(pane.CanvasPanel()->CloseModalPane(CPV4CanvasControls::kResultOK), kErrNone);
    ASSERT_EQ(pane.CloseModalPane(CPV3NewFile::kResultCancel), kErrNone);
    EXPECT_EQ(m_pManager->DocumentCount(), documents);
    const CCanvasInfo after = ActiveCanvas();
    EXPECT_EQ(after.m_pxPaperColour.m_nValue, original.m_pxPaperColour.m_nValue);
    EXPECT_EQ(after.m_rGrainDepth, original.m_rGrainDepth);
}

TEST_F(CanvasControlsTest, HidingThePaneDeletesAnOpenPanel) {
    CPV3NewFile pane;
    Show(pane);
    ASSERT_EQ(pane.DoCanvasPicker(), kErrNone);
    ASSERT_NE(pane.CanvasPanel(), nullptr);
    // The pane is closed while its panel is still open. The panel has to go with it, or it would
    // stay behind as the top modal window.
    ASSERT_EQ(pane.CloseModalPane(CPV3NewFile::kResultCancel), kErrNone);
    EXPECT_EQ(pane.CanvasPanel(), nullptr);
    EXPECT_EQ(CBackdrop::TopModal(), nullptr);
}

TEST_F(CanvasControlsTest, APresetFileGivesThePaintingItsCanvas) {
    gCFRef file = WritePreset("blue.pvcp", 0xFF2040A0);
    CPV3NewFile pane;
    Show(pane);
    const uint32_t before = Pixel(pane.CanvasPreview(), 2, 2);
    // The file's address goes in the size argument. The answer for a message that was taken is
    // kErrHandled, not kErrNone.
    ASSERT_EQ(pane.ProcessData(CPV3NewFile::kDataCanvasPresetFile, nullptr, int64_t(reinterpret_cast<intptr_t>(&file)), 1),
              kErrHandled);
    EXPECT_EQ(pane.WorkingCanvasInfo()->m_pxPaperColour.m_nValue, 0xFF2040A0u);
    EXPECT_NE(Pixel(pane.CanvasPreview(), 2, 2), before);
    ASSERT_EQ(pane.CloseModalPane(CPV3NewFile::kResultOK), kErrNone);
    const CCanvasInfo made = ActiveCanvas();
    EXPECT_EQ(made.m_pxPaperColour.m_nValue, 0xFF2040A0u);
    // The shine shows that the preset's other settings come along with the paper colour.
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
    // One file exists with the wrong content and the other does not exist. Both must return an
    // error, show one alert and leave the working colour alone.
    for (gCFRef* file : {&bad, &missing}) {
        // Counted anew for each file, as the alerts of earlier turns stay in the list.
        const size_t shown = Desktop().Alerts().size();
        EXPECT_NE(pane.HandlePopupCanvasPresetSelection(file), kErrNone);
        EXPECT_EQ(pane.WorkingCanvasInfo()->m_pxPaperColour.m_nValue, colour);
        ASSERT_EQ(Desktop().Alerts().size(), shown + 1);
        EXPECT_NE(Desktop().Alerts().back().message.find("The preset could not be opened or applied."), std::string::npos);
    }
    // Null stands for nothing chosen and is no error, for a file as for a picked preset.
    EXPECT_EQ(pane.HandlePopupCanvasPresetSelection(nullptr), kErrNone);
    EXPECT_EQ(pane.HandleCanvasPickerSelection(nullptr), kErrNone);
}

namespace {

// The panel with the canvas preset manager, whose menus and grain it uses.
class CanvasControlsMenuTest : public CanvasControlsTest {
protected:
    void SetUp() override
    {
        // The preset manager's layer is installed before the base class sets up, and the manager
        // is fetched after that.
        CPV3CanvasPresetManager::InstallLayer();
        CanvasControlsTest::SetUp();
        ZER3AVAzoride::SetPanelFactory(&m_Factory);
        m_pManager = CPV3CanvasPresetManager::Current();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // manager without checking it.
        ASSERT_NE(m_pManager, nullptr);
    }
    void TearDown() override
    {
        // The factory is a member of this fixture, so the pointer to it is taken back before the
        // fixture is destroyed.
        ZER3AVAzoride::SetPanelFactory(nullptr);
        CanvasControlsTest::TearDown();
    }
    // Calls the panel's menu handler directly, without opening the menu, so it works whether or
    // not the item would be offered as enabled.
    void Choose(CPV4CanvasControls& panel, uint32_t item)
    {
        (void)panel.PopupMenuItemSelected(uint32_t(CPV4CanvasControls::kPresetMenu), item);
    }
    // Whether the picker's menu, opened by a click, offers the item enabled.
    bool Offers(CPV4PatternPicker& picker, uint32_t item)
    {
        // The click adds a menu to the desktop's list, and the newest one is searched. An item
        // that is missing counts as not offered, just like a disabled one.
        picker.Button()->NotifyPoint(CPV2Control::kDataClick, gCPoint{1, 1});
        for (const platform::PopupMenuItem& entry : Desktop().PopupMenus().back().items)
            if (entry.id == item)
                return entry.enabled;
        return false;
    }
    CAllPanesFactory m_Factory;
    // Hides the base fixture's member of the same name, so in these tests the name means the
    // preset manager and not the one that counts documents.
    CPV3CanvasPresetManager* m_pManager = nullptr;
};

} // namespace

// No Grain takes the painting's grain away; a new painting always starts
// with one, so the picker offers it disabled, and its No Pattern takes the
// pattern off its own copy only.
TEST_F(CanvasControlsMenuTest, NoGrainTakesThePaintingsGrainAwayButNotANewPaintings)
{
    CPV4CanvasControls panel;
    ASSERT_EQ(panel.SetupRoot(nullptr, nullptr, 0), kErrNone);
    ASSERT_NE(ActiveCanvas().m_pPaperTexture, nullptr);
    CPV4PatternPicker& grains = *panel.Picker(CPV4CanvasControls::kGrainPicker);
    EXPECT_TRUE(Offers(grains, CPV4PatternPicker::kItemClear));
    (void)grains.HandlePopupSelection(CPV4PatternPicker::kMenu, CPV4PatternPicker::kItemClear);
    EXPECT_EQ(ActiveCanvas().m_pPaperTexture, nullptr);
    // Without a grain the sample is plain opaque white.
    EXPECT_EQ(Pixel(panel.GrainSample(), 3, 3), 0xFFFFFFFFu) << "the grain sample still shows a grain";

    PanelOwner owner;
    CPV4CanvasControls picker;
    picker.SetPickerMode();
    ASSERT_EQ(picker.SetupRoot(&owner, nullptr, 0), kErrNone);
    CPV3CanvasPreset preset;
    // The preset gets both a grain and a pattern, so the grain item below is disabled although
    // there is a grain to clear.
    CImage8 grain(8, 8);
    CImage pattern(4, 4);
    ASSERT_EQ(preset.SetGrainImage(&grain), kErrNone);
    ASSERT_EQ(preset.SetPatternImage(&pattern), kErrNone);
    ASSERT_EQ(picker.SetLocalCanvasInfo(&preset), kErrNone);
    EXPECT_FALSE(Offers(*picker.Picker(CPV4CanvasControls::kGrainPicker), CPV4PatternPicker::kItemClear));
    CPV4PatternPicker& patterns = *picker.Picker(CPV4CanvasControls::kPatternPicker);
    EXPECT_TRUE(Offers(patterns, CPV4PatternPicker::kItemClear));
    (void)patterns.HandlePopupSelection(CPV4PatternPicker::kMenuVariant, CPV4PatternPicker::kItemClear);
    // Clearing the pattern must leave the copy's grain in place.
    EXPECT_EQ(picker.LocalPreset()->PatternImage(), nullptr);
    EXPECT_NE(picker.LocalPreset()->GrainImage(), nullptr);
    // The first half took the painting's grain away, so a grain here would mean the picker had
    // written its own to the painting.
    EXPECT_EQ(ActiveCanvas().m_pPaperTexture, nullptr) << "the picker touched the painting";
}

// The preset menu: the painting's settings become the default canvas, which
// is restored onto the painting and forgotten; without one the program's
// own canvas comes back with its grain. Save As asks for a name and
// category and saves there.
TEST_F(CanvasControlsMenuTest, ThePresetMenuKeepsRestoresAndForgetsTheDefaultCanvasAndSaves)
{
    CPV4CanvasControls panel;
    ASSERT_EQ(panel.SetupRoot(nullptr, nullptr, 0), kErrNone);
    // The lambda returns nothing because ASSERT needs that, and a failure leaves the lambda and
    // not the test. Everything but the colour is written back unchanged.
    const auto setColour = [](uint32_t colour) {
        CCanvasInfo info = ActiveCanvas();
        info.m_pxPaperColour = CPixel(colour);
        ASSERT_EQ(gCCmdTarget::SetBackboneData(int(kLayerMsgCanvasInfo), &info, -1), kErrNone);
    };
    setColour(0xFF2040A0u);
    Choose(panel, CPV4CanvasControls::kItemMakeDefault);
    ASSERT_NE(m_pManager->CurrentPreset(), nullptr);
    EXPECT_EQ(m_pManager->CurrentPreset()->CanvasInfo()->m_pxPaperColour.m_nValue, 0xFF2040A0u);
    // Another colour is set first, so that restoring the default has something visible to undo.
    setColour(0xFF803010u);
    Choose(panel, CPV4CanvasControls::kItemRestoreDefault);
    EXPECT_EQ(ActiveCanvas().m_pxPaperColour.m_nValue, 0xFF2040A0u);

    Choose(panel, CPV4CanvasControls::kItemClearDefault);
    EXPECT_EQ(m_pManager->CurrentPreset(), nullptr);
    setColour(0xFF803010u);
    // The grain is removed as well, so a restore that brought back just the colour would fail
    // below.
    ASSERT_EQ(m_pManager->ClearCanvasGrain(), kErrNone);
    Choose(panel, CPV4CanvasControls::kItemRestoreDefault);
    EXPECT_EQ(ActiveCanvas().m_pxPaperColour.m_nValue, CLayerManager::m_ciDefaultCanvasInfo.m_pxPaperColour.m_nValue);
    EXPECT_NE(ActiveCanvas().m_pPaperTexture, nullptr) << "the program's grain did not come back";

    // Save As: the add-to-category dialog opens for the panel, and its answer saves the preset there.
    m_Commands.m_aCommands.clear();
    Choose(panel, CPV4CanvasControls::kItemSavePreset);
    // The cast gives null when no panel with this id is there or when it is of another type.
    auto* dialog = dynamic_cast<CPV5Pane*>(UI().GetPanel(150900, nullptr, 0, nullptr));
    ASSERT_NE(dialog, nullptr) << "Save As showed no dialog";
    // The dialog has the panel as its target, so its answer comes back to the panel's ProcessData.
    EXPECT_EQ(dialog->Target(), &panel);
    CPV3ResourceCollection& presets = m_pManager->Collection();
    // From here the test plays the dialog's part: it makes the category and sends the answer
    // itself.
    ASSERT_EQ(presets.AddCategory(Text("Mine"), 0), kErrNone);
    ASSERT_EQ(presets.UpdateCategoryLists(), kErrNone);
    const std::string saved = presets.UserFolder()->Reference().Utf8() + "/Mine/Dusk.pvcp";
    gCFRef file(Text(saved));
    CPV4AddToCategorySetup request;
    // The answer carries the id of the menu item that asked, and the chosen file comes as an
    // address in the size argument.
    request.m_nRequestID = CPV4CanvasControls::kItemSavePreset;
    ASSERT_EQ(panel.ProcessData(CPV4AddToCategorySetup::kDataAnswer, &request, int64_t(intptr_t(&file)), 1),
              kErrHandled);
    // A fresh preset reads the file back, so the check covers what was stored and not what the
    // panel holds in memory.
    CPV3CanvasPreset read;
    ASSERT_EQ(read.LoadPreset(&file), kErrNone) << saved;
    EXPECT_EQ(read.CanvasInfo()->m_pxPaperColour.m_nValue, ActiveCanvas().m_pxPaperColour.m_nValue);
}

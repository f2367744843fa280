// The bitmap brush designer in the headless program: its pages and the
// rules by which controls grey out, the held erase switch, what Cancel and
// OK leave of the brush (its bitmaps and size included), the thumbnails,
// the size button's drag and typed sizes, and the scratch pad.
#include "app/AppStrings.h"
#include "canvas/CCanvasInfo.h"
#include "canvas/CScrapCanvas.h"
#include "documents/CScrapDocumentSupport.h"
#include "panels/CPV5BitmapBrushDesignerPane.h"
#include "panels/PresetArea.h"
#include "panels/StickerLibraryApp.h"
#include "panels/PaneDriving.h"
#include "raster/CImNav.h"
#include "raster/CImNav8.h"
#include "raster/CImage8.h"
#include "stickers/CBitmapBrush.h"
#include "support/HeadlessClicks.h"
#include "tools/CStrokeRecorder.h"
#include "ui/CPV3PreciseColourPane.h"
#include "ui/CPV3UIBaseObject.h"
#include "ui/CPV4Slider.h"
#include "ui/CPV4ToggleControl.h"
#include "ui/SteppingClock.h"
#include "widgets/CMaskWidget.h"
#include "widgets/CPaletteWindow.h"
#include <memory>
#include <vector>

namespace {

using Pane = CPV5BitmapBrushDesignerPane;
using B = CBitmapBrush;

std::vector<uint8_t> Pixels(const CImage8& image)
{
    std::vector<uint8_t> pixels;
    CImNav8 nav(const_cast<CImage8*>(&image));
    for (int32_t y = 0; nav.m_fLocked && y < nav.m_nHeight; ++y)
        pixels.insert(pixels.end(), nav.Row(y), nav.Row(y) + nav.m_nWidth);
    return pixels;
}

// Counts the program's news that a tool's settings were replaced, and that
// the colour was set.
class CReplacedEar : public CPV3UIBaseObject {
public:
    int ProcessData(int id, const void*, int64_t, int) override
    {
        m_nReplaced += id == CPV5BitmapBrushDesignerPane::kDataSettingsReplaced;
        m_nColours += id == kDataColourChanged;
        return kErrNone;
    }
    using CPV3UIBaseObject::ProcessData;
    static constexpr int kDataColourChanged = int(0xFF001190);
    int m_nReplaced = 0;
    int m_nColours = 0;
};

// A script being recorded, which keeps the tool presets it is given.
class CPresetRecorder : public CStrokeRecorder {
public:
    int Recording() const override { return 1; }
    int Playing() const override { return 0; }
    int RecordStrokeEventStart(const CStrokeHeaderInfo&) override { return kErrNone; }
    int RecordStrokeEventMove(const CToolBase::CStrokePoint&, CToolBase*) override { return kErrNone; }
    int RecordStrokeEventEnd(const CToolBase::CStrokePoint&, CToolBase*) override { return kErrNone; }
    void ScriptToolResetFirstUse(CToolBase*) override {}
    int ScriptToolPresetChange(int32_t type, const gCString&, gCStream& settings) override
    {
        m_aTypes.push_back(type);
        m_aSizes.push_back(settings.Length());
        return kErrNone;
    }
    std::vector<int32_t> m_aTypes;
    std::vector<int64_t> m_aSizes;
};

class BitmapBrushDesignerTest : public StickerLibraryApp {
protected:
    void SetUp() override
    {
        CScrapCanvas::SetSupport(&m_Scrap);
        Start();
        if (HasFatalFailure())
            return;
        SelectTool(Pane::kBrushType);
        m_pBrush = dynamic_cast<B*>(CurrentTool());
        ASSERT_NE(m_pBrush, nullptr);
    }
    void TearDown() override
    {
        m_pPane.reset();
        StickerLibraryApp::TearDown();
        CScrapCanvas::SetSupport(nullptr);
    }
    static CBackboneTool* CurrentTool()
    {
        CBackboneTool* tool = nullptr;
        gCCmdTarget::GetBackboneData(int(0xFF001113), &tool, sizeof tool);
        return tool;
    }
    Pane& Open()
    {
        return ShowNewPane(m_pPane);
    }
    void Report(uint32_t id, float value) { ReportValue(*m_pPane, id, value); }
    bool Active(uint32_t id)
    {
        CPV3Control* control = m_pPane->GetControl(int32_t(id));
        return control && control->Active();
    }
    float Property(uint32_t id) { return m_pBrush->GetLocalToolProperty(int(id)); }
    void Choose(int32_t menu, uint32_t item) { m_pPane->PopupMenuItemSelected(uint32_t(menu), item); }
    static platform::HeadlessBackend& Desktop()
    {
        return static_cast<platform::HeadlessBackend&>(platform::PlatformBackend::Get());
    }

    CScrapDocumentSupport m_Scrap;
    B* m_pBrush = nullptr;
    std::unique_ptr<Pane> m_pPane;
};

} // namespace

TEST(BitmapBrushDesignerRules, ControlsEditTheirPropertiesAndSizesFollowTheUser)
{
    EXPECT_EQ(uint32_t(Pane::PropIDForControl(155524)), 3000000651u);
    EXPECT_EQ(uint32_t(Pane::PropIDForControl(155581)), 3000000642u);
    EXPECT_EQ(uint32_t(Pane::PropIDForControl(155573)), 3000000642u) << "two controls of one property";
    EXPECT_EQ(Pane::PropIDForControl(155558), -1);
    EXPECT_EQ(Pane::PropIDForControl(155600), -1);
    // The sideways drag: a per cent every two units past the arming edge.
    EXPECT_FLOAT_EQ(Pane::DraggedSize(0.5f, 2), 0.51f);
    EXPECT_FLOAT_EQ(Pane::DraggedSize(0.5f, 1), 0.5f);
    EXPECT_FLOAT_EQ(Pane::DraggedSize(0.5f, -3), 0.49f);
    EXPECT_FLOAT_EQ(Pane::DraggedSize(0.99f, 40), 1.0f);
    EXPECT_FLOAT_EQ(Pane::DraggedSize(0.01f, -40), 0.0f);
    // Typed per cent, up to 500.
    struct Case {
        const char* typed;
        float size;
    } const cases[] = {{"250", 2.5f}, {"900", 5.0f}, {"-5", 0.0f}, {" 40 ", 0.4f}, {"abc", -1}, {"1.5", -1}, {"", -1}};
    for (const Case& c : cases) {
        gCString text;
        text.CopyStringUtf8(c.typed);
        EXPECT_FLOAT_EQ(Pane::TypedSize(text), c.size) << c.typed;
    }
}

// The head page first; the others made as they are chosen and read again
// from the brush each time.
TEST_F(BitmapBrushDesignerTest, PagesAreMadeWhenChosenAndReadFromTheBrush)
{
    m_pBrush->SetLocalToolProperty(int(3000000651u), 0.3f);
    Pane& pane = Open();
    EXPECT_NE(pane.PageWidget(Pane::kHeadPage), nullptr);
    EXPECT_EQ(pane.PageWidget(Pane::kStrokePage), nullptr);
    auto* spacing = dynamic_cast<CPV4Slider*>(pane.GetControl(155524));
    ASSERT_NE(spacing, nullptr);
    EXPECT_FLOAT_EQ(spacing->Position(), 0.3f);
    ASSERT_EQ(pane.SelectPage(Pane::kStrokePage, 0), kErrNone);
    EXPECT_FALSE(pane.PageWidget(Pane::kHeadPage)->Visible());
    m_pBrush->SetLocalToolProperty(int(3000000101u), 0.6f);
    ASSERT_EQ(pane.SelectPage(Pane::kLoadPage, 0), kErrNone);
    ASSERT_EQ(pane.SelectPage(Pane::kStrokePage, 0), kErrNone);
    EXPECT_FLOAT_EQ(dynamic_cast<CPV4Slider*>(pane.GetControl(155551))->Position(), 0.6f);
    // A change reaches the brush at once and names no preset.
    Report(155524, 0.8f);
    EXPECT_FLOAT_EQ(Property(3000000651u), 0.8f);
    EXPECT_EQ(presetarea::Name(pane.PresetArea()), AppString(presetarea::kStrNoPreset));
}

// Pick-up on: its resistance and loaded alpha work, the blend mode does
// not; erasing stills all seven, but the brush erases only after OK.
TEST_F(BitmapBrushDesignerTest, PickUpAndTheHeldEraseSwitchGreyTheColourControls)
{
    Pane& pane = Open();
    ASSERT_EQ(pane.SelectPage(Pane::kColourPage, 0), kErrNone);
    Report(Pane::kPickupToggle, 1);
    EXPECT_EQ(m_pBrush->m_Settings.fNoPickup, 0);
    EXPECT_TRUE(Active(Pane::kPickupResistance));
    EXPECT_TRUE(Active(Pane::kLoadedAlpha));
    EXPECT_FALSE(Active(Pane::kBlendList));
    Report(Pane::kPickupToggle, 0);
    EXPECT_FALSE(Active(Pane::kPickupResistance));
    EXPECT_TRUE(Active(Pane::kBlendList));
    EXPECT_FALSE(Active(Pane::kColourPull));
    Report(Pane::kEraseToggle, 1);
    for (uint32_t id : {Pane::kPickupResistance, Pane::kLoadedAlpha, Pane::kBlendList, Pane::kColourPull,
                        Pane::kHueVariation, Pane::kPickupToggle, Pane::kLightnessVariation})
        EXPECT_FALSE(Active(id)) << id;
    EXPECT_EQ(pane.HeldErase(), 1);
    EXPECT_EQ(m_pBrush->m_Settings.fErase, 0) << "held until OK";
    Report(Pane::kEraseToggle, 0);
    EXPECT_TRUE(Active(Pane::kPickupToggle));
    EXPECT_TRUE(Active(Pane::kBlendList)) << "follows pick-up, which is off";
    Report(Pane::kEraseToggle, 1);
    (void)pane.CloseModalPane(Pane::kResultCancel);
    EXPECT_EQ(m_pBrush->m_Settings.fErase, 0);
    ASSERT_EQ(Open().SelectPage(Pane::kColourPage, 0), kErrNone);
    Report(Pane::kEraseToggle, 1);
    (void)m_pPane->CloseModalPane(Pane::kResultOK);
    EXPECT_EQ(m_pBrush->m_Settings.fErase, 1);
}

// Cancel gives back every setting, the bitmaps and the size included.
TEST_F(BitmapBrushDesignerTest, CancelGivesTheBrushBackAsItWas)
{
    m_pBrush->SetToolSize(0.4f);
    m_pBrush->SetLocalToolProperty(int(3000000652u), 0.35f);
    const std::vector<uint8_t> head = Pixels(m_pBrush->Bitmap(B::kHead));
    Pane& pane = Open();
    Report(155525, 0.9f);
    Choose(Pane::kHeadMenu, Pane::kItemInvert);
    Choose(Pane::kGrainMenu, Pane::kItemReset);
    m_pBrush->SetToolSize(0.9f);
    ASSERT_NE(Pixels(m_pBrush->Bitmap(B::kHead)), head);
    (void)pane.CloseModalPane(Pane::kResultCancel);
    EXPECT_FLOAT_EQ(Property(3000000652u), 0.35f);
    EXPECT_EQ(Pixels(m_pBrush->Bitmap(B::kHead)), head);
    EXPECT_FLOAT_EQ(m_pBrush->ToolSize(), 0.4f) << "the size comes back too";
    // OK keeps the changes.
    Open();
    Report(155525, 0.7f);
    (void)m_pPane->CloseModalPane(Pane::kResultOK);
    EXPECT_FLOAT_EQ(Property(3000000652u), 0.7f);
}

// OK tells the program that the brush's settings were replaced, to the
// interface and through the backbone (which passes it on to the interface
// as well), and hands them to a script being recorded; Cancel does neither.
TEST_F(BitmapBrushDesignerTest, OKAnnouncesTheBrushAndRecordsIt)
{
    CReplacedEar ear;
    CPresetRecorder recorder;
    CStrokeRecorder* const before = CToolBase::m_pRecorder;
    CToolBase::m_pRecorder = &recorder;
    Open();
    Report(155525, 0.9f);
    (void)m_pPane->CloseModalPane(Pane::kResultCancel);
    EXPECT_EQ(ear.m_nReplaced, 0);
    EXPECT_TRUE(recorder.m_aTypes.empty());
    Open();
    Report(155525, 0.8f);
    (void)m_pPane->CloseModalPane(Pane::kResultOK);
    EXPECT_EQ(ear.m_nReplaced, 2);
    ASSERT_EQ(recorder.m_aTypes.size(), 1u);
    EXPECT_EQ(recorder.m_aTypes[0], Pane::kBrushType);
    EXPECT_GT(recorder.m_aSizes[0], 0);
    CToolBase::m_pRecorder = before;
}

// Held past 200 ms the colour button opens the floating picker, which
// follows the press to its release, and that release's click opens nothing
// more; let go sooner, the press is a click, which opens the precise
// colour pane.
TEST_F(BitmapBrushDesignerTest, TheColourButtonHeldOpensTheFloatingPicker)
{
    Pane& pane = Open();
    SteppingClock ticking;
    Desktop().UseClock(&ticking);
    auto* window = static_cast<platform::HeadlessWindow*>(pane.PaletteWindow()->PlatformWindow());
    CPV3Control* button = pane.GetControl(int32_t(Pane::kColourButton));
    ASSERT_NE(button, nullptr);
    const auto pressFor = [&](int milliseconds) {
        Desktop().Input().SetButton(platform::kInputPrimary, true);
        Desktop().QueueButton(window, ticking.m_nMicros + int64_t(milliseconds) * 1000,
                              ButtonAt(platform::kButtonLeft, false, gCPoint{0, 0}));
        gCPoint at{5, 5};
        pane.ProcessData(CPV2Control::kDataPress, button, int64_t(intptr_t(&at)), 1);
        while (Desktop().QueuedPointerCount() > 0)
            Desktop().PumpOneMouseEvent();
        pane.ProcessData(CPV2Control::kDataClick, button, int64_t(intptr_t(&at)), 1);
    };
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    const auto panel = [&](int32_t id) { return dynamic_cast<CPV5Pane*>(ui->GetPanel(id, nullptr, 0, nullptr)); };
    CReplacedEar ear;
    pressFor(300);
    EXPECT_EQ(ear.m_nColours, 1) << "the floating picker gave no colour at its release";
    CPV5Pane* precise = panel(CPV3PreciseColourPane::kPanelID);
    EXPECT_FALSE(precise && precise->Visible()) << "the release after the hold opened the precise pane";
    pressFor(100);
    precise = panel(CPV3PreciseColourPane::kPanelID);
    ASSERT_TRUE(precise && precise->Visible()) << "a click did not open the precise pane";
    EXPECT_EQ(ear.m_nColours, 1);
    (void)precise->CloseModalPane(CPV5Pane::kResultCancel);
    Desktop().UseClock(nullptr);
}

// Without a grain the thumbnail is empty and the grain's sliders still;
// a grain brings them back. A bitmap larger than the frame is stretched in.
TEST_F(BitmapBrushDesignerTest, TheGrainThumbnailAndItsSlidersFollowTheGrain)
{
    Pane& pane = Open();
    Choose(Pane::kGrainMenu, Pane::kItemReset);
    for (uint32_t id = Pane::kFirstGrainSlider; id <= Pane::kLastGrainSlider; ++id)
        EXPECT_FALSE(Active(id)) << id;
    auto* thumb = dynamic_cast<CMaskWidget*>(pane.GetControl(int32_t(Pane::kGrainButton))->Widget()->FindByID(Pane::kThumb));
    ASSERT_NE(thumb, nullptr);
    for (uint8_t value : Pixels(*thumb->Image()))
        ASSERT_EQ(value, 0);
    CImage8 picture(50, 50);
    CImNav8 nav(&picture);
    for (int32_t y = 0; y < 50; ++y)
        for (int32_t x = 0; x < 50; ++x)
            nav.Row(y)[x] = uint8_t(x < 25 ? 255 : 0);
    ASSERT_EQ(m_pBrush->FitBitmap(B::kGrain, picture), kErrNone);
    ASSERT_EQ(pane.UpdateControl(int32_t(Pane::kGrainButton), 0, -1), kErrNone);
    for (uint32_t id = Pane::kFirstGrainSlider; id <= Pane::kLastGrainSlider; ++id)
        EXPECT_TRUE(Active(id)) << id;
    EXPECT_EQ(thumb->Image()->Width(), thumb->Width());
    CImNav8 shown(thumb->Image());
    EXPECT_EQ(shown.Row(shown.m_nHeight / 2)[2], 255);
    EXPECT_EQ(shown.Row(shown.m_nHeight / 2)[shown.m_nWidth - 3], 0);
}

TEST_F(BitmapBrushDesignerTest, TheSizeButtonShowsTheBrushSize)
{
    m_pBrush->SetToolSize(0.25f);
    Pane& pane = Open();
    const gCString expected = AppString(Pane::kStrSize) + TextOf(u": 25") + AppString(Pane::kStrPercent);
    EXPECT_EQ(pane.SizeText(), expected);
    ASSERT_EQ(pane.UpdateToolSize(2.5f, nullptr, 0), kErrNone);
    EXPECT_EQ(pane.SizeText(), AppString(Pane::kStrSize) + TextOf(u": 250") + AppString(Pane::kStrPercent));
}

// The first press on the pad hides the hint and paints there with the
// designer's brush, whatever tool is current; Clear empties the pad and
// shows the hint again.
TEST_F(BitmapBrushDesignerTest, ThePadPaintsWithTheBrushAndClears)
{
    SelectTool(4900);
    Pane& pane = Open();
    CScrapCanvas* pad = pane.ScratchCanvas();
    ASSERT_NE(pad, nullptr);
    ASSERT_TRUE(pane.Hint()->Visible());
    const auto pixels = [&] {
        std::vector<uint32_t> all;
        CImNav nav(pad->CanvasImage());
        for (int32_t y = 0; nav.m_fLocked && y < nav.m_nHeight; ++y)
            for (int32_t x = 0; x < nav.m_nWidth; ++x)
                all.push_back(nav.Row(y)[x].m_nValue);
        return all;
    };
    const std::vector<uint32_t> blank = pixels();
    ASSERT_FALSE(blank.empty());
    CCanvasInfo paper;
    pad->HandleCanvasInfoRequest(&paper, 0);
    EXPECT_EQ(paper.m_pxPaperColour.m_nValue, 0xFFFFFFFFu) << "white paper";
    const auto painted = [&] {
        const std::vector<uint32_t> now = pixels();
        int count = 0;
        for (size_t i = 0; i < now.size(); ++i)
            count += now[i] != blank[i];
        return count;
    };
    CWidget* preview = pane.Content()->FindByID(Pane::kPreview);
    CMacWindow* window = pane.PaletteWindow();
    auto* shown = static_cast<platform::HeadlessWindow*>(window->PlatformWindow());
    const gCPoint start = MiddleOfWidget(preview, window);
    for (int i = 1; i <= 8; ++i)
        Desktop().QueueMotion(shown, 0, MotionAt(gCPoint{start.x + 6 * i, start.y + 3 * i}, 1));
    Desktop().QueueButton(shown, 0, ButtonAt(platform::kButtonLeft, false, gCPoint{start.x + 48, start.y + 24}));
    shown->InjectButton(ButtonAt(platform::kButtonLeft, true, start));
    while (Desktop().QueuedPointerCount() > 0)
        Desktop().PumpOneMouseEvent();
    EXPECT_FALSE(pane.Hint()->Visible());
    EXPECT_FALSE(pad->StrokeInProgress());
    EXPECT_GT(painted(), 50);
    EXPECT_EQ(CurrentToolType(), 4900) << "the current tool stays";
    pane.ProcessData(CPV2Control::kDataClick, pane.GetControl(int32_t(Pane::kClearButton)), 0, 1);
    EXPECT_TRUE(pane.Hint()->Visible());
    EXPECT_EQ(painted(), 0);
}

// The command opens the designer over the program, and it draws without an
// error: its scratch pad shows through the pad's rounded shape.
TEST_F(BitmapBrushDesignerTest, TheCommandOpensTheDesigner)
{
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    ASSERT_NE(ui, nullptr);
    ASSERT_EQ(ui->ExecuteCommand(Pane::kCmdShowDesigner, 0), kErrNone);
    CUIPanel* panel = ui->GetPanel(Pane::kPanelID, ui, 0, nullptr);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->Visible());
    EXPECT_TRUE(Desktop().Alerts().empty()) << Desktop().Alerts().front().message;
    (void)dynamic_cast<Pane*>(panel)->CloseModalPane(Pane::kResultCancel);
}

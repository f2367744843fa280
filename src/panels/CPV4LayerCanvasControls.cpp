/*
 * Runs a modal panel that gives one layer its own paper grain or lets it follow the canvas.
 * PrepareForShow picks the layer and loads its record into the working grain, scale, depth and
 * override flag. Sliders, toggle, menu, file loading and presets change these members, and
 * UpdateControls then shows them again and redraws the preview. The layer itself stays untouched
 * until LocalCloseModalPane gets an OK and writes the members back.
 */
#include "panels/CPV4LayerCanvasControls.h"
#include "panels/PaperPanelParts.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "base/gCFile.h"
#include "canvas/CCanvasInfo.h"
#include "canvas/CLayer.h"
#include "canvas/CProxyCanvas.h"
#include "canvas/LayerMessageIDs.h"
#include "collections/CPV3CanvasPreset.h"
#include "collections/CPV3CanvasPresetManager.h"
#include "collections/CPV3ResourcePane.h"
#include "collections/CPV4PatternPicker.h"
#include "formats/gCImageIO.h"
#include "framework/ErrorReport.h"
#include "panels/CPV3CanvasPane.h"
#include "raster/CImage8.h"
#include "ui/CPV4Slider.h"
#include "ui/CPV4ToggleControl.h"
#include "ui/PanelIDs.h"
#include "ui/WidgetPlacing.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CImWidget.h"
#include <cmath>
#include <memory>

namespace {

constexpr float kWidth = 360, kMargin = 12, kRowHeight = 26, kRowStep = 30, kTextSize = 12;
constexpr float kPreviewHeight = 72, kPickerHeight = 40;
constexpr uint32_t kStrFollow = 124602u, kStrGrainScale = 3000000386u, kStrGrainDepth = 3000000385u,
                   kStrLoadFailed = 3000000239u;
constexpr uint32_t kCmdShowGrains = 3001000415u;
// The cover over the grain controls while the layer follows the canvas.
constexpr CPixel kCoverLight{0xFFF2F2F2}, kCoverDark{0xFF303030};
constexpr uint32_t kCoverOpacity = 150;

using PaperPanelParts::Run;

// Asks the backbone for one number. After a failed request the fallback is returned, whatever
// value may hold by then.
int32_t BackboneNumber(int id, int32_t otherwise)
{
    int32_t value = otherwise;
    return gCCmdTarget::GetBackboneData(id, &value, sizeof value) == kErrNone ? value : otherwise;
}

} // namespace

CPV4LayerCanvasControls::CPV4LayerCanvasControls()
{
    m_nPanelID = kPanelID;
    // The panel id doubles as the string id of the title.
    m_nTitleStringID = kPanelID;
    m_fModal = 1;
    m_fDestroyOnHide = 1;
    m_fOKCancel = 1;
    m_fAltOKCancel = 1;
    m_fCloseButton = 0;
}

CPV4LayerCanvasControls::~CPV4LayerCanvasControls() = default;

CPV4Slider* CPV4LayerCanvasControls::Slider(uint32_t id) const
{
    return dynamic_cast<CPV4Slider*>(GetControl(int32_t(id)));
}

CPV4PatternPicker* CPV4LayerCanvasControls::Picker() const
{
    return dynamic_cast<CPV4PatternPicker*>(GetControl(int32_t(kGrainPicker)));
}

// Lays the rows out from top to bottom, with y as the running position. The toggle, the sliders
// and the cover may fail without stopping the setup, while the preview and the grain picker are
// required and end it with an error. The last step fills the controls from the members.
int CPV4LayerCanvasControls::LocalSetup(int64_t)
{
    CWidget* content = Content();
    if (!content)
        return kErrCreateObject;
    float y = kMargin;
    CWidget* row = CPV4ToggleControl::PlaceRow(content, kFollowToggle, AppString(kStrFollow), kMargin, y,
                                               kWidth - 2 * kMargin, kRowHeight, kTextSize);
    auto toggle = std::make_unique<CPV4ToggleControl>();
    if (row && toggle->SetupRoot(row, this, 0, int32_t(kFollowToggle)) == kErrNone) {
        toggle->SetString(AppString(kStrFollow), 0, -1);
        (void)Adopt(std::move(toggle));
    }
    y += kRowStep;
    auto* preview = PlaceWidget<CImWidget>(content, kPreview, kMargin, y, kWidth - 2 * kMargin, kPreviewHeight);
    if (!preview)
        return kErrCreateObject;
    // The bitmap takes the size the widget really got, and the preview canvas is made to match the
    // bitmap. A failed resize leaves the canvas null, which the next test catches.
    m_pPreviewCanvas = m_Preview.SetSize(preview->Width(), preview->Height()) == kErrNone
                           ? PaperPanelParts::MakePreviewCanvas(m_Preview.Width(), m_Preview.Height())
                           : nullptr;
    if (!m_pPreviewCanvas)
        return kErrCreateObject;
    y += kPreviewHeight + 8;
    // Remembered for the cover, which has to start level with the picker. With the constants
    // above, y is 12 + 30 + 72 + 8 = 122 here.
    const float grainTop = y;
    CWidget* root = CPV4PatternPicker::PlaceWidgets(content, kGrainPicker, kMargin, y, kWidth - 2 * kMargin,
                                                    kPickerHeight);
    CPV4PatternPickerData data(0, 0);
    data.m_fCompact = 0;
    data.m_fSpare = 0;
    auto picker = std::make_unique<CPV4PatternPicker>();
    // The address of the local data is passed as an integer, so it is good only while this
    // function runs.
    if (!root || picker->SetupRoot(root, this, int64_t(intptr_t(&data)), int32_t(kGrainPicker)) != kErrNone ||
        !picker->ImageWidget())
        return kErrCreateObject;
    const CWidget* image = picker->ImageWidget();
    // The move hands over ownership but leaves the picker where it is, so image is still usable
    // once Adopt has succeeded. If Adopt fails, the second test is skipped and image is not
    // touched.
    if (!Adopt(std::move(picker)) || m_GrainSample.SetSize(image->Width(), image->Height()) != kErrNone)
        return kErrCreateObject;
    y += kPickerHeight + 6;
    (void)PaperPanelParts::AddSliderRow(*this, content, PaperPanelParts::ScaleRow(kGrainScale, kStrGrainScale), kMargin,
                                        y, kWidth - 2 * kMargin);
    (void)PaperPanelParts::AddSliderRow(*this, content, PaperPanelParts::DepthRow(kGrainDepth, kStrGrainDepth), kMargin,
                                        y + kRowStep, kWidth - 2 * kMargin);
    y += 2 * kRowStep;
    // Spans the picker and both slider rows: from 122 to 228, so 106 high, in a panel 240 high.
    auto* cover = PlaceWidget<CCoWidget>(content, kFollowCover, kMargin, grainTop, kWidth - 2 * kMargin, y - grainTop);
    if (cover) {
        const ZER3AVAzoride* ui = ZER3AVAzoride::Current();
        cover->SetClientColour(ui && ui->LightingMode() ? kCoverDark : kCoverLight, 0);
        (void)cover->SetOpacity(kCoverOpacity, 0);
    }
    if (const int rc = SetContentSize(int(kWidth), int(y + kMargin), 0, 0))
        return rc;
    return UpdateControls(0, 0);
}

// The layer asked for: -1 the active one, past the end the last, none the canvas.
int CPV4LayerCanvasControls::PrepareForShow(int, int, int64_t value)
{
    // Three layers and a value of 7 give layer 2. With no layers, 0 becomes -1, which addresses
    // the canvas. If the count can't be had it is -1, and the index is used as it stands.
    int32_t layer = int32_t(value);
    if (layer < 0)
        layer = BackboneNumber(int(kLayerMsgActive), -1);
    const int32_t count = BackboneNumber(int(kLayerMsgCount), -1);
    if (count >= 0 && layer >= count)
        layer = count - 1;
    CCanvasInfo info;
    if (gCCmdTarget::GetBackboneData(int(kLayerMsgCanvasInfo), &info, layer) != kErrNone)
        return kErrCreateObject;
    // The members change only after the record has been read, so a failure leaves the former state
    // whole. The layer must be set before SetOverrideState, which may search for a grain starting
    // from it.
    m_nLayer = layer;
    // The grain of an earlier showing must not be taken for this layer's when the override is
    // switched on.
    m_pGrain.reset();
    (void)SetOverrideState(info.m_pPaperTexture ? 1 : 0, 0);
    return SetDataFromCanvasInfo(&info, 0);
}

// Keeps a duplicate, so the grain doesn't depend on the record it came from, such as the local
// preset in TakePreset. A null or invalid image drops the grain held so far and returns false.
bool CPV4LayerCanvasControls::TakeGrain(const CImage8* image)
{
    m_pGrain = image && image->IsValid() ? image->Duplicate() : nullptr;
    return m_pGrain != nullptr;
}

// The grain of the nearest layer at or below that has one, else the canvas's.
void CPV4LayerCanvasControls::TakeNearestGrain()
{
    // With layer 2 chosen, the order is 2, 1, 0 and then the canvas; for the canvas itself (-1)
    // the loop is skipped. A layer whose record can't be read is passed over. Only the picture is
    // taken, not the scale or depth that goes with it.
    for (int32_t index = m_nLayer; index >= 0; --index) {
        // A fresh record for each layer, so that no texture pointer is carried over from the one
        // before.
        CCanvasInfo info;
        if (gCCmdTarget::GetBackboneData(int(kLayerMsgCanvasInfo), &info, index) == kErrNone &&
            TakeGrain(info.m_pPaperTexture))
            return;
    }
    CCanvasInfo canvas;
    if (gCCmdTarget::GetBackboneData(int(kLayerMsgCanvasInfo), &canvas, -1) == kErrNone)
        (void)TakeGrain(canvas.m_pPaperTexture);
}

// A nonzero state means the layer has its own paper: the cover is hidden, the grain controls are
// active and the toggle, which shows following, is off. This changes no slider, sample or preview,
// so both callers go on to UpdateControls.
int CPV4LayerCanvasControls::SetOverrideState(int state, int redraw)
{
    if (CWidget* cover = Content() ? Content()->FindByID(kFollowCover) : nullptr)
        (void)cover->SetVisibility(state ? 0 : 1, 0);
    for (uint32_t id : {kGrainPicker, kGrainScale, kGrainDepth})
        if (CPV3Control* control = GetControl(int32_t(id)))
            (void)control->SetActive(state, 1, 0);
    if (auto* toggle = dynamic_cast<CPV4ToggleControl*>(GetControl(int32_t(kFollowToggle))))
        toggle->SetIndicatorState(state ? 0 : 1, 0);
    m_nOverride = state ? 1 : 0;
    // Switching to an own paper starts from the grain the layer has been showing. A grain already
    // held is kept, so turning the toggle back and forth doesn't lose it.
    if (m_nOverride && !m_pGrain)
        TakeNearestGrain();
    if (redraw && m_pRoot)
        m_pRoot->PassRedraw();
    return kErrNone;
}

// Replaces the three working values but leaves the override flag alone. A null info changes
// nothing.
int CPV4LayerCanvasControls::SetDataFromCanvasInfo(const CCanvasInfo* info, int redraw)
{
    if (!info)
        return kErrNone;
    m_rDepth = info->m_rGrainDepth;
    m_rScale = info->m_rGrainScale;
    (void)TakeGrain(info->m_pPaperTexture);
    return UpdateControls(0, redraw);
}

void CPV4LayerCanvasControls::SetPosition(uint32_t id, float position)
{
    if (CPV3Control* control = GetControl(int32_t(id)))
        (void)control->ProcessData(CPV2Control::kDataValue, this, int64_t(intptr_t(&position)), 1);
}

// A control of 0 refreshes everything. The preview is redrawn for any id, since it depends on all
// the values.
int CPV4LayerCanvasControls::UpdateControls(uint32_t control, int redraw)
{
    if (!control || control == kGrainPicker)
        (void)UpdateGrainSample(0);
    if (!control || control == kGrainScale)
        SetPosition(kGrainScale, PaperPanelParts::PositionOfScale(m_rScale));
    // The inverse of the sum in LocalSliderAdjusted: a depth of 0.5 gives 0.75, and 0.75 gives 2 *
    // 0.75 - 1 = 0.5 again. Change both together.
    if (!control || control == kGrainDepth)
        SetPosition(kGrainDepth, m_rDepth * 0.5f + 0.5f);
    return UpdateLocalPreview(redraw);
}

int CPV4LayerCanvasControls::UpdateGrainSample(int redraw)
{
    CPV4PatternPicker* picker = Picker();
    if (!picker)
        return kErrNone;
    (void)CPV4PatternPicker::TileSample(m_GrainSample, m_pGrain.get());
    return picker->SetImage(&m_GrainSample, redraw);
}

// Its own grain on an otherwise default paper, or the canvas's paper.
int CPV4LayerCanvasControls::UpdateLocalPreview(int redraw)
{
    auto* widget = Content() ? dynamic_cast<CImWidget*>(Content()->FindByID(kPreview)) : nullptr;
    if (!m_pPreviewCanvas || !widget)
        return kErrNone;
    CCanvasInfo info;
    if (m_nOverride) {
        info.m_rGrainScale = m_rScale;
        info.m_rGrainDepth = m_rDepth;
        // Only lent to the local record; m_pGrain goes on owning the picture.
        info.m_pPaperTexture = m_pGrain.get();
    } else if (gCCmdTarget::GetBackboneData(int(kLayerMsgCanvasInfo), &info, -1) != kErrNone) {
        return kErrNone;
    }
    info.m_pColouredPaper = nullptr;
    PaperPanelParts::ShowPaper(*m_pPreviewCanvas, info);
    const gCRPoint start{std::round(kStrokeAt * float(m_Preview.Width())), 0};
    if (const int rc = m_pPreviewCanvas->RenderCrayonProxy(start, &m_Preview, CPixel(kStrokeColour)))
        return rc;
    // The widget gets its own bitmap, as m_Preview is drawn over at the next update. Ownership
    // passes only when SetImage succeeds, hence the release after it; on failure the unique_ptr
    // deletes the copy.
    auto copy = std::make_unique<CImage>(&m_Preview);
    if (!copy->IsValid() || widget->SetImage(copy.get(), 0, 0) != kErrNone)
        return kErrNone;
    (void)copy.release();
    return widget->AlphaChanged(redraw);
}

// The toggle reports here as well as the sliders. Its value is the reverse of the override: 0, not
// following, turns the own paper on. A null control or an unknown id is left unhandled.
int CPV4LayerCanvasControls::LocalSliderAdjusted(CPV3Control* control, float value, int)
{
    switch (control ? uint32_t(control->ControlID()) : 0) {
    case kGrainScale:
        m_rScale = PaperPanelParts::ScaleAt(value);
        break;
    case kGrainDepth:
        m_rDepth = 2.0f * value - 1.0f;
        break;
    case kFollowToggle:
        (void)SetOverrideState(value == 0 ? 1 : 0, 0);
        break;
    default:
        return kErrNone;
    }
    (void)UpdateControls(0, 1);
    return kErrHandled;
}

// Without a file the user is asked for one, and kErrHandled from the chooser counts as nothing to
// do. A file that can't be opened or isn't an image is ignored silently, while one that fails to
// decode is reported.
int CPV4LayerCanvasControls::LoadCanvasGrain(gCFRef* file, int redraw)
{
    gCFRef chosen;
    if (!file) {
        const int rc = PaperPanelParts::ChooseFile(CPV3CanvasPresetManager::kGrainLocation, chosen);
        if (rc)
            return rc == kErrHandled ? int(kErrNone) : rc;
        file = &chosen;
    }
    gCFile stream;
    // The format test reads from the stream, so the position goes back to the start before the
    // picture is read.
    if (stream.Open(file, kOpenReadOnly) != kErrNone || !gCImageIO::IsImage(stream) || stream.SetFilePos(0) != kErrNone)
        return kErrNone;
    auto grain = std::make_unique<CImage8>();
    if (gCImageIO::ReadImage(stream, *grain, nullptr) != kErrNone || !grain->IsValid()) {
        ReportError(kErrFileReadWrite, AppString(kStrLoadFailed));
        return kErrNone;
    }
    // Replaced only now that the new picture is complete, so after a failed load the former grain
    // stays.
    m_pGrain = std::move(grain);
    return UpdateControls(0, redraw);
}

int CPV4LayerCanvasControls::DoCanvasPicker()
{
    // Made at first use and kept for later ones. The member is set only after SetupRoot has
    // succeeded, so a failed setup is tried afresh next time.
    if (!m_pPresetsPane) {
        auto pane = std::make_unique<CPV3CanvasPane>();
        pane->KeepWhenHidden();
        if (pane->SetupRoot(this, nullptr, 0) != kErrNone)
            return kErrNone;
        m_pPresetsPane = std::move(pane);
    }
    return m_pPresetsPane->Show(1, 1, 0, this);
}

int CPV4LayerCanvasControls::ShowGrainMenu()
{
    CPV4PatternPicker* picker = Picker();
    if (!picker || !picker->Widget())
        return kErrNone;
    // Opens at the picker's top right corner. The choice comes back through
    // LocalPopupMenuItemSelected under kGrainMenu.
    return CPV3MenuManager::DoPopupList(kGrainMenu, MenuPointAt(picker->Widget(), gCPoint{picker->Widget()->Width(), 0}),
                                        this);
}

// Only the grain values of the preset are taken.
int CPV4LayerCanvasControls::TakePreset(gCFRef* file)
{
    CPV3CanvasPreset preset;
    if (!CPV3CanvasPresetManager::Current() || preset.InitialiseFromPresetFile(file) != kErrNone)
        return kErrNone;
    return SetDataFromCanvasInfo(preset.CanvasInfo(), 1);
}

// What size means depends on the id: for the picker's messages it is the sender's control id, for
// a picked item the address of the file. The pointer made from it may therefore be used only in
// the last case.
int CPV4LayerCanvasControls::ProcessLocalData(int id, const void* data, int64_t size, int)
{
    auto* file = reinterpret_cast<gCFRef*>(intptr_t(size));
    switch (id) {
    case CPV4PatternPicker::kDataClicked:
        // The comma drops the action's result, so the message counts as handled even if the action
        // fails.
        return size == kGrainPicker ? ShowGrainMenu(), kErrHandled : kErrNone;
    case CPV4PatternPicker::kDataLoad:
        return size == kGrainPicker ? LoadCanvasGrain(nullptr, 1), kErrHandled : kErrNone;
    case CPV4PatternPicker::kDataChoose:
        return size == kGrainPicker ? Run(kCmdShowGrains, -1, this), kErrHandled : kErrNone;
    case CPV3ResourcePane::kDataItemPicked: {
        // The void pointer must have been passed as a gCCmdTarget, or the cast back is not valid.
        const auto* pane = dynamic_cast<const CPV5Pane*>(static_cast<const gCCmdTarget*>(data));
        if (!file || !pane)
            return kErrNone;
        // The grain pane is known by its panel id, the presets pane by being the very one this
        // panel owns. An item from another pane is swallowed without effect.
        if (pane->PanelID() == PanelID::kGrain)
            (void)LoadCanvasGrain(file, 1);
        else if (pane == m_pPresetsPane.get())
            (void)TakePreset(file);
        return kErrHandled;
    }
    default:
        return kErrNone;
    }
}

int CPV4LayerCanvasControls::LocalPopupMenuItemSelected(int menuID, int itemID)
{
    CPV4PatternPicker* picker = Picker();
    if (menuID != kGrainMenu || !picker)
        return kErrNone;
    if (uint32_t(itemID) == kItemPresets)
        (void)DoCanvasPicker();
    else
        (void)picker->HandlePopupSelection(CPV4PatternPicker::kMenu,
                                           uint32_t(itemID) == kItemGrains ? CPV4PatternPicker::kItemChoose : itemID);
    return kErrHandled;
}

// OK writes the layer's paper in one step: its own grain (the layer keeps
// a copy), or its record with the grain taken away. The rest of the record
// stays the layer's (for the canvas itself, its paper colour and light).
int CPV4LayerCanvasControls::LocalCloseModalPane(int result)
{
    // Read again at closing, so the fields not set below go back as they are now and not as they
    // were when the panel opened.
    CCanvasInfo info;
    if (result != kResultOK || gCCmdTarget::GetBackboneData(int(kLayerMsgCanvasInfo), &info, m_nLayer) != kErrNone)
        return kErrNone;
    info.m_pPaperTexture = nullptr;
    if (m_nOverride) {
        info.m_rGrainScale = m_rScale;
        info.m_rGrainDepth = m_rDepth;
        info.m_pPaperTexture = m_pGrain.get();
    }
    (void)gCCmdTarget::SetBackboneData(int(kLayerMsgCanvasInfo), &info, m_nLayer);
    return kErrNone;
}

// The canvas settings panel: the settings read and shown, the samples and
// the preview.
#include "base/ErrorCodes.h"
#include "canvas/CLayer.h"
#include "canvas/CProxyCanvas.h"
#include "canvas/LayerMessageIDs.h"
#include "raster/CImNav.h"
#include "collections/CPV3CanvasPreset.h"
#include "collections/CPV4PatternPicker.h"
#include "panels/PaperPanelParts.h"
#include "panels/CPV4CanvasControls.h"
#include "ui/CPV4Slider.h"
#include "ui/CPV4ToggleControl.h"
#include "widgets/CRoRectWidget.h"
#include <algorithm>
#include <cmath>

namespace {

// The top bit is set, so as an int this id is negative. UpdatePatternSample uses it to fetch the
// paper record by itself.
constexpr int kDataPaper = int(0xFF0011A5);

} // namespace

// Fills settings from one of two sources and returns false only when the backbone can't supply the
// record. In picker mode the pointers lead straight into the preset, so a change made through them
// changes the preset. Otherwise the data lands in the caller's own CSettings, and pointers into it
// must not outlive that object.
bool CPV4CanvasControls::ReadSettings(CSettings& settings) const
{
    if (PickerMode()) {
        settings.m_pInfo = m_pPreset->CanvasInfo();
        settings.m_pPaper = m_pPreset->ColouredPaperInfo();
        return true;
    }
    // The request carries the address of m_Paper inside the record, so this has to be set before
    // the call.
    settings.m_Info.m_pColouredPaper = &settings.m_Paper;
    return gCCmdTarget::GetBackboneData(int(kLayerMsgCanvasInfo), &settings.m_Info, -1) == kErrNone;
}

// The paper record goes separately; the preset name is forgotten, as the
// settings are no longer the preset's.
int CPV4CanvasControls::WriteSettings(CCanvasInfo& info)
{
    // Done in both modes and on the caller's own record, which loses its link to the paper. Picker
    // mode then sends nothing, since ReadSettings gave out the preset's own records.
    info.m_pColouredPaper = nullptr;
    if (PickerMode())
        return kErrNone;
    info.m_sPresetPath = gCString();
    return gCCmdTarget::SetBackboneData(int(kLayerMsgCanvasInfo), &info, -1);
}

// A control of 0 means every entry of m_aControls, another value just that id. The preview is
// rebuilt in both cases from the settings read here, and the root is redrawn at most once, at the
// end. If the settings can't be read, the controls keep what they show.
int CPV4CanvasControls::UpdateControls(uint32_t control, int redraw)
{
    CSettings settings;
    if (!ReadSettings(settings))
        return kErrNone;
    if (control) {
        ShowControl(control, settings);
    } else {
        for (const auto& each : m_aControls)
            ShowControl(uint32_t(each->ControlID()), settings);
    }
    (void)UpdateLocalPreview(settings.m_pInfo, redraw);
    if (redraw && m_pRoot)
        m_pRoot->PassRedraw();
    return kErrNone;
}

// The position travels as an address packed into an integer. It is the address of this call's
// parameter, so the receiver must not keep it after ProcessData returns. An id without a control
// is ignored.
void CPV4CanvasControls::SetPosition(uint32_t id, float position)
{
    if (CPV3Control* control = GetControl(int32_t(id)))
        (void)control->ProcessData(CPV2Control::kDataValue, this, int64_t(intptr_t(&position)), 1);
}

void CPV4CanvasControls::ShowControl(uint32_t id, const CSettings& settings)
{
    const CCanvasInfo& info = *settings.m_pInfo;
    const CColouredPaperInfo* paper = settings.m_pPaper;
    switch (id) {
    case kPresetPicker:
        (void)UpdateCurrentPreset(1, 0);
        break;
    case kLighting:
        if (auto* toggle = dynamic_cast<CPV4ToggleControl*>(GetControl(int32_t(id))))
            toggle->SetIndicatorState(info.m_fLighting, 0);
        break;
    case kOpacity:
        // Stored as 0 to 255, shown as 0 to 1: 51 gives 0.2, and 300 is clamped to 255 and gives
        // 1.
        SetPosition(id, float(std::clamp(info.m_nPaperOpacity, 0, 255)) / 255.0f);
        break;
    case kReflect:
        SetPosition(id, info.m_rReflect);
        break;
    case kLightAmount:
        SetPosition(id, info.m_rLightParameter);
        break;
    case kLightAngle:
        SetPosition(id, info.m_rLightAngle);
        break;
    case kSwatch:
        // The top byte is forced to 0xFF so that the swatch is opaque: 0x00336699 is shown as
        // 0xFF336699.
        if (auto* fill = m_pContent ? dynamic_cast<CRoRectWidget*>(m_pContent->FindByID(kSwatchFill)) : nullptr)
            (void)fill->SetClientColour(CPixel(info.m_pxPaperColour.m_nValue | 0xFF000000u), 1, 0);
        break;
    case kGrainPicker:
        (void)UpdateGrainSample(info, 0);
        break;
    case kGrainScale:
        SetPosition(id, PaperPanelParts::PositionOfScale(info.m_rGrainScale));
        break;
    case kGrainDepth:
        // Maps -1 to 1 onto the slider's 0 to 1: a depth of -1 gives 0, 0 gives 0.5 and 1 gives 1.
        SetPosition(id, (info.m_rGrainDepth + 1.0f) / 2.0f);
        break;
    case kPatternPicker:
        (void)UpdatePatternSample(paper, 0);
        break;
    case kPatternAmount:
        SetPosition(id, paper ? paper->m_rStrength : 0.0f);
        break;
    case kPatternScale:
        SetPosition(id, paper ? PaperPanelParts::PositionOfScale(paper->m_rScale) : 0.0f);
        break;
    default:
        break;
    }
}

int CPV4CanvasControls::UpdateCurrentPreset(int bits, int redraw)
{
    CSettings settings;
    if ((bits & 1) && ReadSettings(settings))
        if (CPV4PatternPicker* picker = Picker(kPresetPicker))
            (void)picker->SetTitle(settings.m_pInfo->PresetName(), 0);
    if (redraw && m_pRoot)
        m_pRoot->PassRedraw();
    return kErrNone;
}

// Bit i stands for entry i of the array, so 5 blanks the preset and pattern titles. Bit 0 also
// clears the stored preset name, in the preset or through the backbone, even if the picker control
// is absent.
int CPV4CanvasControls::ClearCurrentPreset(int bits, int redraw)
{
    const uint32_t pickers[] = {kPresetPicker, kGrainPicker, kPatternPicker};
    for (int i = 0; i < 3; ++i) {
        if (!(bits & (1 << i)))
            continue;
        if (CPV4PatternPicker* picker = Picker(pickers[i]))
            (void)picker->SetTitle(gCString(), 0);
        if (i == 0 && PickerMode())
            m_pPreset->CanvasInfo()->m_sPresetPath = gCString();
        else if (i == 0)
            (void)gCCmdTarget::SetBackboneData(int(kLayerMsgPresetNameClear), this, 0);
    }
    if (redraw && m_pRoot)
        m_pRoot->PassRedraw();
    return kErrNone;
}

int CPV4CanvasControls::UpdateGrainSample(const CCanvasInfo& info, int redraw)
{
    CPV4PatternPicker* picker = Picker(kGrainPicker);
    if (!picker)
        return kErrNone;
    // A record without a grain falls back on the backbone's paper texture.
    CImage8* grain = info.m_pPaperTexture;
    if (!grain)
        (void)gCCmdTarget::GetBackboneData(int(kLayerMsgPaperTexture), &grain, -1);
    (void)CPV4PatternPicker::TileSample(m_GrainSample, grain);
    return picker->SetImage(&m_GrainSample, redraw);
}

int CPV4CanvasControls::UpdatePatternSample(const CColouredPaperInfo* paper, int redraw)
{
    CPV4PatternPicker* picker = Picker(kPatternPicker);
    if (!picker)
        return kErrNone;
    // Declared outside the branches because paper may point at it until the sample has been tiled.
    CColouredPaperInfo current;
    if (!paper && PickerMode()) {
        paper = m_pPreset->ColouredPaperInfo();
    } else if (!paper && gCCmdTarget::GetBackboneData(kDataPaper, &current, 0) == kErrNone) {
        paper = &current;
    }
    (void)CPV4PatternPicker::TileSample(m_PatternSample, paper ? paper->m_pImage : nullptr);
    return picker->SetImage(&m_PatternSample, redraw);
}

int CPV4CanvasControls::UpdateLocalPreview(const CCanvasInfo* info, int redraw)
{
    CPV4PatternPicker* picker = Picker(kPresetPicker);
    if (!picker || !m_Preview.IsValid())
        return kErrNone;
    CSettings settings;
    if (!info && !ReadSettings(settings))
        return kErrNone;
    if (!m_pPreviewCanvas) {
        CImNav(&m_Preview).Fill(CPixel(0xFFFFFFFF));
    } else {
        // ShowPaper gets a copy because info is const and, in picker mode, the record is the
        // preset's own.
        CCanvasInfo copy = info ? *info : *settings.m_pInfo;
        PaperPanelParts::ShowPaper(*m_pPreviewCanvas, copy);
        const gCRPoint start{std::round(kStrokeAt * float(m_Preview.Width())), 0};
        if (const int rc = m_pPreviewCanvas->RenderCrayonProxy(start, &m_Preview, CPixel(kStrokeColour)))
            return rc;
    }
    return picker->SetImage(&m_Preview, redraw);
}

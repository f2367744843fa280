#include "ui/CPV3ShadowEditPane.h"
#include "app/CColourHi.h"
#include "base/ErrorCodes.h"
#include "base/gRound.h"
#include "ui/CPV3Control.h"
#include "ui/CPV4Slider.h"
#include "ui/WidgetPlacing.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CRoRectWidget.h"
#include "widgets/CWidgetEffectShadow.h"
#include <algorithm>
#include <new>
#include <vector>

namespace {

// The layout, in interface units: the pad with the preview square on the
// left above the colour swatch, the sliders on the right.
constexpr float kMargin = 12, kPadSide = 120, kPreviewSide = 56, kSwatchHeight = 24, kGap = 10;
constexpr float kSliderWidth = 300, kRowHeight = 26, kRowGap = 4;
constexpr uint32_t kStrPixels = 3000000272u;
constexpr int32_t kSliders[] = {CPV3ShadowEditPane::kSizeSlider, CPV3ShadowEditPane::kOpacitySlider,
                                CPV3ShadowEditPane::kOffsetXSlider, CPV3ShadowEditPane::kOffsetYSlider};

int32_t Offset(float position)
{
    return RoundToInt(std::clamp(position, 0.0f, 1.0f) * 2 * CPV3ShadowEditPane::kMaxOffset -
                      CPV3ShadowEditPane::kMaxOffset);
}

} // namespace

CPV3ShadowEditPane::CPV3ShadowEditPane()
{
    m_nPanelID = kPanelID;
    m_nTitleStringID = kPanelID;
    m_fModal = 1;
    m_fDestroyOnHide = 1;
    m_fOKCancel = 1;
    m_fCloseButton = 0;
}

CPV3ShadowEditPane::~CPV3ShadowEditPane() = default;

void CPV3ShadowEditPane::ApplySlider(SShadowSettings& settings, int32_t slider, float position)
{
    const float v = position >= 0.0f ? std::min(position, 1.0f) : 0.0f;
    switch (slider) {
    case kSizeSlider: settings.rBlur = v * kMaxSize; break;
    case kOpacitySlider: settings.rOpacity = v; break;
    case kOffsetXSlider: settings.nOffsetX = Offset(v); break;
    case kOffsetYSlider: settings.nOffsetY = Offset(v); break;
    default: break;
    }
}

float CPV3ShadowEditPane::SliderPosition(const SShadowSettings& settings, int32_t slider)
{
    switch (slider) {
    case kSizeSlider: return std::clamp(settings.rBlur / kMaxSize, 0.0f, 1.0f);
    case kOpacitySlider: return std::clamp(settings.rOpacity, 0.0f, 1.0f);
    case kOffsetXSlider: return std::clamp((float(settings.nOffsetX) + kMaxOffset) / (2 * kMaxOffset), 0.0f, 1.0f);
    case kOffsetYSlider: return std::clamp((float(settings.nOffsetY) + kMaxOffset) / (2 * kMaxOffset), 0.0f, 1.0f);
    default: return 0;
    }
}

int CPV3ShadowEditPane::LocalSetup(int64_t)
{
    CWidget* content = Content();
    if (!content)
        return kErrCreateObject;
    if (const int rc = BuildPreview(content))
        return rc;
    if (const int rc = BuildSliders(content))
        return rc;
    const float height = std::max(kPadSide + kGap + kSwatchHeight, 4 * (kRowHeight + kRowGap));
    return SetContentSize(int(3 * kMargin + kPadSide + kSliderWidth), int(2 * kMargin + height), 0, 0);
}

// A light pad holding a white square whose shadow is the one being edited.
int CPV3ShadowEditPane::BuildPreview(CWidget* parent)
{
    CRoRectWidget* pad = PlaceRoundedBox(parent, kPad, kMargin, kMargin, kPadSide, kPadSide, 6, CPixel(0xFFE4E4E4));
    const float inset = (kPadSide - kPreviewSide) / 2;
    m_pPreview = pad ? PlaceRoundedBox(pad, kPreview, inset, inset, kPreviewSide, kPreviewSide, 0, CPixel(0xFFFFFFFF))
                     : nullptr;
    m_pSwatch = Pressable(PlaceRoundedBox(parent, kSwatch, kMargin, kMargin + kPadSide + kGap, kPadSide, kSwatchHeight,
                                          6, CPixel(0xFF000000), 0xFF808080));
    if (!m_pPreview || !m_pSwatch || !AddBorderlessButton(m_pSwatch, kSwatch, 0, 0, -1))
        return kErrCreateObject;
    m_pShadow = new (std::nothrow) CWidgetEffectShadow;
    if (m_pShadow && m_pPreview->AddEffectU(m_pShadow, 0, 0) != kErrNone) {
        delete m_pShadow;
        m_pShadow = nullptr;
    }
    return kErrNone;
}

int CPV3ShadowEditPane::BuildSliders(CWidget* parent)
{
    const float x = 2 * kMargin + kPadSide;
    std::vector<CPV4Slider*> ring;
    for (size_t i = 0; i < std::size(kSliders); ++i) {
        // Size and offsets in whole pixels, the opacity as a percentage.
        const bool opacity = kSliders[i] == kOpacitySlider, offset = kSliders[i] >= kOffsetXSlider;
        CPV4SliderCreator creator(opacity ? -1 : int32_t(kStrPixels), opacity ? 1 : 0, 1, offset ? -kMaxOffset : 0.0f,
                                  opacity ? 1.0f : offset ? kMaxOffset : kMaxSize, 1);
        CWidget* row = PlaceWidget<CWidget>(parent, uint32_t(kSliders[i]), x, kMargin + float(i) * (kRowHeight + kRowGap),
                                            kSliderWidth, kRowHeight);
        CPV4Slider* slider = row && CPV4Slider::BuildWidgets(row) == kErrNone ? AddSlider(row, kSliders[i], &creator, 0)
                                                                              : nullptr;
        if (slider)
            ring.push_back(slider);
    }
    for (size_t i = 0; i < ring.size(); ++i) {
        ring[i]->m_pNextControl = ring[(i + 1) % ring.size()];
        ring[i]->m_pPrevControl = ring[(i + ring.size() - 1) % ring.size()];
    }
    return kErrNone;
}

int CPV3ShadowEditPane::UpdateControls(int redraw)
{
    if (!m_pSettings)
        return kErrNone;
    for (int32_t id : kSliders)
        if (auto* slider = dynamic_cast<CPV4Slider*>(GetControl(id)))
            slider->UpdateValue(SliderPosition(*m_pSettings, id), 0, nullptr);
    if (m_pSwatch)
        m_pSwatch->SetClientColour(CPixel(m_pSettings->nColour | 0xFF000000u), 1, 0);
    UpdatePreview();
    if (redraw && Visible() && Root())
        Root()->InvalidateTotal(1);
    return kErrNone;
}

void CPV3ShadowEditPane::UpdatePreview()
{
    if (!m_pShadow || !m_pPreview)
        return;
    m_pShadow->ShadowColour(CPixel(m_pSettings->nColour | 0xFF000000u), 0);
    m_pShadow->ShadowRadius(m_pSettings->rBlur, 0);
    (void)m_pShadow->Opacity(RoundToInt(m_pSettings->rOpacity * 255.0f), 0);
    (void)m_pShadow->ShadowOffset(gCPoint{m_pSettings->nOffsetX, m_pSettings->nOffsetY}, 0);
    m_pPreview->InvalidateTotal(0);
}

int CPV3ShadowEditPane::PrepareForShow(int, int, int64_t value)
{
    const auto* setup = reinterpret_cast<const CPV3ShadowEditSetup*>(intptr_t(value));
    if (!setup || !setup->m_pSettings)
        return kErrBadParam;
    m_pSettings = std::make_unique<SShadowSettings>(*setup->m_pSettings);
    // The dialog keeps the colour opaque; the opacity carries the transparency.
    m_pSettings->nColour |= 0xFF000000u;
    m_nSetupValue = setup->m_nValue;
    return UpdateControls(0);
}

int CPV3ShadowEditPane::PrepareForHide(int, int, int64_t value)
{
    if (value == kResultOK && m_pSettings && m_pTarget)
        m_pTarget->ProcessData(CPV3ShadowEditSetup::kDataShadowChosen, static_cast<gCCmdTarget*>(this),
                               int64_t(intptr_t(m_pSettings.get())), 1);
    return kErrNone;
}

int CPV3ShadowEditPane::ProcessLocalData(int id, const void* data, int64_t size, int)
{
    const bool fromPicker = id == kDataColourPicked || (id == kDataFloatingColour && data == static_cast<gCCmdTarget*>(this));
    const auto* colour = reinterpret_cast<const CColourHi::CColourPoint*>(intptr_t(size));
    if (!fromPicker || !colour || !m_pSettings)
        return kErrNone;
    CColourHi::CColourPoint opaque = *colour;
    opaque.a = 1;
    m_pSettings->nColour = opaque.Pixel() | 0xFF000000u;
    return UpdateControls(1);
}

int CPV3ShadowEditPane::LocalButtonClicked(CPV3Control* control, gCPoint*)
{
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    if (!control || control->ControlID() != kSwatch || !m_pSettings || !ui)
        return kErrNone;
    CColourHi::CColourPoint colour;
    colour.SetPixel(m_pSettings->nColour | 0xFF000000u);
    colour.a = 1;
    return ui->ExecuteCommand(kCmdPreciseColour, int64_t(intptr_t(&colour)), this, ECommandOrigin::kUser);
}

int CPV3ShadowEditPane::LocalSliderAdjusted(CPV3Control* control, float value, int)
{
    if (!control || !m_pSettings)
        return kErrNone;
    ApplySlider(*m_pSettings, control->ControlID(), value);
    UpdatePreview();
    if (Root())
        Root()->InvalidateTotal(1);
    return kErrNone;
}
